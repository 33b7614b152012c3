// The rules of play by their own numbers: one row a rule, named, with its number written out here
// (never taken from the rules' header), driving the real object (a shield, a cannon, the cab and
// its gear, the wind, a star generator) at the edge where that number shows. A range drawn at
// random is sampled often enough on the test's seed that both of its ends come up, and nothing
// beyond them does.

#include "hazards/hazards_fixture.h"
#include "level_objects_fixture.h"

#include "hazards/cannon.h"
#include "hazards/shield.h"
#include "hazards/shooting_stars.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace hazardtest {
namespace {

class GameRulesTest;

// A rule and its numbers: the range lo..hi a random draw keeps to, or a single number in lo (and
// hi). expert: the rule of the EXPERT mode.
struct Rule {
    const char* name;
    int lo, hi;
    bool expert;
    void (GameRulesTest::*check)(const Rule&);
};

// A failing row names its rule.
void PrintTo(const Rule& rule, std::ostream* os) {
    *os << rule.name << " (" << rule.lo << " to " << rule.hi << ")";
}

// The least and the most of what was seen.
struct Seen {
    int least = INT_MAX;
    int most = INT_MIN;
    int count = 0;
    void Add(int v) {
        least = std::min(least, v);
        most = std::max(most, v);
        ++count;
    }
};

const char* const kCannonPicture =
    "Filename=Art\\Common\\Cannon\\cannon.png\n"
    "AlphaMask=Art\\Common\\Cannon\\cannon_mask.bmp\nCols=10\nRows=1\nNumImages=10\n";
const char* const kStarPicture = "FileName=Art\\Common\\ShootingStar\\shootingstar.png\n"
                                 "AlphaMask=Art\\Common\\ShootingStar\\shootingstar_mask.bmp\n"
                                 "Cols=4\nRows=1\nNumImages=4\n";
// Stars from 2 to 5 a wave, falling at 80 to 140 px/s as the section gives them, a wave a second.
const char* const kStarWaves = "WaveTime=1000\nMinStars=2\nMaxStars=5\nMinX=100\nMaxX=700\nVelYMin="
                               "80\nVelYMax=140\nVelXMin=0\nVelXMax=40\n";

class GameRulesTest : public HazardTest, public ::testing::WithParamInterface<Rule> {
public:
    void Shield(const Rule& r);
    void CannonFirstShot(const Rule& r);
    void CannonPause(const Rule& r);
    void CannonFireball(const Rule& r);
    void CannonFan(const Rule& r);
    void CannonTurn(const Rule& r);
    void JetBurn(const Rule& r);
    void Misfire(const Rule& r);
    void GearFrames(const Rule& r);
    void GearHangs(const Rule& r);
    void CrashTouchDown(const Rule& r);
    void HardTouchDown(const Rule& r);
    void FirstCalm(const Rule& r);
    void WindSpell(const Rule& r);
    void Gust(const Rule& r);
    void StarsPerWave(const Rule& r);
    void StarSpeed(const Rule& r);
    void StarBurst(const Rule& r);

protected:
    // Everything seen lies within the rule's range, and both its ends came up (to a hundredth of
    // the range: the long ranges of milliseconds are sampled less finely than they are drawn).
    static void ExpectBothEndsAndNothingBeyond(const Rule& r, const Seen& seen) {
        const int near = (r.hi - r.lo) / 100;
        EXPECT_GE(seen.least, r.lo) << "drawn below the range, of " << seen.count;
        EXPECT_LE(seen.most, r.hi) << "drawn above the range, of " << seen.count;
        EXPECT_LE(seen.least, r.lo + near) << "the low end never came up, of " << seen.count;
        EXPECT_GE(seen.most, r.hi - near) << "the high end never came up, of " << seen.count;
    }

