#pragma once
// FUEL: marks a fuel pad.

#include "core/piece.h"

class FUEL : public PIECE {
public:
    FUEL();
    ~FUEL() override;
};
