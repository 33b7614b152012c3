#pragma once
// NUMBER: the animated number sign of a pad.

#include "core/piece.h"

class NUMBER : public PIECE {
public:
    NUMBER();
    ~NUMBER() override;
};
