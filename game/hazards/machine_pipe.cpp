/*
 * Keeps a level's pistons in two static lists. Left-hand pieces widen the level's minX and maxX as
 * they are built, and right-hand pieces wait to be paired. At level start, each left-hand piece
 * takes the first right-hand piece on its row and hands it its Rate. Each update advances the
 * phase, places the left-hand piece on a sine between the extents, and moves the partner by the
 * same amount so their gap is kept. GetXVelocity reports the speed of that swing.
 */
#include "hazards/machine_pipe.h"

#include "common/saturate_int.h"
#include "lumen/lumen.h"
#include "tessel/kv_math.h"
#include "tessel/kv_string.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int MACHINE_PIPE::minX = 10000;
int MACHINE_PIPE::maxX = 0;

namespace {

constexpr int kTurn = 360 * 5;

void Remove(LIST<MACHINE_PIPE*>& list, MACHINE_PIPE* piece) {
    if (POSITION pos = list.Find(piece)) list.RemoveAt(pos);
}

} // namespace

LIST<MACHINE_PIPE*>& MACHINE_PIPE::RightHandPieces() {
    // The list is allocated on first use and never deleted, so it stays valid in any destructor
    // that runs later, including at program exit.
    static auto* list = new LIST<MACHINE_PIPE*>;
    return *list;
}

LIST<MACHINE_PIPE*>& MACHINE_PIPE::LeftHandPieces() {
    static auto* list = new LIST<MACHINE_PIPE*>;
    return *list;
}

MACHINE_PIPE::MACHINE_PIPE(const KvInifile::SECTION& section) : GameSprite(section) {
    SetType("MovingLand");
    KvString file = section.Get("FileName");
    file.toupper();
    // "RIGHT" anywhere in the upper-cased file name marks a right-hand piece. Such a piece reads
    // no Rate and leaves the extents alone.
    if (file.Find("RIGHT") >= 0) {
        rightHand = true;
        RightHandPieces().AddTail(this);
        return;
    }
    Rate = static_cast<int>(section.GetDword("Rate", 0));
    minX = std::min(minX, WorldX());
    maxX = std::max(maxX, WorldX());
    LeftHandPieces().AddTail(this);
}

MACHINE_PIPE::~MACHINE_PIPE() {
    if (rightHand) {
        Remove(RightHandPieces(), this);
        // No left-hand piece may carry a piece that is gone.
        for (POSITION pos = LeftHandPieces().GetHeadPosition(); pos;) {
            MACHINE_PIPE* left = LeftHandPieces().GetNext(pos);
            if (left->partner == this) left->partner = nullptr;
        }
        return;
    }
    Remove(LeftHandPieces(), this);
    // The extents belong to the level whose pieces set them: the next level's pistons swing
    // between their own.
    if (LeftHandPieces().IsEmpty()) {
        minX = 10000;
        maxX = 0;
    }
}

void MACHINE_PIPE::OnLevelStart() {
    GameSprite::OnLevelStart();
    if (rightHand) return;
    // The piece at minX starts at phase 450 (90 degrees), and any other piece at 1350 (270
    // degrees).
    phase = WorldX() == minX ? 450 : 1350;
    for (POSITION pos = RightHandPieces().GetHeadPosition(); pos;) {
        MACHINE_PIPE* right = RightHandPieces().GetNext(pos);
        if (right->WorldY() != WorldY()) continue;
        partner = right;
        // Handing over the Rate makes both halves report the same speed.
        right->Rate = Rate;
        break;
    }
}

int MACHINE_PIPE::PhaseAfter(int phase, int rate, int64_t steps) {
    // One turn is 1800 units: the angle (phase / 5) is the same, and the phase cannot overflow.
    const int64_t moved = (static_cast<int64_t>(rate) % kTurn) * (steps % kTurn);
    return static_cast<int>(((phase + moved) % kTurn + kTurn) % kTurn);
}

int MACHINE_PIPE::SwingX(int phase) {
    // The span is taken in 64 bits and saturated. When the sine term is 0, the piece stands at
    // minX + r / 2.
    const int r = SaturateInt(static_cast<int64_t>(maxX) - minX);
    return SaturateInt(minX + (static_cast<int64_t>(r) + ASinB(r, phase / 5)) / 2);
}

void MACHINE_PIPE::Update() {
    phase = PhaseAfter(phase, Rate, 1);
    if (!partner) return;
    partner->phase = phase;
    // The gap is measured before this piece moves, so the partner keeps the same offset after both
    // are placed.
    const int64_t d = static_cast<int64_t>(partner->WorldX()) - WorldX();
    const int x = SwingX(phase);
    const int y = WorldY();
    SetWorldPos(x, y);
    partner->SetWorldPos(SaturateInt(x + d), y);
}

int MACHINE_PIPE::GetXVelocity() {
    // A left-hand piece without a partner stands still.
    if (!rightHand && !partner) return 0;
    const int r = SaturateInt(static_cast<int64_t>(maxX) - minX);
    // This is computed in 64 bits and saturated. A right-hand piece uses the Rate and phase its
    // partner copied to it.
    const int64_t v = static_cast<int64_t>(ACosB(r, phase / 5)) * Rate * -6 / LUMEN::FramesPerSecond();
    return SaturateInt(v);
}
