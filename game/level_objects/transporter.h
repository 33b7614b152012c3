#pragma once
// TRANSPORTER: a transporter field. The transporter itself is never drawn; the cab collides with
// it (its collision code teleports the cab). Three shimmering parts are drawn over it, and a lens
// on the cab magnifies the cab as it passes the field.

#include "level_objects/piece.h"

class KvLens;

class TRANSPORTER : public PIECE {
public:
    // index: 0, 1, 2 ... in file order.
    TRANSPORTER(int index, const KvInifile::SECTION& section);
    ~TRANSPORTER() override;

    // Draws nothing of its own; keeps the lens on the field (see the .cpp).
    void DrawToBack() override;

    int index = 0;
    KvLens* lens = nullptr; // owned
    KvSprite parts[3];
};
