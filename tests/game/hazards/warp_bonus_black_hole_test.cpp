// The small rewards and pulls: the warp transporter (active by the best level reached, its touch
// area and lens, the jump to level 6), the secret bonus and the black hole's gravity well.
#include "hazards_fixture.h"

#include "hazards/black_hole.h"
#include "hazards/secret_bonus.h"
#include "hazards/warp_a_tron.h"
#include "lumen/lumen.h"
#include "pixkit/kv_lens.h"
#include "tessel/kv_log.h"

#include <memory>
#include <string>

namespace hazardtest {
namespace {

// The warp section most cases share, a two-frame strip at world (400, 100) with an alpha mask. An
// active warp shows frame 1 and an inactive one shows frame 0.
const char* const kWarp =
    "[Warp]\nType=WarpATron\nFileName=Art\\Vuzeverivu\\Warp\\warp.png\n"
    "AlphaMask=Art\\Vuzeverivu\\Warp\\warp_mask.bmp\nCols=2\nRows=1\nNumImages=2\nXPos=400\n"
    "YPos=100\n";

// PlayWarp writes the levels, plays the section and keeps the first warp in `warp`, so each test
// reads the same machine it asserted on.
class WarpTest : public HazardTest {
protected:
    // Level (planet, 1) with a warp, and a level 6 to jump to; BestLevel stored first (0: none).
    bool PlayWarp(unsigned planet, DWORD best, const std::string& warp = kWarp,
                  const std::string& parameters = "") {
        // With best at 0 nothing is stored, so whatever BestLevel the app holds without it decides
        // the case.
        if (best) app->PutDword("BestLevel", best);
        // Level 6 of the same planet is written so that the jump through the transporter has a
        // level to load.
        WriteLevel(planet, 6, Level(""));
        if (!Play(warp, parameters, planet, 1)) return false;
        // This returns false when no warp was built, which stops the caller's ASSERT before `warp`
        // is dereferenced.
        this->warp = First<WARP_A_TRON>();
        return this->warp != nullptr;
    }
    WARP_A_TRON* warp = nullptr;
};

TEST(WarpActiveTest, TheBestLevelDecides) {
    struct Case {
        DWORD best;
        unsigned planet;
        bool active;
    } cases[] = {
        {0x0206, 2, true}, {0x0206, 3, false}, {0x0206, 1, true}, {0x0205, 2, false}, {0x0300, 1, true},
        {0x0300, 3, true}, {0x0000, 2, true},  {0x0106, 1, true}, {0x0101, 1, false}, {0x0301, 2, true},
    };
    // The high byte is the planet and the low byte the level. 0x0206 becomes LEVEL(2, 6), which
    // lights the warp on planets 1 and 2 but not 3, while 0x0205 leaves planet 2 dark.
    for (const Case& c : cases)
        EXPECT_EQ(WARP_A_TRON::IsActive(LEVEL(c.best >> 8, c.best & 0xFF), c.planet), c.active)
            << std::hex << c.best << " on planet " << c.planet;
}

TEST_F(WarpTest, AnActiveWarpGlowsAndHasAnInvisibleTouchArea) {
    // Best level (1, 6) on planet 1 gives an active warp: the glowing frame, a 100-px lens offset
    // by (37, 50) from the machine's screen corner, and a touch area of type LevelTransporter that
    // is never drawn.
    ASSERT_TRUE(PlayWarp(1, 0x0106));
    EXPECT_EQ(warp->GetCurrentImage(), 1);
    ASSERT_NE(warp->lens, nullptr);
    EXPECT_EQ(warp->lens->Width(), 100);
    EXPECT_EQ(warp->lens->left, warp->ScreenX() + 37);
    EXPECT_EQ(warp->lens->top, warp->ScreenY() + 50);
    const WARP_A_TRON::Transporter& area = warp->transporter;
    EXPECT_EQ(area.GetType(), "LevelTransporter");
    EXPECT_EQ(area.m_draw, 0);
    EXPECT_EQ(area.Width(), 60); // "warp collide.png"
    // Centred on the machine (176 x 160 at (400, 100)), then 2 px left and 10 px down.
    EXPECT_EQ(area.WorldX(), 400 + (176 - 60) / 2 - 2);
    EXPECT_EQ(area.WorldY(), 100 + (160 - 60) / 2 + 10);
    // Only an inactive warp takes the "Land" type, which makes it solid.
    EXPECT_NE(warp->GetType(), "Land");
}

TEST_F(WarpTest, AnInactiveWarpIsASolidDeadMachine) {
    struct Case {
        unsigned planet;
        DWORD best;
    } cases[] = {{1, 0}, {2, 0x0106}, {1, 0x0105}};
    for (const Case& c : cases) {
        ASSERT_TRUE(PlayWarp(c.planet, c.best)) << c.best;
        EXPECT_EQ(warp->GetType(), "Land") << c.best;
        EXPECT_EQ(warp->GetCurrentImage(), 0) << c.best;
        EXPECT_EQ(warp->lens, nullptr) << c.best;
        EXPECT_EQ(warp->transporter.Width(), 0) << c.best;
        // The level is cleared so that the next PlayWarp builds its warp afresh rather than
        // finding this one first.
        app->ClearLevel();
    }
}

TEST_F(WarpTest, FlyingIntoTheTouchAreaJumpsToLevelSix) {
    ASSERT_TRUE(PlayWarp(2, 0x0206));
    const CRect area = warp->transporter.WorldRect();
    // The cab is put at the centre of the touch area. Up to 20 frames are allowed for the game to
    // reach START_LEVEL, and then it must be level 6 of the same planet.
    PlaceCab(area.CenterPoint().x, area.CenterPoint().y);
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == START_LEVEL; }, 20));
    EXPECT_EQ(app->CurrentLevel(), LEVEL(2, 6));
}

