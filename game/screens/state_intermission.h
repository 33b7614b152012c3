#pragma once
// The intermission's file-scope objects, visible to tests. The screen itself is the INTERMISSION
// handlers of Hoverfare (state_intermission.cpp).

#include "chime/kv_midi.h"
#include "animation/kv_animation_group.h"
#include "lumen/kv_text_box.h"
#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_tick_count.h"

namespace intermission {

constexpr int ReadoutLines = 8;
// How long the scene lasts without input.
constexpr unsigned SceneMs = 10000;
constexpr unsigned ReadoutStepMs = 1000;
constexpr int LightFrameMs = 150;
// The display's colour (COLORREF).
constexpr COLORREF DisplayColour = 0xCCFFCC;

extern KvOverlay background[4];
extern KvTiledOverlay cockpit[4];
extern KvTiledOverlay dice;
extern KvTiledOverlay mug;
extern KvTiledOverlay leftLights;
extern KvTiledOverlay rightLights;
extern KvAnimationGroup lights;
extern KvTextBox display;
extern KvTiledOverlay readout[ReadoutLines];
extern const POINT readoutPositions[ReadoutLines];
extern int readoutOffset;
extern KvTickCount readoutTimer;
extern KvMidi music;

} // namespace intermission
