#pragma once
// The not-available notice's file-scope objects, visible to tests. The screen itself is the
// NOT_AVAILABLE handlers of Hoverfare (state_not_available.cpp).

#include "animation/move_smooth_sprite.h"
#include "screens/fly_in_button.h"

namespace not_available {

extern FlyInButton ok;
// "COMPLETE ALL LEVELS" and, below it, the reason: of the previous planet, or of the standard
// game for the EXPERT mode.
extern MoveSmoothSprite headline;
extern MoveSmoothSprite reason;

constexpr const char* HeadlinePicture = "States\\NOT_AVAILABLE\\must_complete_all_levels.png";
constexpr const char* PlanetReasonPicture = "States\\NOT_AVAILABLE\\from_prev_planet.png";
constexpr const char* ModeReasonPicture = "States\\NOT_AVAILABLE\\from_prev_mode.png";
constexpr int OkX = 9;
constexpr int OkY = 537;
constexpr int HeadlineDrop = 30;
constexpr int PictureSlideMs = 750;
constexpr int OkSlideMs = 500;

} // namespace not_available
