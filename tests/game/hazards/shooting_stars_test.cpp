// Shooting stars: waves and their settings (the section's counts and speeds by the stars' rules), the
// burst on contact once a star is inside the world, the debris and its end, pausing, the pool of
// stars, and settings the data gets wrong.

#include "hazards_fixture.h"
#include "level_objects_fixture.h"

#include "common/game_rules.h"
#include "hazards/shooting_stars.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"

#include <climits>
#include <string>

using game_rules::StarCount;
using game_rules::StarSpeed;
using hazardtest::HazardTest;
using hazardtest::Section;

namespace {

const char* const kStarPicture = "FileName=Art\\Common\\ShootingStar\\shootingstar.png\n"
                                 "AlphaMask=Art\\Common\\ShootingStar\\shootingstar_mask.bmp\n"
                                 "Cols=4\nRows=1\nNumImages=4\n";

class ShootingStarsTest : public HazardTest {
protected:
    SHOOTING_STARS* Make(const std::string& keys) {
        return Add(new SHOOTING_STARS(Section(kStarPicture + keys)));
    }

    static int Visible() {
        int n = 0;
        for (POSITION pos = SHOOTING_STARS::Stars().GetHeadPosition(); pos;)
            n += SHOOTING_STARS::Stars().GetNext(pos)->IsVisible() ? 1 : 0;
        return n;
    }
    static Star* FirstVisible() {
        for (POSITION pos = SHOOTING_STARS::Stars().GetHeadPosition(); pos;) {
            Star* star = SHOOTING_STARS::Stars().GetNext(pos);
            if (star->IsVisible()) return star;
        }
        return nullptr;
    }
    // One star shown, still, at world (x, y).
    Star* PlaceStar(int x, int y) {
        Star* star = SHOOTING_STARS::Stars().GetHead();
        star->Show();
        star->SetWorldPos(x, y);
        star->SetVelocity(0, 0);
        return star;
    }
    // Lets the debris of earlier bursts end, so no piece outlives the test.
    void EndDebris() {
        harness->Advance(4000);
        Frame(2);
    }
};

} // namespace

