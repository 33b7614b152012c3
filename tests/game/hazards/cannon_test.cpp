// Cannons: the barrel's blocks by angle and recoil, the shot (muzzle, direction, speed, EXPERT),
// the cycle of shot, recoil, turn and wait, the shared fireball pool, the entry into play, the
// pause, and degenerate cannon data.
#include "hazards_fixture.h"

#include "common/cannon_shot.h"
#include "common/game_rules.h"
#include "hazards/cannon.h"
#include "level_objects_fixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hazardtest {
namespace {

using game_rules::FastestFireball;
using game_rules::kFanHalfDegrees;
using game_rules::kPauseBeatsFewest;
using game_rules::kPauseBeatsMost;
using game_rules::PauseBeatMs;
using game_rules::ShortestPauseMs;
using game_rules::SlowestFireball;

// A standard game's longest pause between two shots.
constexpr int kLongestStandardPauseMs = kPauseBeatsMost * PauseBeatMs(false);

const char* const kCannonPicture =
    "Filename=Art\\Common\\Cannon\\cannon.png\n"
    "AlphaMask=Art\\Common\\Cannon\\cannon_mask.bmp\nCols=10\nRows=1\nNumImages=10\n";

class CannonTest : public HazardTest {
protected:
    // A cannon of 48 x 64 at (400, 300): its centre is (424, 332).
    static std::unique_ptr<CANNON> Make(const std::string& keys = "Angle=0\n",
                                        const char* picture = kCannonPicture) {
        return std::make_unique<CANNON>(Section(std::string(picture) + "XPos=400\nYPos=300\n" + keys));
    }
    static std::vector<KvSprite*> Pool() {
        std::vector<KvSprite*> pool;
        LIST<KvSprite*>& all = CANNON::Fireballs();
        for (POSITION pos = all.GetHeadPosition(); pos;) pool.push_back(all.GetNext(pos));
        return pool;
    }
    // Fires now: the recoil and the turn are cut short, the wait is over.
    static void Fire(CANNON& c) {
        c.StopAnimation();
        c.RotateTo(c.CurrentAngle(), 0);
        c.interval = 0;
        c.Update();
    }
    // The fireball nearest to the point.
    static KvSprite* FireballAt(int x, int y) {
        KvSprite* best = nullptr;
        long long bestD = -1;
        for (KvSprite* f : Pool()) {
            const long long dx = f->WorldXCenter() - x, dy = f->WorldYCenter() - y;
            if (bestD < 0 || dx * dx + dy * dy < bestD) best = f, bestD = dx * dx + dy * dy;
        }
        return best;
    }
};

TEST_F(CannonTest, TheBlocksLieAlongTheBarrelAtItsAngleAndRecoil) {
    auto cannon = Make();
    struct Case {
        int angle;
        int frame;
        int block;
        int x, y; // the block's centre
    } cases[] = {
        // a = 64 / 2 - 5 = 27.
        {0, 0, 0, 424, 332 - 27},      {0, 0, 1, 424 + 15, 305},        {0, 0, 2, 424 - 15, 305},
        {0, 0, 3, 424 + 15, 332 - 20}, {0, 0, 5, 424 + 15, 332 - 13},   {0, 0, 7, 424 + 20, 332 - 9},
        {0, 0, 9, 424 + 20, 332 - 5},  {0, 0, 11, 424 + 15, 332 + 7},   {0, 0, 13, 424, 332 + 15},
        {90, 0, 0, 424 - 27, 332},     {90, 0, 1, 424 - 27, 332 - 15},  {90, 0, 13, 424 + 15, 332},
        {180, 0, 0, 424, 332 + 27},    {270, 0, 1, 424 + 27, 332 + 15}, {0, 2, 0, 424, 332 - 20},
        {0, 5, 1, 424 + 15, 332 - 23}, {0, 2, 3, 424 + 15, 312}, // recoil
    };
    for (const Case& c : cases) {
        cannon->SetAngle(c.angle);
        cannon->SetCurrentImage(c.frame);
        cannon->PlaceCollisionBlocks();
        const KvSprite& b = cannon->blocks[c.block];
        EXPECT_EQ(b.WorldXCenter(), c.x) << c.angle << "/" << c.frame << "/" << c.block;
        EXPECT_EQ(b.WorldYCenter(), c.y) << c.angle << "/" << c.frame << "/" << c.block;
        EXPECT_EQ(b.GetType(), "Land");
        EXPECT_EQ(b.m_draw, 0);
        EXPECT_EQ(b.Width(), 10); // "gun_collision_sprite.png" beside the picture
    }
}

TEST_F(CannonTest, AShotLeavesTheMuzzleStraightAlongTheBarrel) {
    struct Case {
        int angle;
        int x, y;   // the fireball's centre
        int vx, vy; // signs of its velocity
    } cases[] = {{0, 424, 300, 0, -1}, {90, 392, 332, -1, 0}, {270, 456, 332, 1, 0}, {180, 424, 364, 0, 1}};
    for (const Case& c : cases) {
        auto cannon = Make("Angle=" + std::to_string(c.angle));
        ForgetPlays();
        Fire(*cannon);
        KvSprite* f = FireballAt(c.x, c.y);
        EXPECT_EQ(f->WorldXCenter(), c.x) << c.angle;
        EXPECT_EQ(f->WorldYCenter(), c.y) << c.angle;
        const int speed = std::abs(f->GetXVelocity()) + std::abs(f->GetYVelocity());
        EXPECT_GE(speed, SlowestFireball(false)) << c.angle;
        EXPECT_LE(speed, FastestFireball(false)) << c.angle;
        EXPECT_EQ((f->GetXVelocity() > 0) - (f->GetXVelocity() < 0), c.vx) << c.angle;
        EXPECT_EQ((f->GetYVelocity() > 0) - (f->GetYVelocity() < 0), c.vy) << c.angle;
        EXPECT_EQ(f->GetType(), "DeadlySubstance");
        EXPECT_EQ(f->Width(), 16); // a frame of "Fireball.png"
        EXPECT_TRUE(f->IsAnimating());
        EXPECT_TRUE(cannon->IsAnimating()); // the recoil
        EXPECT_EQ(PlaysOf("Salvo Shoot").size(), 1u) << c.angle;
    }
}

// The shot line the level checker and the route tests reckon with (common/cannon_shot.h) is the
// one the cannon fires along, to the px, at angles off the multiples of 30 too; and a fireball is
// the size the cannons' picture gives.
TEST_F(CannonTest, TheShotLineIsTheOneTheCannonFiresAlong) {
    struct Case {
        int angle;
        int speed;
        int x, y;   // the fireball's centre, out of the muzzle 32 px from (424, 332)
        int vx, vy; // its velocity
    } cases[] = {
        {45, 150, 401, 309, -106, -106},
        {30, 100, 408, 304, -50, -87},
        {-20, 150, 435, 302, 51, -141},
        {200, 100, 435, 362, 34, 94},
    };
    for (const Case& c : cases) {
        const cannon_shot::Point muzzle = cannon_shot::Muzzle(424, 332, 64, c.angle);
        const cannon_shot::Point v = cannon_shot::Along(c.angle, c.speed);
        EXPECT_EQ(muzzle.x, c.x) << c.angle;
        EXPECT_EQ(muzzle.y, c.y) << c.angle;
        EXPECT_EQ(v.x, c.vx) << c.angle;
        EXPECT_EQ(v.y, c.vy) << c.angle;

        auto cannon = Make("Angle=" + std::to_string(c.angle));
        {
            lvltest::RandomScript script;
            script.Range(c.speed, SlowestFireball(false), FastestFireball(false));
            Fire(*cannon);
        }
        KvSprite* f = FireballAt(c.x, c.y);
        EXPECT_EQ(f->WorldXCenter(), c.x) << c.angle;
        EXPECT_EQ(f->WorldYCenter(), c.y) << c.angle;
        EXPECT_EQ(f->GetXVelocity(), c.vx) << c.angle;
        EXPECT_EQ(f->GetYVelocity(), c.vy) << c.angle;
        EXPECT_EQ(CANNON::FireballWidth(), 16);
        EXPECT_EQ(CANNON::FireballHeight(), 16);
        EXPECT_EQ(f->Width(), CANNON::FireballWidth());
        EXPECT_EQ(f->Height(), CANNON::FireballHeight());
        f->SetWorldPos(-1000, -1000);
    }
    // The fan: 20 degrees either side of the Angle.
    EXPECT_EQ(cannon_shot::FanFirst(30), 10);
    EXPECT_EQ(cannon_shot::FanLast(30), 50);
}

TEST_F(CannonTest, SpeedsAndPausesByGameMode) {
    for (int mode : {0, 1}) {
        const bool expert = mode == 1;
        app->m_gameMode = mode;
        auto cannon = Make();
        const int slowest = SlowestFireball(expert), fastest = FastestFireball(expert);
        for (int draw : {slowest, fastest}) {
            {
                lvltest::RandomScript script;
                script.Range(draw, slowest, fastest);
                Fire(*cannon);
            }
            EXPECT_EQ(FireballAt(424, 300)->GetYVelocity(), -draw) << mode;
            FireballAt(424, 300)->SetWorldPos(-1000, -1000);
            // The fewest beats make the mode's shortest pause (the one the level check reckons
            // with); the most, its longest.
            const struct {
                int beats;
                int ms;
            } pauses[] = {{kPauseBeatsFewest, ShortestPauseMs(expert)},
                          {kPauseBeatsMost, kPauseBeatsMost * PauseBeatMs(expert)}};
            for (const auto& p : pauses) {
                lvltest::RandomScript script;
                script.Range(0, -kFanHalfDegrees, kFanHalfDegrees)
                    .Range(p.beats, kPauseBeatsFewest, kPauseBeatsMost);
                cannon->OnAnimationEnd();
                EXPECT_EQ(cannon->interval, unsigned(p.ms)) << mode;
            }
        }
        app->m_gameMode = 0;
    }
}

TEST_F(CannonTest, ATurnOfMoreThanFiveDegreesIsHeard) {
    auto cannon = Make("Angle=30\n");
    struct Case {
        int offset;
        bool heard;
    } cases[] = {{0, false}, {5, false}, {-5, false}, {6, true}, {-kFanHalfDegrees, true}};
    for (const Case& c : cases) {
        cannon->SetAngle(30);
        ForgetPlays();
        {
            lvltest::RandomScript script;
            script.Range(c.offset, -kFanHalfDegrees, kFanHalfDegrees)
                .Range(kPauseBeatsFewest, kPauseBeatsFewest, kPauseBeatsMost);
            cannon->OnAnimationEnd();
        }
        EXPECT_EQ(PlaysOf("Salvo Servo").size(), c.heard ? 1u : 0u) << c.offset;
        // It turns there in kCannonTurnMs: a frame (a play step) past that it stands still.
        if (c.offset != 0) {
            EXPECT_NE(cannon->GetAngularVelocity(), 0) << c.offset;
        }
        Frame(game_rules::kCannonTurnMs / game_rules::kStepMs + 1);
        EXPECT_EQ(cannon->Get1000Angle(), (30 + c.offset) * 1000) << c.offset;
        EXPECT_EQ(cannon->GetAngularVelocity(), 0) << c.offset;
    }
}

TEST_F(CannonTest, ShotRecoilTurnAndWaitInTurn) {
    ASSERT_TRUE(
        Play(std::string("[Cannon1]\nType=Cannon\n") + kCannonPicture + "XPos=400\nYPos=300\nAngle=0\n"));
    CANNON* cannon = First<CANNON>();
    ASSERT_NE(cannon, nullptr);
    ForgetPlays();
    // The first shot after kFirstShotMs, then a shot every standard pause, counted from the
    // previous one (heard up to two frames late), each starting the recoil.
    const int frames = (game_rules::kFirstShotMs + 3 * kLongestStandardPauseMs) / game_rules::kStepMs;
    const std::vector<uint64_t> shots = HeardAt("Salvo Shoot", 4, frames);
    ASSERT_EQ(shots.size(), 4u);
    ExpectGaps(shots, ShortestPauseMs(false), kLongestStandardPauseMs + 20);
    EXPECT_TRUE(cannon->IsAnimating());
}

TEST_F(CannonTest, FireballsThatLeftTheWorldAreUsedAgainByAnyCannon) {
    ASSERT_TRUE(Play(""));
    auto a = Make();
    auto b = Make("Angle=90\n");
    ASSERT_EQ(Pool().size(), 20u);
    // Ten shots of one cannon, all still in the world: the eleventh needs new fireballs.
    for (int i = 0; i < 20; ++i) Fire(*a);
    EXPECT_EQ(Pool().size(), 20u);
    Fire(*a);
    EXPECT_EQ(Pool().size(), 21u);
    // One of them leaves the world: the other cannon's next shot takes it.
    KvSprite* gone = Pool()[3];
    gone->SetWorldPos(-200, 100);
    Fire(*b);
    EXPECT_EQ(Pool().size(), 21u);
    EXPECT_EQ(gone->WorldXCenter(), 392);
    EXPECT_LT(gone->GetXVelocity(), 0);
    // Gone once outside the world grown by the fireball's size (16 px) on every side.
    KvSprite* edge = Pool()[4];
    edge->SetWorldPos(-16, 100);
    Fire(*b);
    EXPECT_EQ(Pool().size(), 22u);
    EXPECT_EQ(edge->WorldX(), -16);
    edge->SetWorldPos(-17, 100);
    Fire(*b);
    EXPECT_EQ(Pool().size(), 22u);
    EXPECT_EQ(edge->WorldXCenter(), 392);
}

TEST_F(CannonTest, EachEntryIntoPlayParksEveryFireballAndTurns) {
    ASSERT_TRUE(
        Play(std::string("[Cannon1]\nType=Cannon\n") + kCannonPicture + "XPos=400\nYPos=300\nAngle=0\n"));
    CANNON* cannon = First<CANNON>();
    Fire(*cannon);
    KvSprite* shot = FireballAt(424, 300);
    ASSERT_NE(shot->GetYVelocity(), 0);
    app->ChangeState(CRASHED);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 1000));
    for (KvSprite* f : Pool()) {
        EXPECT_EQ(f->WorldX(), -1000);
        EXPECT_EQ(f->WorldY(), -1000);
        EXPECT_EQ(f->GetXVelocity(), 0);
        EXPECT_EQ(f->GetYVelocity(), 0);
    }
    EXPECT_NE(cannon->GetAngularVelocity(), 0); // turning to a new aim, over a standard pause
}

