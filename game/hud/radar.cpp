/*
 * Keeps the radar's map and its place on screen. Each DrawToBack runs Refresh once RefreshMs has
 * passed, which clears the map and plots dots from the application's cab, passenger, destination
 * pad and door, mapping world points through the level chart's Left, Right, Top and Bottom.
 * Sliding goes through MoveTo, and the border follows the map through the SetScreenPos override.
 * tuckTimer ties the two together: each slide or Hide restarts it with shown false, and Refresh,
 * only while the map is at its shown place, lets it settle and slides down once TuckMs has passed.
 */
#include "hud/radar.h"

#include "animation/energy_beam.h"
#include "common/game_host.h"
#include "hud/status_panel.h"
#include "passengers/man.h"
#include "level_objects/pad.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "zonechart/kv_zonechart.h"

#include <algorithm>
#include <cstdint>

namespace {

const char* const kUpPlease = " UP PLEASE!";

// A chart parameter as an integer; 0 while there is no application, which leaves the world
// rectangle empty.
int Parameter(const char* key) {
    return g_app ? g_app->Chart().GetParameter(key, "").atol() : 0;
}

// x into [0, width) (width above 0).
int64_t FloorMod(int64_t x, int64_t width) {
    // C++ % keeps the sign of x, so a negative remainder is shifted up once: x -30 with width 1000
    // gives 970.
    const int64_t r = x % width;
    return r < 0 ? r + width : r;
}

// (v - low) x Size / (high - low), truncated toward zero, kept within a little more than the map.
int MapAxis(int64_t v, int64_t low, int64_t high) {
    // 64-bit so the product cannot overflow; v 500 in 0 .. 2000 gives 25, and far-off points stop
    // just past the edges (-2 .. 101).
    const int64_t mapped = (v - low) * RADAR::Size / (high - low);
    return int(std::clamp<int64_t>(mapped, -2, RADAR::Size + 1));
}

} // namespace

RADAR::RADAR() : KvSprite(1, false, true) {}

RADAR::~RADAR() = default;

CPoint RADAR::ShownPos() {
    return CPoint(LUMEN::ScrXRes() - RightMargin, LUMEN::ScrYRes() - ShownRise);
}

CPoint RADAR::TuckedPos() {
    return CPoint(LUMEN::ScrXRes() - RightMargin, LUMEN::ScrYRes() - TuckedRise);
}

bool RADAR::IsAtShownPos() const {
    const CPoint shown = ShownPos();
    return ScreenX() == shown.x && ScreenY() == shown.y;
}

// Any trajectory or velocity counts as moving, so ToggleSlide does nothing until a slide has
// ended.
bool RADAR::IsSliding() {
    return GetTrajectory() != nullptr || GetXVelocity() != 0 || GetYVelocity() != 0;
}

void RADAR::Init() {
    border.InitKeyed("radarborder.png", true, false);
    border.m_inWorld = 0;
    border.SetGroup(-1);
    border.ClipToPlayfield(true);
    // The map, like the border, lies on the screen rather than in the world; it starts as Size x
    // Size pixels of 0 at the Alpha transparency.
    m_inWorld = 0;
    InitBlank(Size, Size);
    Fill(0);
    SetAlpha(Alpha);
    SetGroup(-1);
    const CPoint shown = ShownPos();
    // Through this class's override, so the border lands 10 px up and left of the map.
    SetScreenPos(shown.x, shown.y);
    ClipToPlayfield(true);
}

void RADAR::SetScreenPos(int x, int y) {
    // The border moves first, then the map itself.
    border.SetScreenPos(x - BorderOffset, y - BorderOffset);
    KvSprite::SetScreenPos(x, y);
}

void RADAR::Hide() {
    // A slide still running would carry the radar back from the tucked place (after a pause, say).
    SetTrajectory(nullptr);
    const CPoint tucked = TuckedPos();
    SetScreenPos(tucked.x, tucked.y);
    // Restarting with shown false keeps the automatic tuck from firing the moment the radar comes
    // back up.
    tuckTimer.Restart();
    tuckTimer.shown = false;
}

void RADAR::OnRestore(bool) {
    DrawRect(CRect(0, 0, Size, Size), 0, 0);
    m_redraw = 2;
}

