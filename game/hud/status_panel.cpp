/*
 * Draws the cockpit panel along the bottom of the screen from the application's figures. Init
 * loads the panel and each of its parts and must run before the first draw; DrawToBack then draws
 * the panel and places every field at a fixed offset from its top-left. Money, speed and lives are
 * read from the host at each draw, while message, gearIndicatorOn and the proximity BlinkTimer are
 * held here between draws and set by the game. The static helpers do the arithmetic for the speed
 * digits, the velocity arms and the fuel gauge, so it can be checked without drawing.
 */
#include "hud/status_panel.h"

#include "hud/digit_overlay.h"
#include "common/game_host.h"
#include "common/kv_game_state.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

StatusPanel statusPanel;

namespace {

const char* const kPanelGlyphs = "HEY, TAXI!UPLSD1NK76342589";

// An amount of cents as dollars (4 digits, leading zeros blank) and cents (2 digits, leading zero
// drawn); below 0 shows as 0.
void DrawMoney(KvTiledOverlay& digits, int cents, int dollarsX, int centsX, int y) {
    // Negative amounts show as 0; 12345 cents shows dollars 123 and cents 45, 5 cents shows a lone
    // 0 then 05, and $10,000 or more leaves the dollar row blank.
    const unsigned amount = cents > 0 ? unsigned(cents) : 0u;
    DrawDigitRow(digits, amount / 100, 10, 4, dollarsX, y, false);
    DrawDigitRow(digits, amount % 100, 10, 2, centsX, y, true);
}

// The whole picture of a one-frame part at screen (x, y).
void DrawWhole(KvOverlay& part, int x, int y) {
    // A part without a picture is skipped.
    if (part.HasPicture()) part.BltFast(x, y, part.InternalRect());
}

} // namespace

StatusPanel::StatusPanel() : KvOverlay(480) {}

StatusPanel::~StatusPanel() = default;

void StatusPanel::Init() {
    InitKeyed("panel.png", false, false);
    m_inWorld = 0;
    // The panel's bottom edge lies on the screen's bottom edge.
    SetScreenPos(0, LUMEN::ScrYRes() - Height());
    fuelGauge.InitKeyed("percent_fuel.bmp", false, false);
    lifeIcon.InitKeyed("taxi_icon.bmp", false, false);
    font.Init("fonts\\panel_font.bmp", kPanelGlyphs);
    velocityBars.InitKeyed("velocity_vector.bmp", true, 4, 1, 4);
    velocityBars.SetCurrentImage(0);
    proximityWarning.InitKeyed("proximity_warning.bmp", false, false);
    gearIndicator.InitKeyed("landinggear_indicator.bmp", false, false);
}

int StatusPanel::Speed(int vx, int vy) {
    const double x = vx, y = vy;
    // In doubles, so the squares cannot overflow; (300, 400) gives 500, (1000, 0) gives 999.
    const double speed = std::sqrt(x * x + y * y);
    return speed >= MaxSpeed ? MaxSpeed : int(speed);
}

int StatusPanel::ArmLength(int v, int frameSize) {
    if (frameSize <= 0) return 0;
    // 64-bit, so |INT_MIN| fits; v -40 in a 60 px frame gives 24, v 80 gives 48, cut to 30.
    const int64_t length = std::llabs(int64_t(v)) * frameSize / 100;
    return int(std::min<int64_t>(length, frameSize / 2));
}

int StatusPanel::FuelColumns(int width, int fuel) {
    if (width <= 0 || fuel <= 0) return 0;
    // Overfull tanks count as full; a quarter of FullTank in a 200 px gauge gives 50 columns.
    return int(int64_t(width) * std::min(fuel, FullTank) / FullTank);
}

bool StatusPanel::SetProximityWarning(bool on) {
    // Settling first lets a warning whose period has run out go off before the comparison, so the
    // change is reported truly.
    proximity.Settle();
    const bool changed = on != proximity.shown;
    // Each call with on keeps the warning lit for another 250 ms; a call with off takes it down at
    // once.
    proximity.Restart();
    proximity.shown = on;
    return changed;
}

