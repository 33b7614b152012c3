// The landing gear: extending, jamming, touching down softly or hard, refusing, retracting, the
// panel's indicator, moving pads and the guards.

#include "taxi_fixture.h"

#include "common/game_rules.h"
#include "passengers/man.h"
#include "pixkit/kv_z_rotation.h"

#include <cstdint>
#include <memory>
#include <vector>

using cabtest::CabTest;
using lvltest::RandomScript;

namespace {

// A touch-down's whole velocity, moving down (vy above 0), and the square of its speed.
struct TouchDownVelocity {
    int vx, vy;
};
// Both products are taken in int64_t, so the sum of two int squares cannot overflow int; {3, 4}
// gives 25.
constexpr int64_t Square(TouchDownVelocity v) {
    return int64_t(v.vx) * v.vx + int64_t(v.vy) * v.vy;
}
// Counts r up while (r + 1) squared still fits, giving the whole square root rounded down: 24
// gives 4, 25 gives 5, and 0 or any negative n gives 0.
constexpr int WholeRoot(int64_t n) {
    int r = 0;
    while (int64_t(r + 1) * (r + 1) <= n) ++r;
    return r;
}
// The whole velocities nearest a limit on the square of the speed (few squares fall on a limit
// itself): the one whose square is the largest at or below it, and the one whose square is the
// smallest at or above it; of equals, the steepest.
constexpr TouchDownVelocity LargestAtOrBelow(int64_t limit) {
    // Its square of 0 is beaten or equalled by the first candidate; a limit below 1 runs no loop
    // and leaves {0, 0}.
    TouchDownVelocity best{0, 0};
    // vy starts at 1, so every candidate moves down, and the loop stops once vy alone passes the
    // limit.
    for (int vy = 1; int64_t(vy) * vy <= limit; ++vy) {
        // For this vy, the widest vx still at or below the limit is the rounded-down root of what
        // vy leaves over.
        const TouchDownVelocity v{WholeRoot(limit - int64_t(vy) * vy), vy};
        // With >=, a later, steeper vy takes over an equal square. For limit 25, vy 1 to 5 give
        // {4,1} 17, {4,2} 20, {4,3} 25, {3,4} 25 and {0,5} 25, and {0,5} is kept.
        if (Square(v) >= Square(best)) best = v;
    }
    return best;
}
constexpr TouchDownVelocity SmallestAtOrAbove(int64_t limit) {
    // The starting pick goes straight down one whole speed past the rounded-down root, whose
    // square is always above the limit, so there is a candidate even when the loop finds nothing
    // smaller.
    TouchDownVelocity best{0, WholeRoot(limit) + 1};
    for (int vy = 1; int64_t(vy) * vy <= limit; ++vy) {
        const int64_t rest = limit - int64_t(vy) * vy;
        const int root = WholeRoot(rest);
        // vx is the root of what vy leaves over, rounded up unless that rest is a perfect square,
        // so every candidate lies at or above the limit.
        const TouchDownVelocity v{int64_t(root) * root == rest ? root : root + 1, vy};
        // With <=, a later vy takes over an equal square. For limit 26 the pick starts at {0, 6}
        // (36); vy 1 gives {5, 1} (26), vy 2 to 4 give 29, 34 and 32, and vy 5 gives {1, 5} (26),
        // which is kept.
        if (Square(v) <= Square(best)) best = v;
    }
    return best;
}
// Softly up to kHardTouchDown2, hard above it, wrecked from kCrashTouchDown2.
constexpr TouchDownVelocity kSoftest = LargestAtOrBelow(game_rules::kHardTouchDown2);
// Soft landings reach the hard limit itself, so the gentlest hard one is searched from one past
// it; wrecking begins at the crash limit, so the hardest survivable one is searched from one below
// it.
constexpr TouchDownVelocity kGentlestHard = SmallestAtOrAbove(game_rules::kHardTouchDown2 + 1);
constexpr TouchDownVelocity kHardest = LargestAtOrBelow(game_rules::kCrashTouchDown2 - 1);
constexpr TouchDownVelocity kGentlestCrash = SmallestAtOrAbove(game_rules::kCrashTouchDown2);
// Checked at compile time, so the build fails if a search ever lands on the wrong side of either
// limit.
static_assert(Square(kSoftest) <= game_rules::kHardTouchDown2 &&
              Square(kGentlestHard) > game_rules::kHardTouchDown2 &&
              Square(kHardest) < game_rules::kCrashTouchDown2 &&
              Square(kGentlestCrash) >= game_rules::kCrashTouchDown2);

// Each test gets the cab of CabTest with the gear indicator off and a pointer to the cab's own
// gear.
class GearTest : public CabTest {
protected:
    void SetUp() override {
        CabTest::SetUp();
        gear = &cab->gear;
        // The indicator starts off so a test can see the first toggle turn it on.
        app->SetGearIndicator(false);
    }
    // In play, the gear fully out and still, nothing pending, the cab not shaking.
    void Extended() {
        // Each reset here undoes a guard that TheGearIgnoresContactsWhenItMustNotLand shows blocks
        // contacts: a state other than play, a landing done or pending, a retraction, shaking.
        app->ChangeState(PLAYING);
        app->m_landed = false;
        app->m_landingPending = false;
        // The animation is stopped before frame 9 is set so nothing moves the gear away from its
        // fully-out frame.
        gear->StopAnimation();
        gear->retracting = false;
        gear->SetCurrentImage(9);
        cab->m_shaking = 0;
        // Damage is cleared because it feeds the expert jam roll and the touch-down cases expect
        // it to stay 0.
        cab->damage = 0;
        cab->SetVelocity(0, 0);
        // Sound counts restart so each loop case sees only the plays it caused.
        ClearPlays();
    }
    // Frames the gear shows until its animation ends.
    std::vector<int> PlayOut() {
        // The starting frame is kept so a full extension reads 0 to 9.
        std::vector<int> frames{gear->GetCurrentImage()};
        // The cap of 100 steps ends the loop even if the animation never stops.
        for (int i = 0; i < 100 && gear->IsAnimating(); ++i) {
            Step();
            // Only changes are recorded, so a frame held over several steps counts once.
            if (frames.back() != gear->GetCurrentImage()) frames.push_back(gear->GetCurrentImage());
        }
        return frames;
    }
    void Touch(const char* type, const KvOverlay::ISECT_INFO& info) { gear->OnCollision(type, &info); }
    // Counts entries into CRASHED; tests compare it before and after a contact.
    int Crashes() const { return app->Entered(CRASHED); }

