#pragma once
// PROJECTOR: an invisible piece that marks where a sign's beam ends.

#include "core/piece.h"

class PROJECTOR : public PIECE {
public:
    PROJECTOR();
    ~PROJECTOR() override;
};
