#include "screens/scrolling_star_field_bit.h"

ScrollingStarFieldBit::ScrollingStarFieldBit() : KvManualSprite(1, true) {}

ScrollingStarFieldBit::~ScrollingStarFieldBit() = default;

void ScrollingStarFieldBit::DrawToBack() {
    KvSprite::DrawToBack();
    if (ScreenY() <= WrapBelowY) return;
    // Off the carrier for the jump, or the carrier would see it as its own move.
    KvSprite* carrier = GetCarrier();
    MoveWith(nullptr);
    SetScreenPos(ScreenX(), ScreenY() - WrapJump);
    MoveWith(carrier);
}
