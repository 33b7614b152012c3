#pragma once
// MINE: a spiked mine that pulses while the cab is within 200 px and leans towards it, the more
// the nearer it is (1000 / distance pixels).

#include "level_objects/piece.h"
#include "tessel/kv_point.h"

class MINE : public PIECE {
public:
    static constexpr int PulseDistance = 200;

    // A plain piece from the section; frames Image + 0, 1, 2, 3, 4, 3, 2, 1 at 50 ms each,
    // resting on Image + 4.
    explicit MINE(const KvInifile::SECTION& section);
    ~MINE() override;

    // Draws; then pulses or rests and leans towards the cab.
    void DrawToBack() override;
    // A wrap shift moves the mine's home with it.
    void MoveByX(int step) override;

    int restImage = 0;
    KvPoint home;
};
