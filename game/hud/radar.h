#pragma once
// RADAR: the small half-transparent map in the lower right corner of the playfield
// (Hoverfare::m_radar). Every half second it is drawn anew with a dot for the cab, for a waiting
// passenger, for the pad a riding passenger wants, or for the level's exit when he asked to go
// up. It slides up into view and back down out of sight, and tucks itself away 5 seconds after
// its last slide.

#include "hud/blink_timer.h"
#include "lumen/kv_overlay.h"
#include "lumen/kv_sprite.h"
#include "mfc/c_rect.h"
#include "tessel/kv_point.h"
#include "tessel/kv_tick_count.h"
#include "win32/windows_types.h"

class EnergyBeam;

class RADAR : public KvSprite {
public:
    static constexpr int Size = 100;        // the map is Size x Size pixels
    static constexpr int RightMargin = 110; // shown and tucked: ScrXRes - 110
    static constexpr int ShownRise = 159;   // shown: ScrYRes - 159
    static constexpr int TuckedRise = 39;   // tucked: ScrYRes - 39
    static constexpr int BorderOffset = 10; // the border lies 10 px up and left
    static constexpr int SlideMs = 500;
    static constexpr int RefreshMs = 500;
    static constexpr int TuckMs = 5000;
    static constexpr int Alpha = 50;

    // Dot colours (COLORREF: 0x0000FF is red).
    static constexpr COLORREF CabColour = 0x00FF00;
    static constexpr COLORREF PassengerColour = 0x0000FF;
    static constexpr COLORREF DestinationColour = 0xFF00FF;

    // Not registered until a level start registers it.
    RADAR();
    ~RADAR() override;

    // The border and the blank map, at the shown place (PLAYING's first entry).
    void Init();
    // Slides down from the shown place, or up to it from anywhere else; nothing while moving.
    void ToggleSlide();
    // Slides up to the shown place (even while moving).
    void SlideIn();
    // Dots drawn anew, then the automatic tuck.
    void Refresh();
    // A 3 x 3 dot centred on the map's point for the world point.
    void Plot(const KvPoint& point, COLORREF colour);

    // Refreshes every 500 ms, then draws the border and the map.
    void DrawToBack() override;
    // Does not hide: tucks the radar at once.
    void Hide() override;
    // The border follows, 10 px up and left.
    void SetScreenPos(int x, int y) override;
    // Clears the map to black.
    void OnRestore(bool) override;

    static CPoint ShownPos();
    static CPoint TuckedPos();
    // Exactly at the shown place.
    bool IsAtShownPos() const;
    // A running trajectory or a velocity other than (0, 0).
    bool IsSliding();

    KvTickCount refreshTimer{true};
    // shown becomes wanted (true) 5000 ms after the last slide: the automatic tuck.
    BlinkTimer tuckTimer{false, true, TuckMs};
    KvOverlay border{480};
};

// The level door's rectangle in world coordinates: it covers the beam's bits at both ends (each
// as large as one frame of the beam's picture).
CRect DoorBeamRect(const EnergyBeam& beam);