TEST_F(CannonTest, PauseHidesTheFireballsAndHideHidesEverything) {
    auto cannon = Make();
    Fire(*cannon);
    cannon->OnPause();
    for (KvSprite* f : Pool()) EXPECT_FALSE(f->IsVisible());
    EXPECT_TRUE(cannon->IsVisible());
    cannon->OnResume();
    for (KvSprite* f : Pool()) EXPECT_TRUE(f->IsVisible());
    cannon->Hide();
    EXPECT_FALSE(cannon->IsVisible());
    for (KvSprite* f : Pool()) EXPECT_FALSE(f->IsVisible());
    cannon->Show();
    EXPECT_TRUE(cannon->IsVisible());
    for (KvSprite* f : Pool()) EXPECT_TRUE(f->IsVisible());
}

TEST_F(CannonTest, TheLastCannonTakesThePoolAndThePictureAlong) {
    auto a = Make();
    auto b = Make();
    EXPECT_EQ(CANNON::InstanceCount(), 2);
    ASSERT_NE(CANNON::fireballPicture, nullptr);
    a.reset();
    EXPECT_EQ(Pool().size(), 20u);
    b.reset();
    EXPECT_EQ(CANNON::InstanceCount(), 0);
    EXPECT_TRUE(Pool().empty());
    EXPECT_EQ(CANNON::fireballPicture, nullptr);
}

