#pragma once
// The intro's file-scope objects, visible to tests. The screen itself is the INTRO handlers of
// Hoverfare (state_intro.cpp).

#include "animation/move_smooth_sprite.h"
#include "screens/bounce_drop_sprite.h"
#include "screens/fly_in_button.h"
#include "screens/locked_cover.h"

namespace intro {

constexpr int ModeButtonCount = 6;   // "HOVERFARE 2", "EXPERT", "QUIT", "OPTIONS", "HELP", "HIGHSCORES"
constexpr int PlanetButtonCount = 4; // "Vuzeverivu", "Zizaz7", "DAZERIRED", "BACK"

extern MoveSmoothSprite titleGlass;
extern BounceDropSprite title;
extern FlyInButton modeButtons[ModeButtonCount];
extern FlyInButton planetButtons[PlanetButtonCount];
extern MoveSmoothSprite modeHeading;
extern MoveSmoothSprite modeText;
extern MoveSmoothSprite planetHeading;
extern MoveSmoothSprite planetText;
extern bool modeMenuLeaving;
extern bool planetMenuLeaving;
extern bool planetMenuLoaded;
// Veils over the choices still locked: at most "EXPERT", or "Zizaz7" and "DAZERIRED".
constexpr int LockCount = 2;
extern LockedCover locks[LockCount];

// Slide-out accelerations (px/s^2) and how far off screen a sprite must be to stop.
constexpr int RowSlideOutAccel = 40;
constexpr int BottomSlideOutAccel = 10;
constexpr int PictureSlideOutAccel = -40;
constexpr int SlideOutMargin = 50;

} // namespace intro
