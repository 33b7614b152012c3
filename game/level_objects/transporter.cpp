#include "level_objects/transporter.h"

#include "common/game_host.h"
#include "level_objects/piece_template.h"
#include "pixkit/kv_lens.h"
#include "tessel/kv_string.h"
#include "win32/rect_functions.h"
#include "zonechart/kv_zonechart.h"

namespace {

// The transporter whose lens the cab draws with: the cab uses only its most recent transform.
TRANSPORTER* lensOnCab = nullptr;

} // namespace

TRANSPORTER::TRANSPORTER(int number, const KvInifile::SECTION& section) : index(number) {
    Init(PIECE_TEMPLATE::Find("Transporter"));
    const int x = section.Get("XPos").atol();
    const int y = section.Get("YPos").atol();
    SetWorldPos(x, y);

    static const int kFrames[3][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}};
    SMART_POINTER<KvTiledOverlay> field;
    if (g_app) field = g_app->Chart().TileGroup(KvString("TransporterStatic"));
    for (int i = 0; i < 3; ++i) {
        KvSprite& part = parts[i];
        part.InitCopy(field.Get(), false, false);
        part.SetScreenPosCenter(ScreenXCenter(), ScreenYCenter());
        part.SetAnimationSet(kFrames[i], 4);
        part.SetAnimationDelay(100 * (i + 1));
        part.StartAnimation(false, false);
        part.ClipToPlayfield(true);
    }
    m_draw = 0;

    const int w = parts[0].Width();
    lens = new KvLens(RECT{0, 0, w, w}, 0.2f, 1);
    lens->locked = false;
    lens->Translate(parts[0].ScreenX(), parts[0].ScreenY(), false);
    if (g_app) {
        g_app->Cab().AddLocalTransform(lens);
        lensOnCab = this;
    }
}

TRANSPORTER::~TRANSPORTER() {
    if (g_app) g_app->Cab().RemoveLocalTransform(lens);
    if (lensOnCab == this) lensOnCab = nullptr;
    delete lens;
}

void TRANSPORTER::DrawToBack() {
    PIECE::DrawToBack();
    // The lens lies in screen coordinates: it follows the field as the world scrolls or wraps.
    const int dx = parts[0].ScreenX() - lens->left;
    const int dy = parts[0].ScreenY() - lens->top;
    lens->Translate(dx, dy, false);
    if (!g_app || lensOnCab == this) return;
    // With several fields, the one the cab passes takes the cab's lens over.
    KvSprite& cab = g_app->Cab();
    RECT common;
    const RECT cabRect = cab.ScreenRect();
    if (!IntersectRect(&common, &cabRect, lens)) return;
    cab.RemoveLocalTransform(lens);
    cab.AddLocalTransform(lens);
    lensOnCab = this;
}
