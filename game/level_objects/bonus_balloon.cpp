/*
 * Implements the bonus item together with the balloon overlay it carries. Every placement, show,
 * hide and frame change of the item is repeated on the balloon, so the two move and animate as
 * one. Init gives both their pictures and sets the "Bonus" type; the constructor sets neither.
 */
#include "level_objects/bonus_balloon.h"

#include "common/game_host.h"
#include "common/game_states.h"
#include "zonechart/kv_zonechart.h"

BonusBalloon::BonusBalloon() : KvSprite(-1, true, true), balloon(480) {}

BonusBalloon::~BonusBalloon() = default;

void BonusBalloon::Init() {
    if (g_app) {
        // A missing tile group leaves only that part without a picture; the other part is still
        // copied.
        SMART_POINTER<KvTiledOverlay> item = g_app->Chart().TileGroup(KvString("Bonuses"));
        if (item.Get()) InitCopy(*item, false, false);
        SMART_POINTER<KvTiledOverlay> carrier = g_app->Chart().TileGroup(KvString("BonusBalloons"));
        if (carrier.Get()) balloon.InitCopy(carrier.Get(), false);
    }
    SetType("Bonus");
    SetGroup(-1);
    ClipToPlayfield(true);
    balloon.ClipToPlayfield(true);
}

void BonusBalloon::DrawToBack() {
    // The item rises by its velocity; the balloon is not the kernel's to move.
    balloon.SetScreenPos(ScreenX(), ScreenY() - balloon.Height());
    balloon.DrawToBack();
    KvSprite::DrawToBack();
    // This hides the item once its bottom has passed the world's top: with a height of 32 it hides
    // at y -33, where its bottom edge is at -1.
    if (WorldY() < -Height()) Hide();
}

void BonusBalloon::Show() {
    KvSprite::Show();
    balloon.Show();
}

void BonusBalloon::Hide() {
    KvSprite::Hide();
    balloon.Hide();
}

void BonusBalloon::SetScreenPos(int x, int y) {
    KvSprite::SetScreenPos(x, y);
    // This is the same placement DrawToBack uses, so the balloon's bottom edge meets the item's
    // top edge.
    balloon.SetScreenPos(x, y - balloon.Height());
}

bool BonusBalloon::SetCurrentImage(int index) {
    // The balloon takes the same index because frame i of each is the same bonus kind.
    balloon.SetCurrentImage(index);
    return KvSprite::SetCurrentImage(index);
}

void BonusBalloon::OnCollision(CString, const ISECT_INFO*) {
    // While IMPOUNDED, a touch leaves the balloon where it is.
    if (g_app && g_app->CurrentState() == IMPOUNDED) return;
    Hide();
}

// The thresholds are checked in rising order. For example, p = 0.92 passes 0.9 but not 0.95 and
// gives kind 4, while p = 0.3 gives kind 0.
int BonusBalloon::KindFor(double p) {
    if (p < 0.25) return 2;
    if (p < 0.5) return 0;
    if (p < 0.75) return 1;
    if (p < 0.9) return 3;
    if (p < 0.95) return 4;
    return 5;
}
