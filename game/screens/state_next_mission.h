#pragma once
// The mission screen's file-scope objects, visible to tests. The screen itself is the NEXT_MISSION
// handlers of Hoverfare (state_next_mission.cpp).

#include "chime/kv_midi.h"
#include "lumen/kv_button.h"
#include "lumen/kv_font.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_text_box.h"
#include "lumen/kv_tiled_overlay.h"
#include "screens/scrolling_star_field_bit.h"
#include "tessel/kv_string.h"
#include "tessel/kv_tick_count.h"

namespace next_mission {

// The star field: a grid of cells riding one carrier that drifts down.
constexpr int FieldColumns = 10;
constexpr int FieldRows = 11;
constexpr int BitCount = FieldColumns * FieldRows;
constexpr int BitWidth = 80;
constexpr int BitHeight = 60;
constexpr int CarrierSpeed = 10; // px/s downwards
constexpr int TextWidth = 650;
constexpr int TextHeight = 1000;
// The text rises one pixel at a time, at most this often.
constexpr unsigned ScrollStepMs = 50;
constexpr int DrawGroup = -2;
// The planet bonus (cents) for planets 1, 2 and 3.
constexpr int PlanetBonus[3] = {10000, 20000, 30000};

extern KvTiledOverlay circles;
extern ScrollingStarFieldBit bits[BitCount];
extern KvManualSprite carrier;
extern KvMonoFont textFont;
extern KvTextBox textBox;
extern KvMidi music;
extern KvButton nextButton;
extern KvButton retireButton;
extern KvButton skipButton;
extern KvTickCount scrollTimer;

// "MissionText\<name>.mis", the text that follows the planet, read whole with carriage returns
// removed; "FILE <NAME>.MIS-MISSING" when the file cannot be read.
KvString MissionText(int planet);

} // namespace next_mission
