#include "hazards/warp_a_tron.h"

#include "common/game_host.h"
#include "common/level_file_name.h"
#include "pixkit/kv_lens.h"
#include "tessel/kv_path.h"
#include "tessel/kv_reg.h"
#include "win32/rect_functions.h"

void WARP_A_TRON::Transporter::OnCollision(CString otherType, const ISECT_INFO* info) {
    if (g_app) g_app->SetWarpRequested(true);
}

bool WARP_A_TRON::IsActive(LEVEL best, unsigned planet) {
    return !(best < LEVEL(planet, 6));
}

WARP_A_TRON::WARP_A_TRON(const KvInifile::SECTION& section) : GameSprite(section) {
    DWORD value = 0;
    bool known = false;
    if (g_app) {
        KvConstReg reg(g_app->Settings());
        known = reg.Get("BestLevel", value);
        reg.Close();
    }
    const unsigned planet = g_app ? g_app->CurrentLevel().skill : 0;
    if (!known || !IsActive(LEVEL(value >> 8, value & 0xFF), planet)) {
        SetType("Land");
        return;
    }
    Activate(section);
}

void WARP_A_TRON::Activate(const KvInifile::SECTION& section) {
    SetCurrentImage(1);

    lens = new KvLens(RECT{0, 0, 100, 100}, 0.2f, 1);
    lens->locked = false;
    lens->Translate(ScreenX() + 37 - lens->left, ScreenY() + 50 - lens->top, false);
    if (g_app) {
        g_app->Cab().AddLocalTransform(lens);
        lensOnCab = true;
    }

    // "warp.png" touches with "warp collide.png" beside it.
    const KvString file = section.Get("FileName");
    if (!file.IsEmpty() && LevelFileNameAllowed(file, section, "FileName")) {
        KvString collide = ExtractDirectory(file.c_str());
        collide += ExtractFileName(file.c_str());
        collide += " collide";
        collide += ExtractFileExt(file.c_str());
        transporter.InitKeyed(collide.c_str(), false, 1, 1, 1);
    }
    const CRect at = ScreenRect();
    transporter.Center(at);
    transporter.SetScreenPos(transporter.ScreenX() - 2, transporter.ScreenY() + 10);
    transporter.SetType("LevelTransporter");
    transporter.m_draw = 0;
}

WARP_A_TRON::~WARP_A_TRON() {
    if (!lens) return;
    if (g_app) g_app->Cab().RemoveLocalTransform(lens);
    delete lens;
}

void WARP_A_TRON::DrawToBack() {
    GameSprite::DrawToBack();
    if (!lens || !g_app) return;
    // The lens lies on the screen: it follows the machine as the world scrolls.
    lens->Translate(ScreenX() + 37 - lens->left, ScreenY() + 50 - lens->top, false);
    // The cab draws through its most recent lens only: this one is on the cab while the cab is
    // near it and leaves it to the transporters' lenses elsewhere.
    KvSprite& cab = g_app->Cab();
    RECT common;
    const RECT cabRect = cab.ScreenRect();
    const bool near = IntersectRect(&common, &cabRect, lens) != 0;
    if (near == lensOnCab) return;
    if (near)
        cab.AddLocalTransform(lens);
    else
        cab.RemoveLocalTransform(lens);
    lensOnCab = near;
}
