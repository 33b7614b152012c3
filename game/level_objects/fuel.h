#pragma once
// FUEL: marks a fuel pad.

#include "level_objects/mandef.h"
#include "level_objects/piece.h"

class FUEL : public PIECE {
public:
    FUEL();
    ~FUEL() override;

    // The fuel pad's definition; its pad number names the fuel pad.
    MANDEF definition;
};
