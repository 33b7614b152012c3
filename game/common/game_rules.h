#pragma once
// The rules of play that more than one place leans on: the game plays by them, the level checker
// (tools/datagen) judges the bundled levels by them, and the route tests' pilot predicts the cab
// with them. Each number lives here once; a change here moves all three. Header only, on nothing
// but the kernel's units, so a tool that links none of the game can include it.

#include "lumen/motion.h"

#include <cstdint>

namespace game_rules {

// --- The play step ---------------------------------------------------------------------------------

// Play runs one simulation step every 10 ms.
constexpr int kStepMs = 10;
constexpr int kStepsPerSecond = 1000 / kStepMs;
// A force is thousandths of px/s added to a speed on every step: 1000 adds 1 px/s a step.
constexpr int64_t kForceUnit = lumen::kSpeedUnit;

// The speed change a force makes over a second of steps, px/s^2.
constexpr double Acceleration(double force) {
    return force * kStepsPerSecond / double(kForceUnit);
}

// The cab in flight over one step, in the kernel's units: the forces of the step (the pull, each
// jet that fires) change its speed, then the kernel moves it by that speed for the step. The game
// itself does not call it (its forces go through the sprite's AddVelocity and the kernel's flip
// moves the cab); the route tests' pilot predicts with it and holds its predictions to the game's
// flight step by step.
struct CabMotion {
    int64_t x = 0; // millionths of a px
    int64_t y = 0;
    int64_t vx = 0; // thousandths of px/s
    int64_t vy = 0;
};

constexpr void Step(CabMotion& m, int64_t forceX, int64_t forceY) {
    m.vx += forceX;
    m.vy += forceY;
    m.x += lumen::Travel(m.vx, kStepMs);
    m.y += lumen::Travel(m.vy, kStepMs);
}

// --- The cab ---------------------------------------------------------------------------------------

// Its box (the picture's frame): the level checker fits it into the levels' gaps.
constexpr int kCabWidth = 64;
constexpr int kCabHeight = 36;
// A level without "Thrust" gives the jets these (sideways, then up and down).
constexpr const char* kDefaultThrust = "2000, 2000";
// A jet fires with the thrust as its force.
constexpr int kFullTank = 1000000;

// The fuel one jet burns in one step, at the cab's fuel rate per step; never below 0 (a level's
// negative rate or thrust must not fill the tank).
constexpr int64_t JetBurn(int fuelPerStep, int thrust) {
    const int64_t burn = int64_t(fuelPerStep) * (thrust / 10) / 1000;
    return burn > 0 ? burn : 0;
}

// A damaged cab's jet misfires at a throw of a die with this many faces that falls below its
// damage (0 to 4): a sixth of the time for each point. In EXPERT a misfire pushes nothing.
constexpr int kMisfireDie = 6;
constexpr double MisfireChance(int damage) {
    return damage <= 0 ? 0.0 : damage >= kMisfireDie ? 1.0 : double(damage) / kMisfireDie;
}

// The landing gear hangs kGearTop px below the cab's top, kGearHeight px tall; out all the way its
// feet (kFootHeight px tall) stand kFootTop px down the gear, so they reach kGearFeet px below the
// cab's top: a landed cab's top is that far over the deck.
constexpr int kGearTop = 18;
constexpr int kGearHeight = 24;
constexpr int kFootTop = 16;
constexpr int kFootHeight = 2;
constexpr int kGearFeet = kGearTop + kFootTop + kFootHeight - 1;
// The gear's animation: ten frames from in to out, this long each.
constexpr int kGearFrames = 10;
constexpr int kGearFrameMs = 33;
constexpr int kGearOutMs = (kGearFrames - 1) * kGearFrameMs;
// A touch-down this fast (the square of px/s, against the deck's own speed) or faster wrecks the
// cab; one faster than kHardTouchDown2 shakes it and spoils the ride.
constexpr int64_t kCrashTouchDown2 = 63 * 63;
constexpr int64_t kHardTouchDown2 = 1984;

// Passengers are this wide: the cab sets down beside a waiting one.
constexpr int kPassengerWidth = 32;

// --- Cannons ---------------------------------------------------------------------------------------

// A cannon turns to any whole degree up to this far either side of its Angle before each shot.
constexpr int kFanHalfDegrees = 20;
// The turn to a new aim takes this long.
constexpr int kCannonTurnMs = 500;
// The first shot comes no sooner than this after the cannon is made.
constexpr int kFirstShotMs = 3000;
// After that a shot every kPauseBeats of the mode's beat, counted from the previous one.
constexpr int kPauseBeatsFewest = 4;
constexpr int kPauseBeatsMost = 8;
constexpr int PauseBeatMs(bool expert) {
    return expert ? 250 : 500;
}
constexpr int ShortestPauseMs(bool expert) {
    return kPauseBeatsFewest * PauseBeatMs(expert);
}
// A fireball's speed, px/s, drawn between these.
constexpr int SlowestFireball(bool expert) {
    return expert ? 115 : 100;
}
constexpr int FastestFireball(bool expert) {
    return expert ? 170 : 150;
}

// --- Shields ---------------------------------------------------------------------------------------

// A shield hit from below at this speed (px/s) or faster breaks; slower, it throws the cab back.
constexpr int kShieldBreakSpeed = 550;
// Broken through, it sets the cab's middle this far over the middle of the passage it opens.
constexpr int kShieldDropAbove = 50;

// The run up to a shield from a standstill, each step adding `lift` to the climbing speed (the
// thrust less the gravity): `climb` is how far the cab's top rises before the last step below the
// break speed, `early` how far from the shield it then meets the cab (the shield meets a rising cab
// within the way the kernel's longest step could carry it). The cab's top must start climb + early
// under the shield to break it. With no lift the cab never gets there.
struct ShieldRunUp {
    int64_t climb = 0;
    int64_t early = 0;
};

constexpr ShieldRunUp RunUpToBreak(int64_t lift) {
    ShieldRunUp run;
    if (lift <= 0) {
        run.climb = INT64_MAX / 4;
        return run;
    }
    CabMotion cab; // rising counted downwards
    for (;;) {
        const int64_t speed = (cab.vy + lift) / lumen::kSpeedUnit;
        if (speed >= kShieldBreakSpeed) return run;
        run.climb = (cab.y + lumen::kUnit - 1) / lumen::kUnit;
        run.early = lumen::LongestStepReach(speed);
        Step(cab, 0, lift);
    }
}

// --- Wind ------------------------------------------------------------------------------------------

// On a windy level the first calm lasts 5 to 7 s; after it gusts and calms take turns, each spell
// 3 to 5 s long (2 to 2.5 s in EXPERT).
constexpr int kFirstCalmShortestMs = 5000;
constexpr int kFirstCalmLongestMs = 7000;
constexpr int ShortestSpellMs(bool expert) {
    return expert ? 2000 : 3000;
}
constexpr int LongestSpellMs(bool expert) {
    return expert ? 2500 : 5000;
}
// A gust pushes sideways with a force from half to three quarters of the cab's side thrust.
constexpr int64_t WeakestGust(int64_t sideThrust) {
    return sideThrust / 2;
}
constexpr int64_t StrongestGust(int64_t sideThrust) {
    return sideThrust * 3 / 4;
}

// --- Shooting stars --------------------------------------------------------------------------------

// A generator's stars fly at three quarters of the speeds its section gives, twice that in EXPERT;
// a wave comes in every WaveTime (the section's) and EXPERT sends twice the stars.
constexpr int64_t StarSpeed(int64_t given, bool expert) {
    return (expert ? 2 : 1) * given * 3 / 4;
}
constexpr int64_t StarCount(int64_t given, bool expert) {
    return (expert ? 2 : 1) * given;
}
// Near the world's top a star does not burst on what it touches, but falls on through it: not
// until its world Y is more than its height and this many px.
constexpr int kStarNoBurstBand = 50;

} // namespace game_rules
