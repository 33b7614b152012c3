// What the cab makes of its contacts: the impact test, bounces and bump immunity, damage and
// repairs, the explosion with its wreck, the proximity detectors and the bonuses.

#include "taxi_fixture.h"

#include "animation/kv_animation_sequence.h"
#include "passengers/man.h"
#include "animation/sparkle.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using cabtest::CabTest;
using lvltest::RandomScript;

namespace {

// A sprite that keeps what the kernel (or the cab) tells it.
class Recorder : public KvSprite {
public:
    // Records each contact as it is delivered.
    Recorder() : KvSprite(1, true, true) {}
    // Stores the type and a copy of the record. A call with no record stores one filled with -1,
    // so it can be told apart from a zeroed record.
    void OnCollision(CString type, const ISECT_INFO* info) override {
        types.push_back(type.c_str());
        records.push_back(info ? *info : ISECT_INFO{-1, -1, -1, -1, -1, -1, -1});
    }
    std::vector<std::string> types;
    std::vector<ISECT_INFO> records;
};

class CollisionTest : public CabTest {
protected:
    // Back in play, intact, not immune, standing at (300, 200), no sparkle shown.
    void Reset() {
        // Every case starts in PLAYING.
        app->ChangeState(PLAYING);
        cab->damage = 0;
        cab->bumpImmunity.flag = false;
        cab->SetWorldPos(300, 200);
        cab->SetVelocity(0, 0);
        // Hiding the whole pool makes ShownSparkles count only the sparkles the next contact
        // shows.
        for (int i = 0; i < SPARKLE::PoolSize; ++i) SPARKLE::Pool()[i].Hide();
        // Clears the sound counts, so Plays counts only this case's sounds.
        ClearPlays();
    }
    // A contact with a still obstacle ("Land").
    void Hit(const KvOverlay::ISECT_INFO& info) { cab->OnCollision("Land", &info); }
    // Counts every entry into CRASHED so far, which is why the cases compare differences.
    int Crashes() const { return app->Entered(CRASHED); }

    // A sprite of the given type drawn from the debris strip (12 frames), shown.
    std::unique_ptr<KvSprite> Item(const char* type, int frame) {
        // The sprite takes the debris strip's images and is owned by the caller. Its frame picks
        // the bonus kind in the balloon tests, and Show makes it live for the cab.
        auto s = std::make_unique<KvSprite>(1, true, true);
        SMART_POINTER<KvTiledOverlay> group = app->TileGroup(KvString("Debris"));
        s->InitCopy(*group, false, false);
        s->SetType(type);
        s->SetCurrentImage(frame);
        s->Show();
        return s;
    }
};

} // namespace

TEST_F(CollisionTest, OnlyAnImpactOfTwentyCounts) {
    cab->SetVelocity(0, 30);
    // Falling at 30, the first record gives no bump and keeps the speed. The second differs by one
    // in its last overlap and does count: one damage, and the speed reverses to -30.
    Hit(Record(0, 0, 10, 9));
    EXPECT_EQ(cab->damage, 0);
    EXPECT_EQ(cab->GetYVelocity(), 30);
    Hit(Record(0, 0, 10, 10));
    EXPECT_EQ(cab->damage, 1);
    EXPECT_EQ(cab->GetYVelocity(), -30);
}