    Taxi::LandingGear* gear = nullptr;
};

// A moving pad for the gear to touch.
class Pad : public KvSprite {
public:
    // Handed to OnSpriteCollision; its type matches the one the moving-pad tests pass to Touch.
    Pad() : KvSprite(1, true, true) { SetType("MovingPad"); }
};

} // namespace

TEST_F(GearTest, OutDownAndIn) {
    ASSERT_TRUE(gear->IsRetracted());
    cab->ToggleLandingGear();
    EXPECT_TRUE(app->GearIndicator());
    // Letting the gear down lights the indicator and plays one sound at once.
    EXPECT_EQ(Plays("Gear Out.ogg"), 1);
    Step();
    cab->ToggleLandingGear(); // while it moves: nothing
    // Still one gear sound: the second toggle started nothing.
    EXPECT_EQ(Plays("Gear"), 1);
    // Ten frames, 0 to 9, one at a time.
    EXPECT_EQ(PlayOut(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(gear->IsExtended());
    EXPECT_TRUE(cab->IsGearDown());

    // 40 px/s straight down lands softly, as in the first touch-down case.
    cab->SetVelocity(0, 40);
    Touch("Pad", Record(0, 0, 3, 4));
    EXPECT_TRUE(app->m_landingPending);
    EXPECT_EQ(Plays("Landing Thud.ogg"), 1);
    // A Land contact would retract a fully-out gear, as WhatTheGearRefuses shows.
    Touch("Land", Record(0, 0, 3, 4));
    EXPECT_FALSE(gear->retracting) << "nothing while the touch-down is pending";

    // Clearing the pending landing by hand lets the toggle retract.
    app->m_landingPending = false;
    cab->ToggleLandingGear();
    EXPECT_TRUE(gear->retracting);
    EXPECT_EQ(Plays("Gear In"), 1);
    Step();
    Touch("Land", Record(0, 0, 3, 4));
    EXPECT_EQ(Plays("Gear In"), 1) << "nothing while retracting";
    const std::vector<int> frames = PlayOut();
    EXPECT_EQ(frames.back(), 0);
    EXPECT_TRUE(gear->IsRetracted());
    EXPECT_FALSE(gear->retracting);
    EXPECT_FALSE(app->GearIndicator()) << "off at the last step of the retraction";
}

TEST_F(GearTest, ACrashWhileTheGearComesOutStopsItsContacts) {
    cab->ToggleLandingGear();
    Step();
    // The crash comes a step into the extension, while the gear still animates.
    app->ChangeState(CRASHED);
    // Land, a deadly substance and a moving pad all reach the gear after the crash; none retracts
    // it or crashes the cab again, the single crash being the state change itself.
    Touch("Land", Record(0, 0, 3, 4));
    Touch("DeadlySubstance", Record(0, 0, 3, 4));
    Pad pad;
    gear->OnSpriteCollision(&pad);
    EXPECT_FALSE(gear->retracting);
    EXPECT_EQ(Crashes(), 1);
    // The extension runs on to the fully-out frame despite the crash.
    PlayOut();
    EXPECT_TRUE(gear->IsExtended());
}

TEST_F(GearTest, TouchDownsBySpeedAndDepth) {
    struct Case {
        int vx, vy;
        // bl of 10 explodes even at 10 px/s, where 3 lands, so the record's depth decides as well
        // as the speed.
        int bl;
        enum { Soft, Hard, Explodes } outcome;
    };
    const Case cases[] = {
        {0, 40, 3, Case::Soft},
        // Straight down, the fastest whole speed that lands softly.
        {0, WholeRoot(game_rules::kHardTouchDown2), 3, Case::Soft},
        // Either side of each limit.
        {kSoftest.vx, kSoftest.vy, 3, Case::Soft},
        {kGentlestHard.vx, kGentlestHard.vy, 3, Case::Hard},
        {kHardest.vx, kHardest.vy, 3, Case::Hard},
        {kGentlestCrash.vx, kGentlestCrash.vy, 3, Case::Explodes},
        {0, 10, 10, Case::Explodes},
        {-40, 0, 3, Case::Soft},
    };
    // A passenger aboard shows whether a touch-down upsets it; the app's pointer is cleared after
    // the loop, before the passenger is destroyed.
    MANDEF def;
    auto man = std::make_unique<MAN>(def);
    man->aboard = true;
    app->m_passenger = man.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy << " bl " << c.bl);
        Extended();
        // Set happy before each case, since a hard landing leaves it unhappy.
        man->happy = true;
        const int crashes = Crashes();
        RandomScript script;
        script.Prob(0.5); // the hard landing's damage roll: none
        cab->SetVelocity(c.vx, c.vy);
        Touch("Pad", Record(0, 0, c.bl, 4));
        EXPECT_EQ(Crashes() - crashes, c.outcome == Case::Explodes ? 1 : 0);
        if (c.outcome == Case::Explodes) continue;
        EXPECT_TRUE(app->m_landingPending);
        const bool hard = c.outcome == Case::Hard;
        // A hard landing sets shaking to 1 and a soft one leaves it 0.
        EXPECT_EQ(cab->m_shaking, hard ? 1 : 0);
        EXPECT_EQ(man->happy, !hard);
        EXPECT_EQ(Plays("Landing Thud Hard"), hard ? 1 : 0);
        EXPECT_EQ(Plays("Landing Thud.ogg"), hard ? 0 : 1);
        // The roll of 0.5 lies above the one-in-four chance checked next, so no case adds damage.
        EXPECT_EQ(cab->damage, 0);
    }
    app->m_passenger = nullptr;
}