    // A cannon of the bundled picture at angle 0, made now.
    std::unique_ptr<CANNON> MakeCannon(bool expert) {
        app->m_gameMode = expert ? 1 : 0;
        return std::make_unique<CANNON>(
            Section(std::string(kCannonPicture) + "XPos=400\nYPos=300\nAngle=0\n"));
    }
    // The recoil of the last shot has run out (as the kernel ends it) and the turn to the new aim
    // is cut short to angle 0: the cannon now waits for its next shot.
    static void EndRecoilAndTurn(CANNON& cannon) {
        cannon.StopAnimation();
        cannon.OnAnimationEnd();
        cannon.RotateTo(0, 0);
    }
    // Every fireball parked outside the world, still.
    static void ParkFireballs() {
        LIST<KvSprite*>& pool = CANNON::Fireballs();
        for (POSITION pos = pool.GetHeadPosition(); pos;) {
            KvSprite* f = pool.GetNext(pos);
            f->SetWorldPos(-1000, -1000);
            f->SetVelocity(0, 0);
        }
    }
    // The speed of the one fireball in flight (straight up), which is then parked again.
    static int FlyingFireballSpeed() {
        int speed = -1;
        LIST<KvSprite*>& pool = CANNON::Fireballs();
        for (POSITION pos = pool.GetHeadPosition(); pos;) {
            KvSprite* f = pool.GetNext(pos);
            if (f->GetXVelocity() == 0 && f->GetYVelocity() == 0) continue;
            EXPECT_EQ(speed, -1) << "one fireball a shot";
            EXPECT_EQ(f->GetXVelocity(), 0) << "straight up from angle 0";
            speed = -f->GetYVelocity();
        }
        ParkFireballs();
        return speed;
    }
    // Update on the clock from `firstLookMs` after the last shot, `stepMs` at a time, until the
    // cannon fires (its recoil starts); the time since that last shot, or -1.
    int WaitForShot(CANNON& cannon, uint64_t lastShot, int firstLookMs, int stepMs) {
        harness->Advance(uint64_t(firstLookMs));
        for (int i = 0; i < 100000; ++i) {
            cannon.Update();
            if (cannon.IsAnimating()) return int(Now() - lastShot);
            harness->Advance(uint64_t(stepMs));
        }
        return -1;
    }

    // The cab in a level of its own, standing at its start; the defaults of every level parameter
    // but gravity (none).
    Taxi& PlayCab() {
        EXPECT_TRUE(Play(""));
        return app->m_taxi;
    }
    // The gear let down and fully out, the cab in flight with nothing pending.
    void GearOut(Taxi& cab) {
        cab.ToggleLandingGear();
        FrameUntil([&] { return cab.IsGearDown(); }, 100);
        ASSERT_TRUE(cab.IsGearDown());
        app->m_landed = false;
        app->m_landingPending = false;
        cab.m_shaking = 0;
    }
    // The gear, fully out, meets a pad under both its feet with the cab at this velocity.
    enum TouchDownOutcome { Soft, Hard, Wrecked };
    TouchDownOutcome TouchDownAt(int vx, int vy) {
        Taxi& cab = PlayCab();
        GearOut(cab);
        cab.SetVelocity(vx, vy);
        const KvOverlay::ISECT_INFO feet{0, 0, 3, 4, 7, 32, 40};
        cab.gear.OnCollision("Pad", &feet);
        if (app->CurrentState() == CRASHED) return Wrecked;
        EXPECT_TRUE(app->m_landingPending) << vx << ", " << vy;
        return cab.m_shaking != 0 ? Hard : Soft;
    }

    // A windy level in the mode, the cab's side thrust the levels' default of 2000; calm.
    void Windy(bool expert) {
        app->m_gameMode = expert ? 1 : 0;
        app->m_taxi.thrustX = 2000;
        app->SetWindyLevel(true);
    }
    // Whether a gust blows now: what the wind adds to a still sprite in one step.
    bool Blowing() {
        KvManualSprite probe;
        app->ApplyGravity(&probe, 0);
        return probe.GetXVelocity() != 0;
    }
    // The wind's force now (thousandths of px/s a step): what it adds over a thousand steps.
    int WindForce() {
        KvManualSprite probe;
        for (int i = 0; i < 1000; ++i) app->ApplyGravity(&probe, 0);
        return probe.GetXVelocity();
    }
    // Steps the wind on the clock from `firstLookMs` on, a millisecond at a time, until it turns
    // (a gust starts or ends); the time that took, or -1.
    int UntilTheWindTurns(int firstLookMs) {
        const uint64_t start = Now();
        const bool before = Blowing();
        harness->Advance(uint64_t(firstLookMs));
        for (int i = 0; i < 20000; ++i) {
            app->UpdateWind();
            if (Blowing() != before) return int(Now() - start);
            harness->Advance(1);
        }
        return -1;
    }

