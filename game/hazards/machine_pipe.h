#pragma once
// MACHINE_PIPE: a piston of a factory level that slides sideways in a sine rhythm, as solid
// moving ground. A piece whose picture name contains "RIGHT" is the right-hand half of a pair: the
// left-hand piece on its row carries it along. The left-hand pieces swing between the smallest and
// the largest X of the left-hand pieces of the level.

#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"

#include <cstdint>

class MACHINE_PIPE : public GameSprite {
public:
    explicit MACHINE_PIPE(const KvInifile::SECTION& section);
    ~MACHINE_PIPE() override;

    // The swing's speed (a piece that does not swing reports 0).
    int GetXVelocity() override;
    int GetYVelocity() override { return 0; }
    void Update() override;
    void OnLevelStart() override;

    // The right-hand piece this one carries; null for right-hand and unpaired pieces.
    MACHINE_PIPE* partner = nullptr;
    // Phase units per step, and the phase: 5 units a degree, kept within one turn (0 to 1799).
    int Rate = 0;
    int phase = 0;
    bool rightHand = false;

    static LIST<MACHINE_PIPE*>& RightHandPieces();
    // The phase `steps` steps on from phase at rate units a step, within one turn.
    static int PhaseAfter(int phase, int rate, int64_t steps);
    // Where a swinging left-hand piece stands at a phase.
    static int SwingX(int phase);
    // The extents of the live left-hand pieces; back to 10000 and 0 once none is left.
    static int minX;
    static int maxX;

private:
    static LIST<MACHINE_PIPE*>& LeftHandPieces();
};