TEST_F(GearTest, AHardLandingDamagesOneTimeInFour) {
    // 0.2 and 0.3 sit either side of 0.25: only the lower roll adds a point of damage.
    for (double p : {0.2, 0.3}) {
        SCOPED_TRACE(p);
        Extended();
        RandomScript script;
        script.Prob(p);
        // Called directly, with no contact, so only the shake and the roll are tested.
        cab->HardLandingShake();
        EXPECT_EQ(cab->m_shaking, 1);
        EXPECT_EQ(cab->damage, p < 0.25 ? 1 : 0);
    }
}

TEST_F(GearTest, WhatTheGearRefuses) {
    struct Case {
        const char* type;
        int vx, vy;
        int tl, bl, br;
        int frame;
        enum { Nothing, Explodes, Retracts } outcome;
    };
    // Rising at 10 does nothing and at 70 wrecks; a Land contact, in either case, retracts, and so
    // does a pad met with tl set, with br at 0, or by a gear only at frame 5; a deadly substance
    // wrecks even a retracted gear; a Trigger retracts.
    const Case cases[] = {
        {"Pad", 0, -10, 0, 3, 4, 9, Case::Nothing},     {"Pad", 0, -70, 0, 3, 4, 9, Case::Explodes},
        {"Land", 0, 20, 0, 3, 4, 9, Case::Retracts},    {"LAND", 0, 20, 0, 3, 4, 9, Case::Retracts},
        {"Pad", 0, 20, 1, 3, 4, 9, Case::Retracts},     {"Pad", 0, 20, 0, 3, 0, 9, Case::Retracts},
        {"Pad", 0, 20, 0, 3, 4, 5, Case::Retracts},     {"DeadlySubstance", 0, 0, 0, 3, 4, 0, Case::Explodes},
        {"Trigger", 0, 20, 0, 3, 4, 0, Case::Retracts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.vx << "," << c.vy << " tl " << c.tl << " bl "
                                        << c.bl << " br " << c.br << " frame " << c.frame);
        Extended();
        // Set after Extended so the case's own frame holds.
        gear->SetCurrentImage(c.frame);
        const int crashes = Crashes();
        cab->SetVelocity(c.vx, c.vy);
        Touch(c.type, Record(c.tl, 0, c.bl, c.br));
        EXPECT_EQ(Crashes() - crashes, c.outcome == Case::Explodes ? 1 : 0);
        EXPECT_EQ(gear->retracting, c.outcome == Case::Retracts);
        // No refused contact leaves a landing pending.
        EXPECT_FALSE(app->m_landingPending);
    }
}