void RADAR::ToggleSlide() {
    if (IsSliding()) return;
    // Chosen by exact place: a radar resting anywhere but the shown place, tucked or not, goes up.
    const CPoint target = IsAtShownPos() ? TuckedPos() : ShownPos();
    MoveTo(target.x, target.y, SlideMs);
    // The automatic tuck counts its 5 s from this slide; once down, Refresh no longer runs it,
    // since the map is not at its shown place.
    tuckTimer.Restart();
    tuckTimer.shown = false;
}

void RADAR::SlideIn() {
    // Already shown, it stays put, but the timer below still restarts and so lengthens its time in
    // view.
    if (!IsAtShownPos()) {
        const CPoint shown = ShownPos();
        MoveTo(shown.x, shown.y, SlideMs);
    }
    tuckTimer.Restart();
    tuckTimer.shown = false;
}

void RADAR::Plot(const KvPoint& point, COLORREF colour) {
    int64_t x = point.x;
    const int64_t y = point.y;
    const int wrap = LUMEN::GetWrap().cx;
    // On a level that wraps sideways, x is folded into one wrap width first, so a cab past the
    // seam still lands on the map.
    if (wrap > 0) x = FloorMod(x, wrap);
    int64_t left = Parameter("Left"), right = Parameter("Right");
    const int64_t top = Parameter("Top"), bottom = Parameter("Bottom");
    // A wrapping level need not give its sides: the world is one wrap width wide.
    if (wrap > 0 && right <= left) {
        left = 0;
        right = wrap;
    }
    // An empty rectangle would divide by zero in MapAxis: the level is named in a warning given
    // once per file, and no dot is drawn.
    if (right <= left || bottom <= top) {
        CString file = g_app ? g_app->Chart().Inifile().FileName() : CString();
        if (file.IsEmpty()) file = "(no level)";
        KvWarnOnce(("radar:" + file).c_str(),
                   "%s: the world rectangle (Left %lld, Right %lld, Top %lld, Bottom %lld) is empty; "
                   "the radar shows no dots",
                   file.c_str(), (long long)left, (long long)right, (long long)top, (long long)bottom);
        return;
    }
    // Each axis is mapped on its own, so a world that is not square is stretched to the square
    // map.
    const int rx = MapAxis(x, left, right), ry = MapAxis(y, top, bottom);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) SetPixel(rx + i, ry + j, colour, false, false);
}

void RADAR::Refresh() {
    // Clearing first drops the dots of the last refresh before new ones are drawn.
    OnRestore(false);
    if (g_app) {
        GameHost& host = *g_app;
        const KvSprite& cab = host.Cab();
        Plot(KvPoint(cab.WorldXCenter(), cab.WorldYCenter()), CabColour);
        if (MAN* man = host.Passenger()) {
            // A waiting passenger is shown himself; once aboard, his destination pad takes his
            // place, if there is one.
            if (!man->aboard)
                Plot(KvPoint(man->WorldXCenter(), man->WorldYCenter()), PassengerColour);
            else if (PAD* pad = host.DestinationPad())
                Plot(KvPoint(pad->WorldXCenter(), pad->WorldYCenter()), DestinationColour);
        }
        // Without a door the beam still holds the last level's ends (or none): no exit dot then.
        if (host.HasDoorBeam() && statusPanel.message == kUpPlease)
            Plot(DoorBeamRect(host.DoorBeam()).CenterPoint(), DestinationColour);
    }
    // With shown false and wanted true, Settle makes shown true once TuckMs has passed since the
    // last restart; sliding in at 0 ms tucks the radar at the first refresh at or after 5000 ms.
    if (IsAtShownPos()) {
        tuckTimer.Settle();
        if (tuckTimer.shown) ToggleSlide();
    }
}

void RADAR::DrawToBack() {
    // The border is drawn before the map, so the map lies over it.
    if (refreshTimer.IsDue(RefreshMs)) Refresh();
    border.DrawToBack();
    KvSprite::DrawToBack();
}

CRect DoorBeamRect(const EnergyBeam& beam) {
    const int64_t w = beam.image.Width(), h = beam.image.Height();
    // The right and bottom edges add a frame's size to the farther end and are clamped to 32 bits;
    // ends (100, 200) and (400, 200) with a 32 x 16 frame give (100, 200, 432, 216).
    const auto clampInt = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return CRect(std::min(beam.endA.x, beam.endB.x), std::min(beam.endA.y, beam.endB.y),
                 clampInt(int64_t(std::max(beam.endA.x, beam.endB.x)) + w),
                 clampInt(int64_t(std::max(beam.endA.y, beam.endB.y)) + h));
}
