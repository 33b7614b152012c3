#pragma once
// The end-of-level tally's file-scope objects, visible to tests. The screen itself is the
// END_LEVEL handlers of Hoverfare (state_end_level.cpp).

#include "chime/kv_wave.h"
#include "hud/digit_overlay.h"
#include "lumen/kv_button.h"
#include "lumen/kv_overlay.h"
#include "screens/end_level_punctuation.h"

namespace end_level {

// The phases of the count: fares, tips, flight time, fuel, done.
enum Phase { PHASE_FARES = 0, PHASE_TIPS = 1, PHASE_TIME = 2, PHASE_FUEL = 3, PHASE_DONE = 4 };

constexpr int StepMs = 10;
constexpr int TickMs = 100;
// Cents and seconds moved per counting step; fuel units drained per step, and per cent earned.
constexpr int MoneyPerStep = 30;
constexpr int SecondsPerStep = 30;
constexpr int FuelPerStep = 4000;
constexpr int FuelPerCent = 2000;

typedef DIGIT_OVERLAY<10, 3> DollarField;
typedef DIGIT_OVERLAY<10, 2> TwoDigitField;

extern KvOverlay panel;
extern KvButton okButton;
extern KvWave countdown;
extern DollarField faresDollars;
extern TwoDigitField faresCents;
extern DollarField tipsDollars;
extern TwoDigitField tipsCents;
extern TwoDigitField minutes;
extern TwoDigitField seconds;
extern DollarField fuelDollars;
extern TwoDigitField fuelCents;
extern EndLevelPunctuation punctuation;
extern int phase;

} // namespace end_level