TEST_F(GearTest, TheGearIgnoresContactsWhenItMustNotLand) {
    enum Guard { Crashed, Impounded, Landed, Pending, Retracting, Shaking, BonusType };
    // Each guard is set alone on an otherwise extended, playing gear.
    for (Guard g : {Crashed, Impounded, Landed, Pending, Retracting, Shaking, BonusType}) {
        SCOPED_TRACE(g);
        Extended();
        const char* type = "Pad";
        switch (g) {
        case Crashed:
            app->ChangeState(CRASHED);
            break;
        case Impounded:
            app->ChangeState(IMPOUNDED);
            break;
        case Landed:
            app->m_landed = true;
            break;
        case Pending:
            app->m_landingPending = true;
            break;
        case Retracting:
            gear->retracting = true;
            break;
        case Shaking:
            cab->m_shaking = 1;
            break;
        case BonusType:
            type = "Bonus";
            break;
        }
        const int crashes = Crashes();
        // Three contacts follow: one that would land, one that would retract, and a deadly one at
        // 200 px/s.
        cab->SetVelocity(0, 30);
        Touch(type, Record(0, 0, 3, 4)); // a landing otherwise
        cab->SetVelocity(0, 0);
        Touch(type, Record(1, 0, 3, 4)); // a retraction otherwise
        cab->SetVelocity(0, 200);
        Touch("DeadlySubstance", Record(0, 0, 3, 4));
        // Pending stays true only where the case set it by hand; no contact starts a landing.
        EXPECT_EQ(app->m_landingPending, g == Pending);
        EXPECT_EQ(Plays("Gear In") + Plays("Thud"), 0);
        // The crash count is required to hold only for the guards on the cab and app; the Bonus
        // case changes just the pad contacts' type.
        if (g != BonusType) {
            EXPECT_EQ(Crashes(), crashes);
        }
    }
}

