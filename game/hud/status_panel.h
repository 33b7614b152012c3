#pragma once
// StatusPanel: the cockpit strip along the bottom of the screen during play: fare and money in
// dollars and cents, the passenger's words, the lives as small cab icons, a cross of bars showing
// the cab's velocity, its speed in digits, the proximity warning, the landing-gear lamp and the
// fuel gauge. One file-scope object; it draws all of this whenever the kernel draws it, and the
// game asks for a redraw (Hoverfare::InvalidatePanel) whenever something shown has changed.

#include "common/game_rules.h"
#include "hud/blink_timer.h"
#include "lumen/kv_font.h"
#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_string.h"

class StatusPanel : public KvOverlay {
public:
    // Offsets of the fields from the panel's top-left.
    static constexpr int FareX = 22, FareCentsX = 62, MoneyX = 114, MoneyCentsX = 154, MoneyY = 22;
    static constexpr int MessageX = 320, MessageY = 12;
    static constexpr int LivesX = 762, LivesY = 29, MaxLifeIcons = 5;
    static constexpr int VelocityX = 545, VelocityY = 11;
    static constexpr int SpeedX = 578, SpeedY = 16, MaxSpeed = 999;
    static constexpr int ProximityX = 640, GearX = 747;
    static constexpr int FuelX = 217, FuelY = 32;
    static constexpr int FullTank = game_rules::kFullTank;
    static constexpr int ProximityPeriodMs = 250;

    StatusPanel();
    ~StatusPanel() override;

    // Loads the panel and its parts and puts the panel along the bottom of the screen.
    void Init();

    void DrawToBack() override;
    // The cross of bars for velocity (vx, vy), at the panel's (px, py).
    void DrawVelocityVector(int px, int py, int vx, int vy);
    // The speed digits for velocity (vx, vy); 0 while the cab is hidden.
    void DrawSpeed(int px, int py, int vx, int vy, bool cabShown);

    // The proximity warning's rule: settle, then show it and restart the period; true when what
    // the panel shows changed.
    bool SetProximityWarning(bool on);

    // The speed shown: |(vx, vy)| truncated, at most 999.
    static int Speed(int vx, int vy);
    // The length of a velocity arm: |v| x size / 100, at most half the frame.
    static int ArmLength(int v, int frameSize);
    // Columns of a gauge `width` wide for a tank of `fuel` (0 .. 1,000,000).
    static int FuelColumns(int width, int fuel);

    // The parts, loaded by Init.
    KvOverlay fuelGauge{480};
    KvOverlay lifeIcon{480};
    KvBitmapFont font;
    KvTiledOverlay velocityBars{480}; // frames: 0 right, 1 down, 2 left, 3 up
    KvOverlay proximityWarning{480};
    KvOverlay gearIndicator{480};

    // What the parts show, kept for the run.
    CString message;
    bool gearIndicatorOn = false;
    // shown: the warning is on; wanted stays false, so it goes off a period after the last contact.
    BlinkTimer proximity{false, false, ProximityPeriodMs};
};

extern StatusPanel statusPanel;