TEST_F(WarpTest, TheLensFollowsTheMachineAsTheWorldScrolls) {
    // The view moves to the cab, far to the right of where it showed while the level loaded.
    ASSERT_TRUE(PlayWarp(1, 0x0106, std::string(kWarp) + "\n[Start]\nPiece=Taxi\nXPos=1500\nYPos=100\n",
                         "Left=0\nRight=2000\nTop=0\nBottom=600\nGravity=0, 0\n"));
    // The machine sits at world x 400, so a screen x below 400 proves the view has already
    // scrolled right towards the cab at x 1500. The level is 2000 wide with no gravity, so the cab
    // stays put.
    ASSERT_LT(warp->ScreenX(), 400);
    EXPECT_EQ(warp->lens->left, warp->ScreenX() + 37);
    EXPECT_EQ(warp->lens->top, warp->ScreenY() + 50);
    // After a 100-px scroll and one frame, the lens must have moved by the same amount as the
    // machine.
    LUMEN::Scroll(100, 0);
    Frame();
    EXPECT_EQ(warp->lens->left, warp->ScreenX() + 37);
}

TEST_F(WarpTest, ALevelFileNameOutsideTheDataFolderLoadsNoTouchArea) {
    KvLogCapture log;
    ASSERT_TRUE(PlayWarp(1, 0x0106,
                         "[Warp]\nType=WarpATron\nFileName=..\\Art\\Vuzeverivu\\Warp\\warp.png\nXPos=400\n"));
    EXPECT_EQ(warp->transporter.Width(), 0);
    EXPECT_GE(log.WarningsContaining("FileName"), 1);
    Frame(10);
    EXPECT_EQ(app->CurrentState(), PLAYING);
}

TEST_F(WarpTest, ClearingTheLevelTakesTheLensOffTheCab) {
    ASSERT_TRUE(PlayWarp(1, 0x0106));
    // The cab drawn through the lens (beside the touch area), then the lens gone: the cab must not
    // draw through it again.
    PlaceCab(530, 248);
    Frame(2);
    ASSERT_EQ(app->CurrentState(), PLAYING);
    app->ClearLevel();
    app->m_taxi.Show();
    app->m_taxi.DrawToBack();
    // There is no check beyond reaching this line: drawing the cab must not reach the lens that
    // ClearLevel removed.
    SUCCEED();
}