TEST_F(GearTest, InExpertADamagedGearMayJamHalfOut) {
    struct Case {
        int mode, damage;
        double roll; // negative: no roll is drawn
        bool jams;
    };
    // At damage 2 the jam threshold lies between 0.09 and 0.1000001; damage 4 jams at 0.19; the
    // plain mode and zero damage draw no roll; negative damage draws one but does not jam even on
    // 0.0.
    const Case cases[] = {{1, 2, 0.09, true}, {1, 2, 0.1000001, false}, {1, 4, 0.19, true},
                          {0, 2, -1, false},  {1, 0, -1, false},        {1, -2, 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " damage " << c.damage << " roll " << c.roll);
        Extended();
        gear->SetCurrentImage(0);
        app->m_gameMode = c.mode;
        cab->damage = c.damage;
        RandomScript script;
        if (c.roll >= 0) script.Prob(c.roll);
        script.Prob(0.0); // a spare: a jam if it were drawn
        // Exactly one draw where a roll is given and none otherwise, so the spare is never
        // reached.
        const size_t before = script.Left();
        cab->ToggleLandingGear();
        EXPECT_EQ(before - script.Left(), c.roll >= 0 ? 1u : 0u);
        const std::vector<int> frames = PlayOut();
        // A jam stops the gear on frame 4 and plays the broken sound.
        EXPECT_EQ(frames.back(), c.jams ? 4 : 9);
        EXPECT_EQ(gear->IsExtended(), !c.jams);
        EXPECT_EQ(Plays("Gear Out Broken"), c.jams ? 1 : 0);
    }
    app->m_gameMode = 0;
    // A jammed gear goes in from where it stuck.
    gear->StopAnimation();
    gear->retracting = false;
    // Set by hand to the frame a jam leaves.
    gear->SetCurrentImage(4);
    gear->Retract();
    EXPECT_EQ(PlayOut(), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(GearTest, TheIndicatorGoesOutOnlyAtTheLastStepIn) {
    struct Case {
        int from, to;
        bool off;
    };
    // Only 1 to 0 and its left-hand twin 11 to 10 put it out; a jump of two, or no move at 1 or 0,
    // leaves it lit.
    const Case cases[] = {{1, 0, true}, {11, 10, true}, {2, 0, false}, {1, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        app->SetGearIndicator(true);
        // Set to 5 before every case so no case depends on the one before it.
        TaxiLandingGear::LastFrameHandedIn() = 5;
        gear->SetCurrentImage(c.from);
        // Two calls make a single step from one frame to the next.
        gear->SetCurrentImage(c.to);
        EXPECT_EQ(app->GearIndicator(), !c.off);
    }
}

TEST_F(GearTest, MovingPadsLandTheGearUnlessItComesUpThroughThem) {
    struct Case {
        bool extending;
        int cabVy, padVy;
        int tl;
        enum { Nothing, Soft, Explodes } outcome;
    };
    // A gear still coming out ignores a pad it rises through, but a fully-out gear, or one with tl
    // set, wrecks; a pad rising faster than the cab lands softly whether the gear is out or coming
    // out; 20 px/s down lands softly.
    const Case cases[] = {
        {true, -70, 0, 0, Case::Nothing},  {false, -70, 0, 0, Case::Explodes},
        {true, -70, 0, 1, Case::Explodes}, {true, 20, 0, 0, Case::Soft},
        {false, -20, -30, 0, Case::Soft},  {true, -20, -30, 0, Case::Soft},
    };
    Pad pad;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.extending ? "extending" : "out") << " cab " << c.cabVy
                                        << " pad " << c.padVy << " tl " << c.tl);
        Extended();
        if (c.extending) {
            gear->SetCurrentImage(0);
            cab->ToggleLandingGear();
            Step();
            ASSERT_TRUE(gear->IsAnimating());
        }
        const int crashes = Crashes();
        pad.SetVelocity(0, c.padVy);
        cab->SetVelocity(0, c.cabVy);
        // Touch only keeps the contact record; OnSpriteCollision then uses it with the pad's
        // velocity.
        Touch("MovingPad", Record(c.tl, 0, 3, 4));
        EXPECT_FALSE(app->m_landingPending) << "the first call only keeps the record";
        gear->OnSpriteCollision(&pad);
        EXPECT_EQ(Crashes() - crashes, c.outcome == Case::Explodes ? 1 : 0);
        EXPECT_EQ(app->m_landingPending, c.outcome == Case::Soft);
    }
    // A landing done, one pending, or a retraction each keep even a 200 px/s meeting with a still
    // pad from wrecking the cab.
    for (int guard = 0; guard < 3; ++guard) {
        SCOPED_TRACE(guard);
        Extended();
        app->m_landed = guard == 0;
        app->m_landingPending = guard == 1;
        gear->retracting = guard == 2;
        cab->SetVelocity(0, 200);
        pad.SetVelocity(0, 0);
        const int crashes = Crashes();
        gear->OnSpriteCollision(&pad);
        EXPECT_EQ(Crashes(), crashes);
    }
}

TEST_F(GearTest, TheGearTurnsWithTheCab) {
    cab->TurnLeft();
    Step(2);
    // Two steps into a left turn the cab is still turning.
    ASSERT_TRUE(cab->turning);
    const KvZRotation& r = *cab->rotation;
    // The gear's screen position follows the cab's rotation box, 7 px above its top.
    EXPECT_EQ(r.left, gear->ScreenX());
    EXPECT_EQ(r.top, gear->ScreenY() + 7);
    // Facing left, the gear shows its left-hand set.
    for (int i = 0; i < 100 && cab->IsAnimating(); ++i) Step();
    gear->SetCurrentImage(9);
    // Asking for frame 9 shows frame 19, the same picture in the left-hand set ten frames on.
    EXPECT_EQ(gear->GetCurrentImage(), 19);
    EXPECT_TRUE(gear->IsExtended());
}