void StatusPanel::DrawVelocityVector(int px, int py, int vx, int vy) {
    const int w = velocityBars.Width(), h = velocityBars.Height();
    // All four frames and a non-empty frame are needed to cut the arms.
    if (velocityBars.GetImageCount() < 4 || w <= 0 || h <= 0) return;
    const int lx = ArmLength(vx, w), ly = ArmLength(vy, h);
    const int left = px + VelocityX, top = py + VelocityY;
    const int cx = left + w / 2, cy = top + h / 2;
    // Each arm is the half of its frame that points away from the middle, cut to its length.
    if (vx < 0 && lx > 0) {
        const CRect f = velocityBars.GetImageRect(2);
        velocityBars.BltFast(cx - lx, top, CRect(f.left + w / 2 - lx, f.top, f.left + w / 2, f.bottom));
    } else if (vx > 0 && lx > 0) {
        const CRect f = velocityBars.GetImageRect(0);
        velocityBars.BltFast(cx, top, CRect(f.left + w / 2, f.top, f.left + w / 2 + lx, f.bottom));
    }
    // The vertical arm likewise, from frame 3 upward or frame 1 downward.
    if (vy < 0 && ly > 0) {
        const CRect f = velocityBars.GetImageRect(3);
        velocityBars.BltFast(left, cy - ly, CRect(f.left, f.top + h / 2 - ly, f.right, f.top + h / 2));
    } else if (vy > 0 && ly > 0) {
        const CRect f = velocityBars.GetImageRect(1);
        velocityBars.BltFast(left, cy, CRect(f.left, f.top + h / 2, f.right, f.top + h / 2 + ly));
    }
}

void StatusPanel::DrawSpeed(int px, int py, int vx, int vy, bool cabShown) {
    if (!g_app) return;
    const int speed = cabShown ? Speed(vx, vy) : 0;
    // Three digits always hold the speed, which Speed caps at 999.
    DrawDigitRow(g_app->PanelDigits(), unsigned(speed), 10, 3, px + SpeedX, py + SpeedY, false);
}

void StatusPanel::DrawToBack() {
    // The panel's picture first, so every field lies over it.
    KvOverlay::DrawToBack();
    if (!g_app || !m_draw) return;
    GameHost& host = *g_app;
    const int px = ScreenX(), py = ScreenY();

    DrawMoney(host.PanelDigits(), host.ScoreRecord().m_fare, px + FareX, px + FareCentsX, py + MoneyY);
    DrawMoney(host.PanelDigits(), host.ScoreRecord().m_score, px + MoneyX, px + MoneyCentsX, py + MoneyY);

    if (!message.IsEmpty()) font.OutText(message, px + MessageX, py + MessageY, KvFont::LEFT);

    // Clamped to 0 .. 5 icons, laid out leftward from LivesX.
    const int lives = std::min(std::max(host.ScoreRecord().m_lives, 0), int(MaxLifeIcons));
    for (int i = 0; i < lives; ++i) DrawWhole(lifeIcon, px + LivesX - i * lifeIcon.Width(), py + LivesY);

    KvSprite& cab = host.Cab();
    const int vx = cab.GetXVelocity(), vy = cab.GetYVelocity();
    DrawVelocityVector(px, py, vx, vy);
    DrawSpeed(px, py, vx, vy, cab.IsVisible());

    // With wanted false, the warning goes off at the first draw 250 ms or more after the last
    // SetProximityWarning(true).
    proximity.Settle();
    if (proximity.shown) DrawWhole(proximityWarning, px + ProximityX, py);
    if (gearIndicatorOn) DrawWhole(gearIndicator, px + GearX, py);

    const int columns = FuelColumns(fuelGauge.Width(), host.CabFuel());
    // The gauge is cut from its left edge, so an empty tank draws nothing.
    if (columns > 0) fuelGauge.BltFast(px + FuelX, py + FuelY, CRect(0, 0, columns, fuelGauge.Height()));
}