TEST_F(HazardTest, ASecretBonusIsNeverDrawnAndPaysOnce) {
    // Draw=true in the section is overridden, since the bonus is never drawn. Touching it adds
    // 1000 once and hides it, and three more frames over the same spot add nothing.
    ASSERT_TRUE(Play(
        "[Secret]\nType=SecretBonus\nFilename=Art\\Common\\secret.png\nDraw=true\nXPos=400\nYPos=300\n"));
    SECRET_BONUS* bonus = First<SECRET_BONUS>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetType(), "SecretBonus");
    EXPECT_EQ(bonus->m_draw, 0);
    const int before = app->m_score;
    PlaceCab(bonus->WorldXCenter(), bonus->WorldYCenter());
    Frame(3);
    EXPECT_EQ(app->m_score, before + 1000);
    EXPECT_FALSE(bonus->IsVisible());
    Frame(3);
    EXPECT_EQ(app->m_score, before + 1000);
}

TEST_F(HazardTest, BlackHolesAddAWellAtTheirCentreWhenTheLevelStarts) {
    // Pictures of 96 x 96: the centres are (348, 248) and (648, 248).
    const std::string hole =
        "Type=BlackHole\nFilename=Art\\DAZERIRED\\blackhole.png\nCols=4\nRows=1\nNumImages=4\n";
    struct Case {
        const char* what;
        std::string sections;
        int probeX, probeY;
        // The expected velocities fit a pull of strength / distance / 1000 px/s towards each
        // centre. For example, 2000000 / 100 / 1000 = 20 pulls left, and at 548 the two wells give
        // -2000000 / 200 / 1000 + 4000000 / 100 / 1000 = -10 + 40.
        int vx, vy; // px/s after one pull
    } cases[] = {
        {"one well, 100 px to the right of it", "[H]\n" + hole + "XPos=300\nYPos=200\nGravity=2000000\n", 448,
         248, -20, 0},
        {"one well, 200 px below it", "[H]\n" + hole + "XPos=300\nYPos=200\nGravity=2000000\n", 348, 448, 0,
         -10},
        {"at the well's centre", "[H]\n" + hole + "XPos=300\nYPos=200\nGravity=2000000\n", 348, 248, 0, 0},
        {"no strength", "[H]\n" + hole + "XPos=300\nYPos=200\n", 448, 248, 0, 0},
        {"a negative strength pushes", "[H]\n" + hole + "XPos=300\nYPos=200\nGravity=-2000000\n", 448, 248,
         20, 0},
        {"two wells, each at its own centre",
         "[H1]\n" + hole + "XPos=300\nYPos=200\nGravity=2000000\n[H2]\n" + hole +
             "XPos=600\nYPos=200\nGravity=4000000\n",
         448, 248, -20 + 20, 0},
        {"two wells, nearer the second",
         "[H1]\n" + hole + "XPos=300\nYPos=200\nGravity=2000000\n[H2]\n" + hole +
             "XPos=600\nYPos=200\nGravity=4000000\n",
         548, 248, -10 + 40, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Play(c.sections)) << c.what;
        // Right after Play no hole has `started` set, yet the wells below already pull.
        for (BLACK_HOLE* h : All<BLACK_HOLE>()) EXPECT_FALSE(h->started) << c.what;
        // The probe is a bare sprite starting at zero velocity, so after ApplyGravity its velocity
        // is exactly the pull.
        KvSprite probe(1, false, false);
        probe.SetWorldPos(c.probeX, c.probeY);
        app->ApplyGravity(&probe, 0);
        EXPECT_EQ(probe.GetXVelocity(), c.vx) << c.what;
        EXPECT_EQ(probe.GetYVelocity(), c.vy) << c.what;
        // The level is cleared so that the wells of this case do not add to the next one.
        app->ClearLevel();
    }
}

TEST_F(HazardTest, ABlackHoleStandsStill) {
    ASSERT_TRUE(
        Play("[H]\nType=BlackHole\nFilename=Art\\DAZERIRED\\blackhole.png\nCols=4\nRows=1\nNumImages=4\n"
             "XPos=500\nYPos=300\nXVel=80\nYVel=40\nGravity=1000\n"));
    BLACK_HOLE* hole = First<BLACK_HOLE>();
    Frame(50);
    EXPECT_EQ(hole->WorldX(), 500);
    EXPECT_EQ(hole->WorldY(), 300);
}

} // namespace
} // namespace hazardtest
