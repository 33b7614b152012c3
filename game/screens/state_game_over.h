#pragma once
// The game-over screen's file-scope objects, visible to tests. The screen itself is the GAME_OVER
// handlers of Hoverfare (state_game_over.cpp).

#include "chime/kv_wave.h"
#include "animation/move_smooth_sprite.h"

namespace game_over {

// Where the left half stands; the right half follows at half the left half's width.
constexpr int LeftX = 200;
constexpr int TextY = 300;
constexpr int SlideMs = 500;
// The high scores follow once the screen has shown for longer than this.
constexpr unsigned ShowMs = 4000;

extern MoveSmoothSprite leftHalf;
extern MoveSmoothSprite rightHalf;
extern KvWave sound;
// "Game Over.ogg" has played in this visit.
extern bool soundPlayed;

} // namespace game_over
