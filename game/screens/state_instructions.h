#pragma once
// The instructions screen's file-scope objects, visible to tests. The screen itself is the
// INSTRUCTIONS handlers of Hoverfare (state_instructions.cpp).

#include "lumen/kv_button.h"
#include "lumen/kv_overlay.h"
#include "lumen/kv_sprite.h"
#include "pixkit/kv_lens.h"
#include "pixkit/kv_light_bulb.h"
#include "pixkit/kv_orbit.h"

namespace instructions {

extern KvOverlay backgroundTop;
extern KvOverlay backgroundBottom;
extern KvOverlay page;
extern KvButton check; // "CHECK", quick-start mode only
extern KvButton more;  // "MORE"
extern KvButton play;  // "PLAY", in the place of "MORE" on the last page
extern KvOverlay magnifierIcon;
extern KvOverlay logo;
extern KvManualSprite planet;
extern KvManualSprite magnifyingGlass;

extern KvOrbit orbit; // the planet's path around the logo
extern KvLens lens;
extern KvLightBulb light; // sweeps across the top background

// 0-based: page shown = pageCounter + 1.
extern int pageCounter;
extern bool magnifierOn;
extern bool sweepRunning;

constexpr int QuickStartLastPage = 3; // counter of page 4
constexpr int HelpLastPage = 6;       // counter of page 7
constexpr int PageY = 125;
constexpr int BottomY = 500;
constexpr int ButtonX = 590;
constexpr int ButtonY = 537;
constexpr int CheckY = 554;
// Draw groups: the planet goes in front of the logo (group 1) or behind it; the pictures behind
// stand further back so that the planet stays visible behind the logo; the glass is in front.
constexpr int FrontGroup = 0;
constexpr int LogoGroup = 1;
constexpr int BehindLogoGroup = 2;
constexpr int BackdropGroup = 3;
constexpr int GlassGroup = -1;
// The light sweep: from x 100 at y -20 to past 600 in steps of 5 px at most every 10 ms;
// parked off screen between sweeps.
constexpr int SweepStartX = 100;
constexpr int SweepY = -20;
constexpr int SweepEndX = 600;
constexpr int SweepStep = 5;
constexpr int SweepStepMs = 10;
constexpr int ParkedLight = -1000;

// Where the light's centre stands now.
POINT LightCentre();
// The lens's top-left now.
POINT LensOrigin();

} // namespace instructions
