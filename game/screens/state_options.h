#pragma once
// The options screen's file-scope objects, visible to tests. The screen itself is the OPTIONS
// handlers of Hoverfare (state_options.cpp).

#include "animation/move_smooth_sprite.h"
#include "lumen/kv_button.h"
#include "screens/clipped_move_smooth_sprite.h"
#include "screens/fly_in_button.h"
#include "screens/move_smooth_then_change_to_button_sprite.h"

namespace options {

extern MoveSmoothSprite text;
// The two switches (toggle buttons: image 1 on, image 0 off) and the sprites that carry them in.
extern KvButton musicButton;
extern KvButton soundButton;
extern MoveSmoothThenChangeToButtonSprite musicSprite;
extern MoveSmoothThenChangeToButtonSprite soundSprite;
extern FlyInButton ok;
extern MoveSmoothSprite volumeBar;
// Drawn only from its left edge up to the volume.
extern ClippedMoveSmoothSprite volumeFill;
extern MoveSmoothSprite knob;
extern bool dragging;
// From the knob's left edge to where it was grabbed.
extern int grabOffset;

constexpr int TextX = 37;
constexpr int TextY = 253;
constexpr int MusicX = 472;
constexpr int MusicY = 340;
constexpr int SoundBelowMusic = 93;
constexpr int BarBelowMusic = 45;
constexpr int FillX = 8;
constexpr int FillY = 13;
constexpr int OkX = 9;
constexpr int OkY = 537;
constexpr int SlideMs = 500;

} // namespace options