    SHOOTING_STARS* MakeStars(bool expert, const std::string& keys) {
        app->m_gameMode = expert ? 1 : 0;
        return Add(new SHOOTING_STARS(Section(kStarPicture + keys)));
    }
    // One wave after another (every star of the last one taken away first); each wave's stars.
    void Waves(SHOOTING_STARS& stars, int waves, const std::function<void(const std::vector<Star*>&)>& each) {
        for (int w = 0; w < waves; ++w) {
            stars.OnPlayStart();
            harness->Advance(1000);
            stars.Update();
            std::vector<Star*> shown;
            for (POSITION pos = SHOOTING_STARS::Stars().GetHeadPosition(); pos;) {
                Star* star = SHOOTING_STARS::Stars().GetNext(pos);
                if (star->IsVisible()) shown.push_back(star);
            }
            each(shown);
        }
    }
};

// --- Shields ------------------------------------------------------------------------------------

// A hit from below at r.lo px/s breaks through (across and up, a 3-4-5 triangle); a pixel a second
// slower, straight up, throws the cab back.
void GameRulesTest::Shield(const Rule& r) {
    const std::string level =
        "[Passage1]\nType=ActivatableSprite\nId=Passage1\nInGameType=Land\n"
        "Filename=Art\\Common\\passage.png\nXPos=300\nYPos=150\n\n"
        "[Shield1]\nType=Shield\nFilename=Art\\Zizaz7\\Lab\\shield.png\nCols=4\nRows=1\n"
        "NumImages=4\nXPos=300\nYPos=300\nActivate=Passage1\n";
    ASSERT_EQ(r.lo % 5, 0);
    const struct {
        int vx, vy;
        bool breaks;
    } hits[] = {{r.lo / 5 * 3, -(r.lo / 5 * 4), true}, {0, -(r.lo - 1), false}};
    for (const auto& hit : hits) {
        ASSERT_TRUE(Play(level));
        SHIELD* shield = First<SHIELD>();
        ASSERT_NE(shield, nullptr);
        PlaceCab(700, 480);
        app->m_taxi.SetVelocity(hit.vx, hit.vy);
        shield->OnCollision("Taxi", nullptr);
        const std::string what = std::to_string(hit.vx) + ", " + std::to_string(hit.vy);
        EXPECT_EQ(!shield->IsVisible(), hit.breaks) << what;
        if (!hit.breaks) EXPECT_EQ(app->m_taxi.GetYVelocity(), -hit.vy) << what;
        app->ClearLevel();
    }
}

// --- Cannons ------------------------------------------------------------------------------------

// Not a millisecond before r.lo after the cannon is made; at r.lo it fires.
void GameRulesTest::CannonFirstShot(const Rule& r) {
    auto cannon = MakeCannon(r.expert);
    harness->Advance(uint64_t(r.lo - 1));
    cannon->Update();
    EXPECT_FALSE(cannon->IsAnimating()) << "fired a millisecond early";
    harness->Advance(1);
    cannon->Update();
    EXPECT_TRUE(cannon->IsAnimating()) << "did not fire on time";
}

// The time from one shot to the next, to the millisecond, over some hundred shots.
void GameRulesTest::CannonPause(const Rule& r) {
    auto cannon = MakeCannon(r.expert);
    ASSERT_GT(WaitForShot(*cannon, Now(), 0, 100), 0);
    Seen pauses;
    for (int shot = 0; shot < 200; ++shot) {
        const uint64_t last = Now();
        EndRecoilAndTurn(*cannon);
        // A shot at the first look (a millisecond short of the range) lies below it.
        pauses.Add(WaitForShot(*cannon, last, r.lo - 1, 1));
    }
    ExpectBothEndsAndNothingBeyond(r, pauses);
}

// The speed of each fireball, fired straight up, over a thousand shots.
void GameRulesTest::CannonFireball(const Rule& r) {
    auto cannon = MakeCannon(r.expert);
    ParkFireballs();
    Seen speeds;
    for (int shot = 0; shot < 1000; ++shot) {
        ASSERT_GT(WaitForShot(*cannon, Now(), 0, 100), 0);
        speeds.Add(FlyingFireballSpeed());
        EndRecoilAndTurn(*cannon);
    }
    ExpectBothEndsAndNothingBeyond(r, speeds);
}

// Where each new aim lies from the base angle 0, in whole degrees, once the turn is over.
void GameRulesTest::CannonFan(const Rule& r) {
    auto cannon = MakeCannon(r.expert);
    Seen aims;
    for (int turn = 0; turn < 600; ++turn) {
        cannon->OnAnimationEnd();
        FrameAfter(10000);
        ASSERT_EQ(cannon->GetAngularVelocity(), 0);
        ASSERT_EQ(cannon->Get1000Angle() % 1000, 0);
        aims.Add(cannon->Get1000Angle() / 1000);
    }
    ExpectBothEndsAndNothingBeyond(r, aims);
}

// A turn to a new aim is still under way a millisecond before r.lo and over at r.lo.
void GameRulesTest::CannonTurn(const Rule& r) {
    auto cannon = MakeCannon(r.expert);
    Frame();
    int turns = 0;
    for (int i = 0; i < 20; ++i) {
        const int from = cannon->Get1000Angle();
        cannon->OnAnimationEnd();
        FrameAfter(unsigned(r.lo - 1));
        const int late = cannon->Get1000Angle();
        const bool moving = cannon->GetAngularVelocity() != 0;
        FrameAfter(1);
        const int aim = cannon->Get1000Angle();
        EXPECT_EQ(cannon->GetAngularVelocity(), 0) << "still turning at the end";
        if (aim == from) continue;
        ++turns;
        EXPECT_TRUE(moving) << "stopped early, from " << from << " to " << aim;
        EXPECT_NE(late, aim) << "arrived early, from " << from;
    }
    EXPECT_GT(turns, 10);
}

// --- The cab's jets -----------------------------------------------------------------------------

// At the level's defaults (no FuelRate, no Thrust), one thrust costs r.lo of a full tank of
// 1000000; the tank runs dry on the 1000000 / r.lo-th.
void GameRulesTest::JetBurn(const Rule& r) {
    Taxi& cab = PlayCab();
    cab.SetFuel(1000000);
    cab.ThrustUp(true, false);
    EXPECT_EQ(cab.fuel, 1000000 - r.lo);
    cab.ThrustUp(false, false);
    int calls = 1;
    while (cab.fuel > 0 && calls < 1000000) {
        cab.ThrustUp(true, false);
        cab.ThrustUp(false, false);
        ++calls;
    }
    EXPECT_EQ(calls, 1000000 / r.lo);
}

// A jet of a cab with damage d (0 to 4) misfires when a die of r.lo faces shows less than d: it
// then pays twice (in the standard mode).
void GameRulesTest::Misfire(const Rule& r) {
    Taxi& cab = PlayCab();
    for (int damage = 0; damage <= 4; ++damage) {
        for (int face = 0; face < r.lo; ++face) {
            cab.damage = damage;
            cab.SetFuel(1000000);
            {
                lvltest::RandomScript script;
                script.Range(face, 0, r.lo - 1);
                cab.ThrustRight(true);
            }
            cab.ThrustRight(false);
            const bool misfired = 1000000 - cab.fuel == 2 * 200;
            EXPECT_EQ(misfired, face < damage) << "damage " << damage << ", the die " << face;
        }
    }
    cab.damage = 0;
}

// --- The landing gear ---------------------------------------------------------------------------

// The gear comes out over ten frames of r.lo ms: fully out 9 x r.lo ms after it is let down, not a
// millisecond sooner.
void GameRulesTest::GearFrames(const Rule& r) {
    Taxi& cab = PlayCab();
    Frame();
    ASSERT_FALSE(cab.IsGearDown());
    cab.ToggleLandingGear();
    FrameAfter(unsigned(9 * r.lo - 1));
    EXPECT_FALSE(cab.IsGearDown()) << "out early";
    EXPECT_EQ(cab.gear.GetCurrentImage(), 8);
    FrameAfter(1);
    EXPECT_TRUE(cab.IsGearDown()) << "not out on time";
    EXPECT_EQ(cab.gear.GetCurrentImage(), 9);
}

// The gear hangs r.lo px below the cab's top, wherever the cab goes.
void GameRulesTest::GearHangs(const Rule& r) {
    Taxi& cab = PlayCab();
    for (const auto& at : {KvPoint(200, 150), KvPoint(431, 377)}) {
        PlaceCab(at.x, at.y);
        Frame();
        EXPECT_EQ(cab.gear.WorldX(), cab.WorldX()) << at.x;
        EXPECT_EQ(cab.gear.WorldY(), cab.WorldY() + r.lo) << at.x;
    }
}

// Touching down at r.lo px/s (straight down) wrecks the cab; at the fastest whole speeds below it
// (62 straight down; 22 across and 59 down, 3965) it lands, hard.
void GameRulesTest::CrashTouchDown(const Rule& r) {
    EXPECT_EQ(TouchDownAt(0, r.lo), Wrecked);
    EXPECT_EQ(TouchDownAt(0, r.lo - 1), Hard);
    EXPECT_EQ(TouchDownAt(22, 59), Hard);
}

// A touch-down whose speed squared lies above r.lo shakes the cab: 7 across and 44 down (1985)
// does; 23 across and 38 down (1973, the nearest whole speed below) and straight down at 44 land
// softly.
void GameRulesTest::HardTouchDown(const Rule& r) {
    ASSERT_EQ(7 * 7 + 44 * 44, r.lo + 1);
    EXPECT_EQ(TouchDownAt(7, 44), Hard);
    EXPECT_EQ(TouchDownAt(23, 38), Soft);
    EXPECT_EQ(TouchDownAt(0, 44), Soft);
}

// --- Wind ---------------------------------------------------------------------------------------

// From a windy level's start to its first gust, to the millisecond.
void GameRulesTest::FirstCalm(const Rule& r) {
    Seen calms;
    for (int level = 0; level < 1500; ++level) {
        Windy(r.expert);
        ASSERT_FALSE(Blowing());
        calms.Add(UntilTheWindTurns(r.lo - 1));
        // The gust ends.
        harness->Advance(60000);
        app->UpdateWind();
    }
    ExpectBothEndsAndNothingBeyond(r, calms);
}

// After the first calm, each gust and each calm lasts r.lo to r.hi ms.
void GameRulesTest::WindSpell(const Rule& r) {
    Windy(r.expert);
    harness->Advance(60000);
    app->UpdateWind();
    ASSERT_TRUE(Blowing());
    Seen spells;
    for (int spell = 0; spell < 1500; ++spell) spells.Add(UntilTheWindTurns(r.lo - 1));
    ExpectBothEndsAndNothingBeyond(r, spells);
}

// Gusts at a side thrust of 2000 push with r.lo to r.hi thousandths of px/s a step, either way.
void GameRulesTest::Gust(const Rule& r) {
    Windy(r.expert);
    Seen gusts;
    int leftward = 0;
    for (int turn = 0; turn < 4000; ++turn) {
        harness->Advance(60000);
        app->UpdateWind();
        const int force = WindForce();
        if (force == 0) continue;
        gusts.Add(std::abs(force));
        leftward += force < 0;
    }
    ExpectBothEndsAndNothingBeyond(r, gusts);
    EXPECT_GT(leftward, gusts.count / 4);
    EXPECT_LT(leftward, gusts.count * 3 / 4);
}

// --- Shooting stars -----------------------------------------------------------------------------

// A section of 2 to 5 stars a wave sends r.lo to r.hi.
void GameRulesTest::StarsPerWave(const Rule& r) {
    SHOOTING_STARS* stars = MakeStars(r.expert, kStarWaves);
    Seen counts;
    Waves(*stars, 300, [&](const std::vector<Star*>& shown) { counts.Add(int(shown.size())); });
    ExpectBothEndsAndNothingBeyond(r, counts);
}

// A section's falling speeds of 80 to 140 px/s make stars that fall at r.lo to r.hi.
void GameRulesTest::StarSpeed(const Rule& r) {
    SHOOTING_STARS* stars = MakeStars(r.expert, kStarWaves);
    Seen speeds;
    Waves(*stars, 1000, [&](const std::vector<Star*>& shown) {
        for (Star* star : shown) speeds.Add(star->GetYVelocity());
    });
    ExpectBothEndsAndNothingBeyond(r, speeds);
}

// A star touching land bursts only once its top lies more than its height + r.lo px into the
// world.
void GameRulesTest::StarBurst(const Rule& r) {
    MakeStars(r.expert, "MaxStars=1\nWaveTime=100000\n");
    Star* star = SHOOTING_STARS::Stars().GetHead();
    ASSERT_NE(star, nullptr);
    star->Show();
    star->SetVelocity(0, 0);
    star->SetWorldPos(300, star->Height() + r.lo);
    star->OnCollision("Land", nullptr);
    EXPECT_TRUE(star->IsVisible()) << "burst at the edge";
    star->SetWorldPos(300, star->Height() + r.lo + 1);
    star->OnCollision("Land", nullptr);
    EXPECT_FALSE(star->IsVisible()) << "whole a pixel past the edge";
    // The debris goes before the next case.
    harness->Advance(4000);
    Frame(2);
}

using T = GameRulesTest;
const Rule kRules[] = {
    {"ShieldBreaksAt550", 550, 550, false, &T::Shield},
    {"CannonFirstShotAfter3000ms", 3000, 3000, false, &T::CannonFirstShot},
    {"CannonPause2000To4000ms", 2000, 4000, false, &T::CannonPause},
    {"CannonPauseExpert1000To2000ms", 1000, 2000, true, &T::CannonPause},
    {"CannonFireball100To150", 100, 150, false, &T::CannonFireball},
    {"CannonFireballExpert115To170", 115, 170, true, &T::CannonFireball},
    {"CannonFanMinus20To20Degrees", -20, 20, false, &T::CannonFan},
    {"CannonTurn500ms", 500, 500, false, &T::CannonTurn},
    {"JetBurns200AThrust", 200, 200, false, &T::JetBurn},
    {"JetMisfiresDamageInSix", 6, 6, false, &T::Misfire},
    {"GearFrame33ms", 33, 33, false, &T::GearFrames},
    {"GearHangs18pxBelowTheCabsTop", 18, 18, false, &T::GearHangs},
    {"TouchDownWrecksAt63", 63, 63, false, &T::CrashTouchDown},
    {"TouchDownHardAbove1984", 1984, 1984, false, &T::HardTouchDown},
    {"WindFirstCalm5000To7000ms", 5000, 7000, false, &T::FirstCalm},
    {"WindSpell3000To5000ms", 3000, 5000, false, &T::WindSpell},
    {"WindSpellExpert2000To2500ms", 2000, 2500, true, &T::WindSpell},
    {"WindGust1000To1500AtThrust2000", 1000, 1500, false, &T::Gust},
    {"StarsPerWave2To5", 2, 5, false, &T::StarsPerWave},
    {"StarsPerWaveExpert4To10", 4, 10, true, &T::StarsPerWave},
    {"StarFall60To105", 60, 105, false, &T::StarSpeed},
    {"StarFallExpert120To210", 120, 210, true, &T::StarSpeed},
    {"StarBurstsPastHeightPlus50px", 50, 50, false, &T::StarBurst},
};

TEST_P(GameRulesTest, Holds) {
    (this->*GetParam().check)(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rules, GameRulesTest, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace hazardtest