TEST_F(CannonTest, AFireballDestroysTheCab) {
    ASSERT_TRUE(
        Play(std::string("[Cannon1]\nType=Cannon\n") + kCannonPicture + "XPos=400\nYPos=300\nAngle=0\n"));
    CANNON* cannon = First<CANNON>();
    Frame(50);
    cannon->RotateTo(0, 0);
    Frame();
    PlaceCab(424, 200);
    Fire(*cannon);
    ASSERT_TRUE(FrameUntil(
        [&] {
            app->m_taxi.SetVelocity(0, 0);
            return app->CurrentState() != PLAYING;
        },
        200));
    EXPECT_EQ(app->CurrentState(), CRASHED);
}

TEST_F(CannonTest, DegenerateCannonsFireOn) {
    struct Case {
        const char* what;
        std::string keys;
        const char* picture;
        int angle;
    } cases[] = {
        {"a picture of more frames than the recoil", "Angle=0\n",
         "Filename=Art\\Zizaz7\\Mine\\bot.png\nCols=5\nRows=5\nNumImages=25\n", 0},
        {"an angle of many turns", "Angle=3000000\n", kCannonPicture, 120},
        {"a negative angle", "Angle=-20\n", kCannonPicture, -20},
        {"a picture without a folder", "Angle=0\n", "Filename=cannon.png\n", 0},
        {"a picture outside the data folder", "Angle=0\n", "Filename=..\\Art\\Common\\Cannon\\cannon.png\n",
         0},
    };
    for (const Case& c : cases) {
        auto cannon = Make(c.keys, c.picture);
        EXPECT_EQ(cannon->Angle, c.angle) << c.what;
        EXPECT_EQ(cannon->Get1000Angle(), c.angle * 1000) << c.what;
        for (int frame = 0; frame < cannon->GetImageCount(); ++frame) {
            cannon->SetCurrentImage(frame);
            cannon->PlaceCollisionBlocks();
        }
        Fire(*cannon);
        cannon->OnAnimationEnd();
        EXPECT_GE(cannon->interval, unsigned(ShortestPauseMs(false))) << c.what;
    }
}

} // namespace
} // namespace hazardtest