TEST_F(ShootingStarsTest, SettingsAreTheSectionsCountsAndSpeedsByTheStarsRules) {
    struct Case {
        int mode;
        const char* keys;
        SHOOTING_STARS::Settings want;
    } cases[] = {
        {0,
         "WaveTime=3000\nMinStars=2\nMaxStars=5\nMinX=10\nMaxX=700\nVelYMin=80\nVelYMax=140\nVelXMin="
         "0\nVelXMax=40",
         {3000, StarCount(2, false), StarCount(5, false), 10, 700, StarSpeed(80, false),
          StarSpeed(140, false), StarSpeed(0, false), StarSpeed(40, false)}},
        {1,
         "WaveTime=3000\nMinStars=2\nMaxStars=5\nMinX=10\nMaxX=700\nVelYMin=80\nVelYMax=140\nVelXMin="
         "0\nVelXMax=40",
         {3000, StarCount(2, true), StarCount(5, true), 10, 700, StarSpeed(80, true), StarSpeed(140, true),
          StarSpeed(0, true), StarSpeed(40, true)}},
        {0, "VelYMin=-5\nVelYMax=3", {0, 0, 0, 0, 0, StarSpeed(-5, false), StarSpeed(3, false), 0, 0}},
        // Speeds beyond the int range stop at its ends (negation stays possible).
        {1,
         "VelXMin=-2000000000\nVelXMax=2000000000\nMaxStars=2",
         {0, 0, StarCount(2, true), 0, 0, 0, 0, -INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        app->m_gameMode = c.mode;
        Make(c.keys);
        const SHOOTING_STARS::Settings& s = SHOOTING_STARS::Values();
        EXPECT_EQ(s.WaveTime, c.want.WaveTime) << c.keys;
        EXPECT_EQ(s.MinStars, c.want.MinStars) << c.keys;
        EXPECT_EQ(s.MaxStars, c.want.MaxStars) << c.keys;
        EXPECT_EQ(s.MinX, c.want.MinX) << c.keys;
        EXPECT_EQ(s.MaxX, c.want.MaxX) << c.keys;
        EXPECT_EQ(s.VelYMin, c.want.VelYMin) << c.keys;
        EXPECT_EQ(s.VelYMax, c.want.VelYMax) << c.keys;
        EXPECT_EQ(s.VelXMin, c.want.VelXMin) << c.keys;
        EXPECT_EQ(s.VelXMax, c.want.VelXMax) << c.keys;
        // MaxStars stars wait hidden in the pool.
        EXPECT_EQ(SHOOTING_STARS::Stars().GetCount(), c.want.MaxStars) << c.keys;
        EXPECT_EQ(Visible(), 0) << c.keys;
        app->DeleteLevelObjects();
        EXPECT_TRUE(SHOOTING_STARS::Stars().IsEmpty());
    }
    app->m_gameMode = 0;
}

TEST_F(ShootingStarsTest, ExpertWavesComeEveryWaveTimeWithTheirStarsFallingInFromAbove) {
    app->m_gameMode = 1;
    SHOOTING_STARS* stars = Make("WaveTime=3000\nMinStars=2\nMaxStars=5\nMinX=100\nMaxX=700\n"
                                 "VelYMin=80\nVelYMax=80\nVelXMin=8\nVelXMax=8");
    app->m_gameMode = 0;
    EXPECT_EQ(stars->m_draw, 0); // the generator itself is never drawn
    stars->OnPlayStart();
    harness->Advance(2990);
    stars->Update();
    EXPECT_EQ(Visible(), 0);

    harness->Advance(10);
    // EXPERT's stars: MinStars 2 and MaxStars 5 the section gives, their speeds 80 and 8.
    const int fewest = int(StarCount(2, true)), most = int(StarCount(5, true));
    {
        lvltest::RandomScript script;
        script.Range(most, fewest, most).Range(700, 100, 700); // the most stars, the first at the right end
        stars->Update();
    }
    EXPECT_EQ(Visible(), most);
    Star* star = FirstVisible();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->WorldX(), 700);
    EXPECT_EQ(star->WorldY(), -star->Height());
    // Right of the band's middle: it drifts left; down at EXPERT's speed.
    EXPECT_EQ(star->GetXVelocity(), -StarSpeed(8, true));
    EXPECT_EQ(star->GetYVelocity(), StarSpeed(80, true));
    int leftOfMiddle = 0;
    for (POSITION pos = SHOOTING_STARS::Stars().GetHeadPosition(); pos;) {
        Star* s = SHOOTING_STARS::Stars().GetNext(pos);
        if (s == star) continue;
        EXPECT_EQ(s->WorldX(), 100); // the script ran out: the low bound
        EXPECT_EQ(s->GetXVelocity(), StarSpeed(8, true));
        ++leftOfMiddle;
    }
    EXPECT_EQ(leftOfMiddle, most - 1);

    // The next wave comes WaveTime later, with n drawn between the fewest and the most.
    for (int wave = 0; wave < 5; ++wave) {
        stars->OnPlayStart();
        harness->Advance(2999);
        stars->Update();
        EXPECT_EQ(Visible(), 0);
        harness->Advance(1);
        stars->Update();
        EXPECT_GE(Visible(), fewest);
        EXPECT_LE(Visible(), most);
    }
}

TEST_F(ShootingStarsTest, AStarBurstsOnContactOnlyOnceInsideTheWorld) {
    Make("MaxStars=1\nWaveTime=100000");
    Obstacle("Land", 100, 0, 200, 400);
    Star* star = PlaceStar(150, 20); // within its height + 50 px of the top
    const int before = Debris::LiveCount();
    ClearPlays();
    Frame(2);
    EXPECT_TRUE(star->IsVisible());
    EXPECT_EQ(Debris::LiveCount(), before);

    star->SetWorldPos(150, 200);
    Frame();
    EXPECT_FALSE(star->IsVisible());
    EXPECT_EQ(Debris::LiveCount(), before + 4);
    EXPECT_EQ(Plays("Shooting Star Explodes"), 1);
    EndDebris();
}

TEST_F(ShootingStarsTest, TheBurstIsHeardFromFarAwayQuietly) {
    Make("MaxStars=1");
    app->m_useStereoEffects = true;
    app->m_taxi.SetWorldPos(0, 0);
    Star* star = PlaceStar(3000, 200);
    ClearPlays();
    star->OnCollision("Land", nullptr);
    const auto& plays = harness->Audio()->Plays();
    ASSERT_FALSE(plays.empty());
    const auto& last = plays.back();
    EXPECT_NE(last.sound.find("Shooting Star Explodes"), std::string::npos);
    EXPECT_GT(last.volume, -10000);
    EXPECT_LT(last.volume, -900);
    EndDebris();
}

TEST_F(ShootingStarsTest, DebrisSpringsBackFallsAndEndsAfterFourSeconds) {
    app->AddGravity("0, 50000");
    Make("MaxStars=1");
    Star* star = PlaceStar(300, 300);
    star->SetVelocity(0, 400);
    const int before = Debris::LiveCount();
    star->OnCollision("Land", nullptr);
    ASSERT_EQ(Debris::LiveCount(), before + 4);
    std::vector<Debris*> pieces(Debris::Live().end() - 4, Debris::Live().end());
    // The star's speed is taken off: every piece flies up at first, centred on the star.
    for (Debris* piece : pieces) {
        EXPECT_LT(piece->GetYVelocity(), -250);
        EXPECT_EQ(piece->ScreenXCenter(), star->ScreenXCenter());
        EXPECT_EQ(piece->ScreenYCenter(), star->ScreenYCenter());
    }
    const int vy = pieces[0]->GetYVelocity();
    Frame(1);
    // The level's gravity at its centre, in full, once a frame.
    EXPECT_EQ(pieces[0]->GetYVelocity(), vy + 50);
    harness->Advance(3970);
    Frame(1);
    EXPECT_EQ(Debris::LiveCount(), before + 4);
    Frame(2);
    EXPECT_EQ(Debris::LiveCount(), before);
    app->ClearGravity();
}

TEST_F(ShootingStarsTest, DebrisIsGoneAtTheNextLevelStart) {
    WriteLevel(1, 1, "Title=T\n[Start]\nPiece=Taxi\nXPos=100\nYPos=100\n");
    Make("MaxStars=1");
    Star* star = PlaceStar(300, 300);
    const int before = Debris::LiveCount();
    star->OnCollision("Land", nullptr);
    ASSERT_EQ(Debris::LiveCount(), before + 4);
    LoadLevel(1, 1);
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    Frame(2);
    EXPECT_EQ(Debris::LiveCount(), before);
}

TEST_F(ShootingStarsTest, PausingHidesTheFallingStarsAndResumingShowsExactlyThose) {
    SHOOTING_STARS* stars = Make("MaxStars=4");
    LIST<Star*>& all = SHOOTING_STARS::Stars();
    all[0]->Show();
    all[2]->Show();
    stars->OnPause();
    EXPECT_EQ(Visible(), 0);
    all[1]->hiddenByPause = false;
    stars->OnResume();
    EXPECT_TRUE(all[0]->IsVisible());
    EXPECT_FALSE(all[1]->IsVisible());
    EXPECT_TRUE(all[2]->IsVisible());
    EXPECT_FALSE(all[3]->IsVisible());

    // Hiding the generator is a pause of its stars, showing it a resume.
    stars->Hide();
    EXPECT_EQ(Visible(), 0);
    EXPECT_FALSE(stars->IsVisible());
    stars->Show();
    EXPECT_EQ(Visible(), 2);
    EXPECT_FALSE(stars->HideWhilePaused());

    // Every entry into play starts without stars.
    stars->OnPlayStart();
    EXPECT_EQ(Visible(), 0);
}

TEST_F(ShootingStarsTest, StarsThatFellOutOfTheWorldFallAgainAndThePoolStaysBounded) {
    SHOOTING_STARS* stars =
        Make("WaveTime=10\nMinStars=3\nMaxStars=3\nMinX=100\nMaxX=300\nVelYMin=1000\nVelYMax=1000");
    stars->OnPlayStart();
    const RECT world = LUMEN::GetWorldRect();
    for (int i = 0; i < 300; ++i) Steps(1);
    // Three stars a step keep falling out of the bottom, at least `fall` px a step; the fallen
    // ones are used again.
    const int64_t fall = StarSpeed(1000, false) * game_rules::kStepMs / 1000;
    EXPECT_LE(SHOOTING_STARS::Stars().GetCount(), 3 * (world.bottom + 100) / fall + 3);
    EXPECT_LE(SHOOTING_STARS::Stars().GetCount(), SHOOTING_STARS::kMaxPool);
}

TEST_F(ShootingStarsTest, CountsAndTimesTheDataGetsWrong) {
    struct Case {
        const char* keys;
        int pool;
        bool warned;
        bool waves;
    } cases[] = {
        {"MinStars=1\nMaxStars=1000000\nWaveTime=10", SHOOTING_STARS::kMaxWave, true, true},
        {"MinStars=-4\nMaxStars=-1\nWaveTime=10", 0, true, false},
        {"MinStars=1\nMaxStars=2\nWaveTime=-5", 2, false, false},
    };
    for (const Case& c : cases) {
        KvLogCapture log;
        SHOOTING_STARS* stars = Make(c.keys);
        EXPECT_EQ(SHOOTING_STARS::Stars().GetCount(), c.pool) << c.keys;
        EXPECT_EQ(log.WarningsContaining("MaxStars") > 0, c.warned) << c.keys;
        stars->OnPlayStart();
        harness->Advance(1000);
        stars->Update();
        EXPECT_EQ(Visible() > 0, c.waves) << c.keys;
        app->DeleteLevelObjects();
    }
}
