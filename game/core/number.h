#pragma once
// NUMBER: the animated number sign of a pad.

#include "core/piece.h"

class NUMBER : public PIECE {
public:
    NUMBER();
    ~NUMBER() override;

    // Stores whether the sign is lit; answers whether that changed.
    bool SetActive(bool on);

    bool active = false;
    // The pad the sign belongs to.
    int number = 0;
};
