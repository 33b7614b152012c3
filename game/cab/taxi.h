#pragma once
// Taxi: the player's cab, one object for the whole run (Hoverfare::m_taxi). The play step drives
// it (thrust, turns, refuelling); the kernel moves it, draws it and reports what it touches.
//
// The definitions are split by area: taxi.cpp (parts, start-up, drawing, flight, fuel, turns,
// teleports), taxi_collisions.cpp (impacts, bounces, damage, the explosion, bonuses), and the
// parts' own files, which also hold the cab's operations on them (taxi_jet.cpp: the jets'
// placement and turbo; taxi_landing_gear.cpp: the gear toggle).

#include "cab/taxi_debris.h"
#include "cab/taxi_jet.h"
#include "cab/taxi_landing_gear.h"
#include "cab/taxi_proximity_detector.h"
#include "cab/taxidef.h"
#include "common/game_rules.h"
#include "chime/kv_wave.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_string.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_point.h"
#include "tessel/kv_string.h"
#include "tessel/kv_tick_count.h"

#include <cstdint>

class KvZRotation;
class PIECE_TEMPLATE;

class Taxi : public KvSprite {
public:
    using Debris = TaxiDebris;
    using ProximityDetector = TaxiProximityDetector;
    using LandingGear = TaxiLandingGear;
    using Jet = TaxiJet;

    // The cab's picture: 22 frames, 0 facing right, 11 facing left, the half-turns between.
    static constexpr int FrameCount = 22;
    static constexpr int FullTank = game_rules::kFullTank;
    // The fuel-rate bonus stops doubling here, so the divisor never overflows.
    static constexpr int MaxFuelRateDivisor = 1 << 30;

    // A flag that falls back to its resting value once its hold time has passed.
    struct TimedFlag {
        KvTickCount timer{true};
        bool flag = false;
        bool rest = false;
        unsigned holdMs = 100;
    };

    Taxi();
    ~Taxi() override;
    Taxi(const Taxi&) = delete;
    Taxi& operator=(const Taxi&) = delete;

    // Pictures, parts and sounds, once at start-up. False when the data lacks the cab's template
    // or one of its tile groups: the message has gone through the application's abort path and
    // start-up cannot go on.
    bool Init();

    // Kernel overrides.
    void DrawToBack() override;
    void Show() override;
    void Hide() override;
    void SetScreenPos(int x, int y) override;
    bool SetCurrentImage(int frame) override;
    void OnSpriteCollision(KvSprite* other) override;
    void OnCollision(CString otherType, const ISECT_INFO* info) override;

    // --- Flight (one call per simulation step and direction) ------------------------------------
    void ThrustLeft(bool held);
    void ThrustRight(bool held);
    void ThrustDown(bool held);
    // takeOff: this call lifts the landed cab off; it never misfires.
    void ThrustUp(bool held, bool takeOff);
    void TurnLeft();
    void TurnRight();
    // Frames 5..14 face left.
    bool FacesLeft() const;

    // --- Fuel ---------------------------------------------------------------------------------------
    // Adds and keeps the tank within 0..FullTank; true while fuel remains.
    bool AddFuel(int delta);
    void SetFuel(int amount) { fuel = amount; }
    int FuelPerTick() const;
    // The tank as the level's "PercentTank" (default 100, kept within 0 to 100) fills it; warn: a
    // value outside is reported.
    int LevelTankFill(bool warn = false);

    // --- Levels and lives ---------------------------------------------------------------------------
    void PrepareLevel();
    void ResetAfterCrash();
    void TeleportTo(TAXIDEF start);
    // The transporter's jump to another taxi start.
    void Transport();
    // World x at which passengers board.
    int DoorX();
    bool IsGearDown();
    void ToggleLandingGear();
    // The halo behind the towed cab.
    void ShowGlow(bool on);

    // --- Collisions and damage (taxi_collisions.cpp) -----------------------------------------------
    void TestImpact(const ISECT_INFO* info, const KvPoint* obstacleVelocity);
    void Bounce(const ISECT_INFO* info, const KvPoint* obstacleVelocity);
    // Acts only while the cab is in play, so one crash is one explosion.
    void Explode();
    void AddDamage();
    void Repair();
    void ShowDamage(bool on);
    void HardLandingShake();

    // --- Jets (taxi_jet.cpp) ------------------------------------------------------------------------
    // Answers the name of a missing tile group, else "".
    KvString InitJets(PIECE_TEMPLATE* taxiTemplate);
    // The six jets from "JetX"/"JetY" + suffix; answers the name of a missing group, else "".
    KvString InitJetGroups(const KvInifile& file, const char* suffix);
    void PlaceJets(int facing, bool force);
    void DrawJets();
    void StopJets();
    void SetTurbo(bool on);
    static bool IsTurbo();
    // Switches the thrust loop between "Thrust.ogg" and "Thrust Turbo.ogg"; true when it changed.
    static bool SelectThrustSound(bool on);

    // --- Parts, in construction order ----------------------------------------------------------------
    Debris debris[10];
    ProximityDetector detectors[4]; // LEFT, RIGHT, UP, DOWN
    LandingGear gear;
    Jet leftJet;  // on the left side, pushes right
    Jet rightJet; // on the right side, pushes left
    Jet bottomJets[2];
    Jet topJets[2];
    KvSprite explosion;
    KvTiledOverlay glow;
    KvWave explosionSound;
    int jetFacing = -1;
    int fuel = 0;
    int thrustX = 1000;
    int thrustY = 1000;
    int damage = 0;
    int fuelRate = 1000;
    int fuelRateDivisor = 1;
    KvZRotation* rotation = nullptr; // owned
    bool turning = false;
    TimedFlag bumpImmunity;
    int teleportCount = 0;
    int lastStartX = -100;
    int lastStartY = -100;
    // The tile group of the intact cab (the template's TileGroup), for repairs.
    CString tileGroup;

    // --- Internal steps, public for the parts --------------------------------------------------------
    // Fuel arithmetic in 64 bits; the tank stays within 0..FullTank.
    bool AddFuelWide(int64_t delta);
    // The fuel one thrust call costs at this thrust (never a gain).
    int64_t ThrustCost(int thrust) const;
    // The charge of one thrust call; true when fuel remains.
    bool ChargeThrust(int thrust);
    // A half-turn of 12 frames, from the facing frames[0].
    void StartTurn(const int* frames);
    // Whether this call misfires (draws a random number whenever damage is not 0).
    bool DecideMisfire(bool takeOff);
    void FireSideJet(int push, const KvPoint& sparkDirection, const KvPoint& sparkPoint, Jet& jet);
    void FireVerticalJets(int push, const KvPoint& sparkDirection, const KvPoint& sparkPoint1,
                          const KvPoint& sparkPoint2, Jet& jet1, Jet& jet2, bool takeOff);
    // The cab's sounds that are not a member's; one set for the run, created by Init.
    enum CabSound {
        BonusFuelSound,
        BonusCoinSound,
        BonusWrenchSound,
        BonusFuelRateSound,
        MoreBonusesSound,
        BumpSound,
        HardBumpSound,
        TeleportSound,
        CabSoundCount
    };
    static KvWave& Sound(CabSound which);
    // The bonuses the cab collects (each only from a shown sprite, which it hides at once).
    void CollectBonus(KvSprite* balloon);
    void CollectSecretBonus(KvSprite* bonus);
    // A new picture from a tile group, keeping the animation state; false (with a warning) when
    // the group is missing.
    bool SetPicture(const CString& group);
};