// The bump size comes from the squared relative speed. 49² = 2401 is under 2500: a small bump, +1
// damage, 3 sparkles. 50² = 2500 gives a big bump, +2 damage, 10 sparkles, and 99² + 14² = 9997 is
// still big. 100² = 10000 explodes the cab. At damage 4 even speed 10 explodes it. Damage 3 at
// rest only reaches 4. (-30, 40) gives 2500, which takes damage -2 to 0.
TEST_F(CollisionTest, BumpsByRelativeSpeed) {
    struct Case {
        int vx, vy, damage; // damage before
        int damageAfter, sparkles;
        const char* sound;
        bool explodes;
    };
    // 9997 is the largest sum of two squares below 10000.
    const Case cases[] = {
        {0, 49, 0, 1, 3, "Cab Bump 0", false},     {0, 50, 0, 2, 10, "Cab Bump 1", false},
        {99, 14, 0, 2, 10, "Cab Bump 1", false},   {100, 0, 0, 0, 0, nullptr, true},
        {10, 0, 4, 4, 0, nullptr, true},           {0, 0, 3, 4, 3, "Cab Bump 0", false},
        {-30, 40, -2, 0, 10, "Cab Bump 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy << " damage " << c.damage);
        Reset();
        const int crashes = Crashes();
        cab->damage = c.damage;
        cab->SetVelocity(c.vx, c.vy);
        Hit(Record(0, 0, 20, 20));
        // A crash is seen as one more entry into CRASHED. The other checks do not apply after it.
        EXPECT_EQ(Crashes() - crashes, c.explodes ? 1 : 0);
        if (c.explodes) continue;
        EXPECT_EQ(cab->damage, c.damageAfter);
        EXPECT_EQ(ShownSparkles(), c.sparkles);
        EXPECT_EQ(Plays(c.sound), 1);
        // Every bump that does not explode starts the immunity.
        EXPECT_TRUE(cab->bumpImmunity.flag);
    }
}

// A "Customer" contact does no harm to a cab that has landed. The same contact at speed 30 in
// flight is a small bump.
TEST_F(CollisionTest, APassengerBoardingTheLandedCabIsNoBump) {
    for (bool landed : {true, false}) {
        SCOPED_TRACE(landed ? "landed" : "flying");
        Reset();
        app->m_landed = landed;
        cab->SetVelocity(0, 30);
        const KvOverlay::ISECT_INFO info = Record(0, 0, 20, 20);
        cab->OnCollision("Customer", &info);
        EXPECT_EQ(cab->damage, landed ? 0 : 1);
    }
    // The application outlives the test, so the landed flag is put back.
    app->m_landed = false;
}

// The result is the obstacle's velocity plus the bounced relative velocity. With the obstacle at
// (0, -20) and the cab at (0, 20), the relative 40 down flips to 40 up, giving -20 - 40 = -60. An
// overlap only at the bottom right sends the cab diagonally up-left. 40 / √2 ≈ 28.3 is truncated
// to 28 on each axis.
TEST_F(CollisionTest, BouncesAwayFromTheOverlapKeepingTheRelativeSpeed) {
    struct Case {
        int tl, tr, bl, br;
        int obstacleX, obstacleY;
        int vx, vy; // after
    };
    const Case cases[] = {
        {0, 0, 10, 10, 0, 0, 0, -40},  {10, 10, 0, 0, 0, 0, 0, 40}, {10, 0, 10, 0, 0, 0, 40, 0},
        {0, 10, 0, 10, 0, 0, -40, 0},  {5, 5, 5, 5, 30, 0, 70, 0},  {0, 0, 10, 10, 0, -20, 0, -60},
        {0, 0, 0, 30, 0, 0, -28, -28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tl << c.tr << c.bl << c.br);
        Reset();
        // 40 relative to the obstacle, downwards.
        cab->SetVelocity(c.obstacleX, c.obstacleY + 40);
        const KvOverlay::ISECT_INFO info = Record(c.tl, c.tr, c.bl, c.br);
        const KvPoint obstacle(c.obstacleX, c.obstacleY);
        // Called directly with the obstacle's velocity, so no kernel contact is involved.
        cab->TestImpact(&info, &obstacle);
        EXPECT_EQ(cab->GetXVelocity(), c.vx);
        EXPECT_EQ(cab->GetYVelocity(), c.vy);
    }
}

// The cab falls at 20 and the lift rises at 30, so the relative speed is 50: a big bump of 2. The
// bounce is the lift's -30 minus 50, which gives -80.
TEST_F(CollisionTest, AMovingObstacleIsJudgedByTheRecordItsFirstCallKept) {
    auto lift = Item("MovingLand", 0);
    lift->SetVelocity(0, -30);
    cab->SetVelocity(0, 20);
    const KvOverlay::ISECT_INFO info = Record(0, 0, 12, 12);
    cab->OnCollision("MovingLand", &info);
    EXPECT_EQ(cab->damage, 0) << "the first call only keeps the record";
    cab->OnSpriteCollision(lift.get());
    EXPECT_EQ(cab->damage, 2) << "relative speed 50";
    EXPECT_EQ(cab->GetYVelocity(), -80);
}

// A second hit 60 ms later is ignored. At 100 ms and at 120 ms it counts, so the immunity ends at
// 100. While the clocks are paused, advancing 300 ms does not end it.
TEST_F(CollisionTest, BumpImmunityLastsTheFirstHundredMilliseconds) {
    struct Case {
        unsigned after;
        bool paused;
        int damage;
    };
    const Case cases[] = {{60, false, 1}, {120, false, 2}, {300, true, 1}, {100, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.after << (c.paused ? " paused" : ""));
        Reset();
        cab->SetVelocity(0, 10);
        Hit(Record(0, 0, 10, 10));
        ASSERT_EQ(cab->damage, 1);
        // A paused clock ignores Advance, and it has to be resumed before the checks so the pause
        // does not leak into later cases.
        if (c.paused) KvTickCount::PauseAll();
        Advance(c.after);
        cab->SetVelocity(0, 10);
        Hit(Record(0, 0, 10, 10));
        if (c.paused) KvTickCount::ResumeAll();
        EXPECT_EQ(cab->damage, c.damage);
    }
}

// Damage is capped at 4. Each increment shows the wrenches at frame 4 minus the damage (3, 2, 1,
// 0). From damage 3 on, the cab takes the damaged colour.
TEST_F(CollisionTest, DamageShowsOnTheWrenchesAndTheDamagedPictureAtThree) {
    const std::vector<int> shown = {3, 2, 1, 0};
    for (int step = 0; step < 5; ++step) {
        // Hidden before each call, so visibility shows whether this call showed the display.
        app->m_wrenches.Hide();
        cab->AddDamage();
        const int d = std::min(step + 1, 4);
        EXPECT_EQ(cab->damage, d);
        // Every increment shows the display; at 4 nothing more happens.
        EXPECT_EQ(app->m_wrenches.IsVisible(), step < 4);
        if (step < 4) {
            EXPECT_EQ(app->m_wrenches.GetCurrentImage(), shown[size_t(step)]);
        }
        EXPECT_EQ(ColourOf(*cab), d >= 3 ? DamagedColour : CabColour);
    }
}

// Damage clears `happy` only while the passenger is aboard.
TEST_F(CollisionTest, DamageSpoilsTheRidersTip) {
    MANDEF def;
    auto man = std::make_unique<MAN>(def);
    app->m_passenger = man.get();
    cab->AddDamage();
    EXPECT_TRUE(man->happy) << "only a rider";
    man->aboard = true;
    cab->AddDamage();
    EXPECT_FALSE(man->happy);
    // The pointer is cleared before the unique_ptr destroys the passenger.
    app->m_passenger = nullptr;
}

// A wrench repairs positive damage to 0. At 0 or below it stores one spare repair, down to -2: for
// example, 0 gives -1 and -1 gives -2. The frame shown is 4 minus the result, so -2 shows frame 6
// of the 7.
TEST_F(CollisionTest, TheWrenchRepairsOrStoresSpareRepairs) {
    struct Case {
        int before, after;
    };
    const Case cases[] = {{-2, -2}, {-1, -2}, {0, -1}, {2, 0}, {3, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Reset();
        // AddDamage produces the shown display and colour for positive damage. The assignment then
        // sets the exact value, including negative values the loop never reaches.
        for (int d = 0; d < c.before; ++d) cab->AddDamage();
        cab->damage = c.before;
        auto wrench = Item("Bonus", 2);
        cab->OnSpriteCollision(wrench.get());
        EXPECT_EQ(cab->damage, c.after);
        EXPECT_EQ(app->m_wrenches.GetCurrentImage(), 4 - c.after);
        EXPECT_TRUE(app->m_wrenches.IsVisible());
        EXPECT_EQ(ColourOf(*cab), CabColour);
        EXPECT_EQ(Plays("Bonus Wrench"), 1);
    }
}

// Each balloon kind must change exactly one thing. Kind 0 takes the fuel from 100000 to 433333,
// and kind 1 adds 1000 points. Kind 2 repairs the damage, and kind 3 doubles the divisor. Kind 4
// adds a life with no bonus sound, and kind 5 launches 3 balloons. Kind 7 only shows the text and
// the stars.
TEST_F(CollisionTest, BalloonBonusesByKind) {
    struct Case {
        int kind;
        int fuel, score, lives, divisor, launches, textFrame;
        const char* sound;
    };
    // From fuel 100000, damage 1, score 0, divisor 1.
    const Case cases[] = {
        {0, 433333, 0, 0, 1, 0, 0, "Bonus Fuel."},  {1, 100000, 1000, 0, 1, 0, 1, "Bonus Coin"},
        {2, 100000, 0, 0, 1, 0, 2, "Bonus Wrench"}, {3, 100000, 0, 0, 2, 0, 3, "Bonus Fuel Rate"},
        {4, 100000, 0, 1, 1, 0, 0, nullptr},        {5, 100000, 0, 0, 1, 3, 0, "Bonus More Bonuses"},
        {7, 100000, 0, 0, 1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Reset();
        cab->damage = 1;
        cab->fuel = 100000;
        cab->fuelRateDivisor = 1;
        app->m_score = 0;
        app->m_lives = 3;
        app->m_balloonsLaunched = 0;
        // Hidden first, so the star check below proves this pickup showed them all.
        for (MoveSmoothThenHideSprite& star : app->m_bonusStars) star.Hide();
        auto balloon = Item("Bonus", c.kind);
        cab->OnSpriteCollision(balloon.get());
        EXPECT_FALSE(balloon->IsVisible()) << "taken at once";
        EXPECT_EQ(cab->fuel, c.fuel);
        EXPECT_EQ(app->m_score, c.score);
        EXPECT_EQ(app->m_lives, 3 + c.lives);
        EXPECT_EQ(cab->fuelRateDivisor, c.divisor);
        EXPECT_EQ(app->m_balloonsLaunched, c.launches);
        EXPECT_EQ(cab->damage, c.kind == 2 ? 0 : 1);
        EXPECT_TRUE(app->m_bonusText.IsVisible());
        EXPECT_EQ(app->m_bonusText.GetCurrentImage(), c.textFrame);
        for (MoveSmoothThenHideSprite& star : app->m_bonusStars) EXPECT_TRUE(star.IsVisible());
        // Counting by the shared beginning "Bonus " checks that no second bonus sound played.
        const int bonusSounds = Plays("Bonus ");
        EXPECT_EQ(bonusSounds, c.sound ? 1 : 0);
        if (c.sound) {
            EXPECT_EQ(Plays(c.sound), 1);
        }
    }
}

// After the first pickup, further contacts from the cab or the gear pay nothing. A fresh balloon
// touched only by the gear still pays, which brings the score to 2000.
TEST_F(CollisionTest, ABalloonPaysOnceEvenWhenCabAndGearTouchIt) {
    auto balloon = Item("Bonus", 1);
    app->m_score = 0;
    cab->OnSpriteCollision(balloon.get());
    cab->gear.OnSpriteCollision(balloon.get());
    cab->OnSpriteCollision(balloon.get());
    EXPECT_EQ(app->m_score, 1000);
    EXPECT_EQ(Plays("Bonus Coin"), 1);
    auto viaGear = Item("Bonus", 1);
    cab->gear.OnSpriteCollision(viaGear.get());
    EXPECT_EQ(app->m_score, 2000) << "the gear passes a balloon on";
}

// Forty fuel-rate balloons double the divisor until it stops at 1 << 30, which keeps it positive.
// 1000 divided by 2^30 is 0 per tick, so thrusting leaves the tank full.
TEST_F(CollisionTest, TheFuelRateBonusStopsDoubling) {
    for (int i = 0; i < 40; ++i) {
        auto balloon = Item("Bonus", 3);
        cab->OnSpriteCollision(balloon.get());
    }
    EXPECT_EQ(cab->fuelRateDivisor, 1 << 30);
    cab->fuelRate = 1000;
    EXPECT_EQ(cab->FuelPerTick(), 0);
    cab->thrustY = 2000;
    cab->ThrustUp(true, false);
    EXPECT_EQ(cab->fuel, Taxi::FullTank);
}

TEST_F(CollisionTest, TheSecretBonus) {
    // Both OnCollision calls, the first with no record, must leave the score alone. The pickup
    // then pays 1000 once and hides the bonus, so the repeated sprite contact adds nothing.
    auto secret = Item("SecretBonus", 0);
    app->m_score = 0;
    cab->OnCollision("SecretBonus", nullptr);
    const KvOverlay::ISECT_INFO info = Record(5, 5, 5, 5);
    cab->OnCollision("SecretBonus", &info);
    EXPECT_EQ(app->m_score, 0) << "granted by the second call";
    cab->OnSpriteCollision(secret.get());
    cab->OnSpriteCollision(secret.get());
    EXPECT_EQ(app->m_score, 1000);
    EXPECT_FALSE(secret->IsVisible());
    EXPECT_EQ(app->m_bonusText.GetCurrentImage(), 1);
    EXPECT_TRUE(app->m_secretBonusText.IsVisible());
    EXPECT_EQ(Plays("Bonus Coin"), 1);
}

// Repeated deadly contacts, including one through the gear, make a single crash and a single
// sound. The explosion starts animating at the cab's screen position, and every debris fragment is
// shown.
TEST_F(CollisionTest, ExplodesOncePerCrash) {
    cab->SetVelocity(30, -40);
    const KvOverlay::ISECT_INFO info = Record(5, 5, 5, 5);
    cab->OnCollision("DeadlySubstance", &info);
    cab->OnCollision("DeadlySubstance", &info);
    cab->gear.OnCollision("DeadlySubstance", &info);
    EXPECT_EQ(Crashes(), 1);
    EXPECT_EQ(Plays("Cab Explodes"), 1);
    EXPECT_TRUE(cab->explosion.IsVisible());
    EXPECT_EQ(cab->explosion.ScreenX(), cab->ScreenX());
    EXPECT_EQ(cab->explosion.ScreenY(), cab->ScreenY());
    EXPECT_TRUE(cab->explosion.IsAnimating());
    for (const TaxiDebris& d : cab->debris) EXPECT_TRUE(d.IsVisible());
}

TEST_F(CollisionTest, TheWreckFliesWithTheCabAndFalls) {
    RandomScript script;
    // Each fragment: an angle, then a speed: straight right at 50, carried by the cab's (30, -40).
    for (int i = 0; i < 10; ++i) script.Range(0, 0, 360).Range(50, 50, 100);
    cab->SetVelocity(30, -40);
    cab->Explode();
    for (TaxiDebris& d : cab->debris) {
        EXPECT_EQ(d.GetXVelocity(), 80);
        EXPECT_EQ(d.GetYVelocity(), -40);
        EXPECT_EQ(d.ScreenXCenter(), cab->ScreenXCenter());
        EXPECT_TRUE(d.IsAnimating());
    }
    Step(10);
    // Ten frames at 2 per frame take -40 to -20. After 2100 ms more, every fragment is hidden.
    EXPECT_EQ(cab->debris[0].GetYVelocity(), -20) << "2 units per frame";
    Advance(2100);
    Step();
    for (const TaxiDebris& d : cab->debris) EXPECT_FALSE(d.IsVisible());
}

// Refuelling stops in every case. A passenger aboard leaves and is marked deleted. One touching
// the cab (x 320, with the cab at 300) starts dying. In both cases the passenger pointer is
// cleared and he stops walking. One at x 900 is left alone.
TEST_F(CollisionTest, TheExplosionTellsThePassenger) {
    enum Where { Aboard, Touching, Away };
    for (Where where : {Aboard, Touching, Away}) {
        SCOPED_TRACE(where);
        Reset();
        app->m_refuelling = true;
        MANDEF def;
        MAN* man = new MAN(def);
        SMART_POINTER<KvTiledOverlay> group = app->TileGroup(KvString("Crate"));
        man->InitCopy(*group, false, false);
        // A sequence to play his death on.
        man->animator = new KvAnimationSequence(man, KvInifile());
        man->aboard = where == Aboard;
        man->walking = true;
        man->SetWorldPos(where == Touching ? 320 : 900, 200);
        app->m_passenger = man;
        cab->Explode();
        EXPECT_FALSE(app->m_refuelling);
        EXPECT_EQ(app->m_passenger == nullptr, where != Away);
        EXPECT_EQ(man->IsDeleted(), where == Aboard) << "he leaves by parachute";
        EXPECT_EQ(man->dying, where == Touching);
        EXPECT_EQ(man->walking, where != Away) << "he stops and waves";
        app->m_passenger = nullptr;
        // Only the passenger marked deleted is freed by the kernel on the next step. The others
        // are freed here.
        if (where == Aboard)
            Step(); // the kernel deletes him
        else
            delete man;
    }
}

// An impact of 100 leaves the cab in play, and the star gets nothing. At 101 the cab crashes and
// passes the star exactly one "Land" contact with an all-zero record, which Recorder tells apart
// from a missing one.
TEST_F(CollisionTest, AShootingStarExplodesTheCabAboveAHundred) {
    Recorder star;
    star.SetType("ShootingStar");
    for (int impact : {100, 101}) {
        SCOPED_TRACE(impact);
        Reset();
        star.types.clear();
        const KvOverlay::ISECT_INFO info = Record(40, 40, 10, 11, impact);
        cab->OnCollision("ShootingStar", &info);
        cab->OnSpriteCollision(&star);
        EXPECT_EQ(app->CurrentState(), impact > 100 ? CRASHED : PLAYING);
        if (impact <= 100) {
            EXPECT_TRUE(star.types.empty());
            continue;
        }
        ASSERT_EQ(star.types.size(), 1u);
        EXPECT_EQ(star.types[0], "Land");
        const KvOverlay::ISECT_INFO& r = star.records[0];
        EXPECT_EQ(r.tl + r.tr + r.bl + r.br + r.impact + r.x + r.y, 0) << "a zeroed record";
    }
}

// While IMPOUNDED, a deadly contact, a hard landing at speed 200 and a coin balloon all have no
// effect, and the balloon stays visible.
TEST_F(CollisionTest, NothingReachesTheCabWhileImpounded) {
    app->ChangeState(IMPOUNDED);
    const KvOverlay::ISECT_INFO info = Record(0, 0, 20, 20);
    cab->SetVelocity(0, 200);
    cab->OnCollision("DeadlySubstance", &info);
    cab->OnCollision("Land", &info);
    auto balloon = Item("Bonus", 1);
    cab->OnSpriteCollision(balloon.get());
    EXPECT_EQ(Crashes(), 0);
    EXPECT_EQ(cab->damage, 0);
    EXPECT_TRUE(balloon->IsVisible());
}

// The crate takes the crate images in place of the debris strip. Stepping stops at the first
// damage, at most 20 frames, so the check sees a single bump made through the kernel's own
// contacts.
TEST_F(CollisionTest, TheKernelsContactsBounceTheCab) {
    // A crate just below the cab's middle; the cab falls onto it.
    auto crate = Item("Land", 0);
    SMART_POINTER<KvTiledOverlay> group = app->TileGroup(KvString("Crate"));
    crate->InitCopy(*group, false, false);
    crate->SetType("Land");
    crate->SetWorldPos(316, 220);
    cab->SetVelocity(0, 30);
    for (int i = 0; i < 20 && cab->damage == 0; ++i) Step();
    EXPECT_EQ(cab->damage, 1);
    EXPECT_LT(cab->GetYVelocity(), 0) << "bounced up";
}

// One step places the detectors. Left and right are 51 by 1 at y + 16; the left one starts at x -
// 50 and the right at x + 64. The up and down detectors are 1 by 51 at x + 32; up starts at y - 43
// and down at y + 29.
TEST_F(CollisionTest, ProximityDetectorsSitBesideTheCabAndWarn) {
    Step();
    const int x = cab->ScreenX();
    const int y = cab->ScreenY();
    struct Case {
        int index, x, y, w, h;
        const char* type;
    };
    const Case cases[] = {{0, x - 50, y + 16, 51, 1, "TaxiProximityDetector"},
                          {1, x + 64, y + 16, 51, 1, "TaxiProximityDetector"},
                          {2, x + 32, y - 43, 1, 51, "TaxiProximityDetector"},
                          {3, x + 32, y + 29, 1, 51, "TaxiProximityDetectorDown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const TaxiProximityDetector& d = cab->detectors[c.index];
        EXPECT_EQ(d.ScreenX(), c.x);
        EXPECT_EQ(d.ScreenY(), c.y);
        EXPECT_EQ(d.Width(), c.w);
        EXPECT_EQ(d.Height(), c.h);
        EXPECT_EQ(d.GetType(), c.type);
        EXPECT_TRUE(d.IsVisible());
    }
    // The warning is cleared first, so the check after the step shows the detector raised it.
    app->SetProximityWarning(false);
    EXPECT_FALSE(app->ProximityWarningShown());
    // Land 40 px left of the cab: only the left detector reaches it.
    auto crate = Item("Land", 0);
    SMART_POINTER<KvTiledOverlay> group = app->TileGroup(KvString("Crate"));
    crate->InitCopy(*group, false, false);
    crate->SetType("Land");
    crate->SetWorldPos(cab->WorldX() - 45, cab->WorldY());
    Step();
    EXPECT_TRUE(app->ProximityWarningShown());
    // The detector's contact warns without damaging the cab.
    EXPECT_EQ(cab->damage, 0);
}
