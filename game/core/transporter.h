#pragma once
// TRANSPORTER: a transporter field that teleports the cab.

#include "core/piece.h"

class TRANSPORTER : public PIECE {
public:
    TRANSPORTER();
    ~TRANSPORTER() override;
};
