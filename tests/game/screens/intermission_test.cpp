// The intermission: the level it makes current ("ForceLevel" honoured only for a level that
// exists), the display, the read-out, the lights, how long it lasts, the input that ends it, and
// what leaving takes away.
#include "screens_fixture.h"

#include "animation/kv_animation.h"
#include "animation/star.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "screens/state_intermission.h"
#include "tessel/kv_log.h"

#include <string>
#include <vector>

namespace screenstest {
namespace {

using namespace intermission;

// Every test enters INTERMISSION from INTRO through Enter. START_LEVEL is only recorded, so a test
// sees only that the state was reached.
class IntermissionTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartAtIntro();
        // The level start only records: what matters here is that it is reached.
        app->RecordRow(START_LEVEL);
    }
    // Entry always starts from INTRO, so a test that is already inside runs the intermission's
    // entry code again. The planet and level set here are what ForceLevel may replace.
    void Enter(int planet, int level = 1) {
        if (app->CurrentState() != INTRO) app->ChangeState(INTRO);
        app->m_planet = planet;
        app->m_level = level;
        app->ChangeState(INTERMISSION);
        ASSERT_EQ(app->CurrentState(), INTERMISSION);
    }
    bool EndsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    // Counts the pixels of the display's area, 200 by 100 from (15, 20), whose low 24 bits equal
    // the colour the flying font is given on entry.
    int DisplayPixels() const {
        int n = 0;
        for (int y = 20; y < 120; ++y)
            for (int x = 15; x < 215; ++x)
                if ((harness->Pixel(x, y) & 0xFFFFFF) == 0xCCFFCC) ++n;
        return n;
    }
};

TEST_F(IntermissionTest, ForceLevelIsHonouredOnlyForALevelThatExists) {
    struct Case {
        const char* what;
        bool set;
        DWORD value;
        int planet, level; // the level made current
        bool warns;
    };
    // Each case pairs a stored ForceLevel with the planet and level expected. Every value that
    // names no existing level falls back to planet 1, level 1 and warns.
    const Case cases[] = {
        {"absent", false, 0, 1, 1, false},
        {"zero", true, 0, 1, 1, false},
        {"planet 2, level 3", true, 0x0203, 2, 3, false},
        {"planet 0", true, 0x0007, 1, 1, true},
        {"level 0", true, 0x0200, 1, 1, true},
        {"missing level", true, 0x0109, 1, 1, true},
        {"missing planet", true, 0x0901, 1, 1, true},
        {"largest planet", true, 0xFFFFFF01, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value is written and never erased, so the "absent" case has to run first.
        if (c.set) app->PutDword("ForceLevel", c.value);
        // Clears the warn-once memory so each case may warn anew.
        KvResetWarnOnce();
        KvLogCapture log;
        Enter(1);
        EXPECT_EQ(app->m_planet, c.planet);
        EXPECT_EQ(app->m_level, c.level);
        const std::string file = CurrentLevelFile();
        // The level file lies under SKILL<planet> and ends in Level_00<level>.map. That form fits
        // only single-digit levels.
        EXPECT_NE(file.find("SKILL" + std::to_string(c.planet)), std::string::npos) << file;
        EXPECT_TRUE(EndsWith(file, "Level_00" + std::to_string(c.level) + ".map")) << file;
        // The display names the planet chosen on the intro.
        EXPECT_EQ(std::string(display.GetText()), "[CENTER]NEXT PLANET\n\n[CENTER]VUZEVERIVU");
        EXPECT_EQ(log.WarningsContaining("ForceLevel"), c.warns ? 1 : 0);
        // Once per run.
        Enter(1);
        // A second entry in the same run does not warn again, so the count stays at one.
        EXPECT_EQ(log.WarningsContaining("ForceLevel"), c.warns ? 1 : 0);
    }
}

TEST_F(IntermissionTest, DisplayNamesThePlanetAheadInItsColour) {
    struct Case {
        int planet;
        const char* text;
    };
    const Case cases[] = {
        {1, "[CENTER]NEXT PLANET\n\n[CENTER]VUZEVERIVU"}, {2, "[CENTER]NEXT PLANET\n\n[CENTER]ZIZAZ7"},
        {3, "[CENTER]NEXT PLANET\n\n[CENTER]DAZERIRED"},  {4, "[CENTER]NEXT PLANET\n\n[CENTER]CREDITS"},
        {5, "[CENTER]NEXT PLANET\n\n[CENTER]"},           {0, "[CENTER]NEXT PLANET\n\n[CENTER]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet);
        // The font is made white first, so the colour check proves the entry sets it rather than
        // an earlier case.
        app->m_flyingFont.SetColor(0xFFFFFF);
        Enter(c.planet);
        EXPECT_EQ(std::string(display.GetText()), c.text);
        EXPECT_EQ(app->m_flyingFont.GetColor(), 0xCCFFCCu);
        EXPECT_FALSE(LUMEN::CursorShown());
    }
}

TEST_F(IntermissionTest, ReadoutMovesUpOnePlaceEachSecondAndKeepsItsPlaceAcrossVisits) {
    Enter(1);
    // Returns the index of the readout slot where the given line stands, or -1 if it stands in
    // none.
    auto place = [](int line) {
        for (int p = 0; p < ReadoutLines; ++p)
            if (readout[line].ScreenX() == readoutPositions[p].x &&
                readout[line].ScreenY() == readoutPositions[p].y)
                return p;
        return -1;
    };
    std::vector<int> start;
    for (int i = 0; i < ReadoutLines; ++i) start.push_back(place(i));
    // Line i stands in slot (readoutOffset + i) modulo ReadoutLines.
    for (int i = 0; i < ReadoutLines; ++i) EXPECT_EQ(start[i], (readoutOffset + i) % ReadoutLines);
    for (int step = 1; step <= ReadoutLines; ++step) {
        SCOPED_TRACE(step);
        const int before = readoutOffset;
        int waited = 0;
        while (readoutOffset == before && waited < 200) {
            Step();
            ++waited;
        }
        // Never sooner than a second after the last step (10 ms frames).
        EXPECT_GE(waited, 100);
        EXPECT_LE(waited, 101);
        // Each move adds 7 to the offset, wrapped by ReadoutLines.
        EXPECT_EQ(readoutOffset, (before + 7) % ReadoutLines);
        for (int i = 0; i < ReadoutLines; ++i) EXPECT_EQ(place(i), (readoutOffset + i) % ReadoutLines) << i;
        // Partway through the cycle the visit ends, and the next entry must take up the same
        // offset.
        if (step == 3) {
            // A visit's end keeps the places: the next visit goes on from them.
            const int kept = readoutOffset;
            app->ChangeState(INTRO);
            Enter(1);
            EXPECT_EQ(readoutOffset, kept);
        }
    }
    // After ReadoutLines moves of 7 the offset is back where it began, since 7 × ReadoutLines is a
    // multiple of ReadoutLines.
    for (int i = 0; i < ReadoutLines; ++i) EXPECT_EQ(place(i), start[i]);
}

TEST_F(IntermissionTest, LastsTenSeconds) {
    Enter(1);
    // Time stops 1 ms short of 10000. The next animate stays, and one more millisecond moves on to
    // START_LEVEL.
    harness->Advance(9999 - app->TimeInState());
    ASSERT_EQ(app->TimeInState(), 9999u);
    app->IntermissionAnimate();
    EXPECT_EQ(app->CurrentState(), INTERMISSION);
    harness->Advance(1);
    app->IntermissionAnimate();
    EXPECT_EQ(app->CurrentState(), START_LEVEL);
    // Through the frames, too.
    Enter(1);
    // Run in frames: 9900 ms still leaves it inside, and 200 more cross the 10-second mark.
    Run(9900);
    EXPECT_EQ(app->CurrentState(), INTERMISSION);
    Run(200);
    EXPECT_EQ(app->CurrentState(), START_LEVEL);
}

TEST_F(IntermissionTest, EscGoesBackAnyOtherKeyOrAClickStartsTheLevel) {
    struct Case {
        const char* key; // null: a left click
        unsigned next;
    };
    const Case cases[] = {
        {"Escape", INTRO},       {"A", START_LEVEL},  {"Space", START_LEVEL},
        {"Return", START_LEVEL}, {"F1", START_LEVEL}, {nullptr, START_LEVEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "click");
        Enter(1);
        Step();
        if (c.key)
            harness->TapKey(c.key);
        else
            harness->Click(400, 300);
        Step(3);
        EXPECT_EQ(app->CurrentState(), c.next);
    }
}

TEST_F(IntermissionTest, LightsPlayTheirSixFramesLooping) {
    Enter(1);
    std::vector<int> frames;
    for (int i = 0; i < 200; ++i) {
        Step();
        ASSERT_EQ(leftLights.GetCurrentImage(), rightLights.GetCurrentImage());
        frames.push_back(leftLights.GetCurrentImage());
    }
    // Runs of one frame: 15 frames of 10 ms each, but the first and last may be cut.
    std::vector<std::pair<int, int>> runs;
    for (int f : frames) {
        if (runs.empty() || runs.back().first != f)
            runs.push_back({f, 1});
        else
            ++runs.back().second;
    }
    // 200 frames at 15 per image give about 13 runs, so at least 12 are expected.
    ASSERT_GE(runs.size(), 12u);
    // The six images go up 0 to 3 and back down through 2 and 1.
    const int cycle[] = {0, 1, 2, 3, 2, 1};
    int at = -1;
    for (int k = 0; k < 6; ++k)
        if (cycle[k] == runs[1].first && cycle[(k + 5) % 6] == runs[0].first) at = k;
    ASSERT_GE(at, 0) << runs[0].first << " " << runs[1].first;
    // The first and last runs are skipped because they may be cut short. Every other run must last
    // 15 frames, 150 ms.
    for (size_t r = 1; r + 1 < runs.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(runs[r].first, cycle[(at + r - 1) % 6]);
        EXPECT_EQ(runs[r].second, 15);
    }
}

TEST_F(IntermissionTest, LeavingTakesTheSceneAwayAndStopsTheStarsAndMusic) {
    Enter(1);
    Run(500);
    EXPECT_TRUE(display.IsRegistered());
    EXPECT_TRUE(dice.IsAnimating());
    int stars = 0;
    // Counts the stars of the shared pool that are drawn, which must fall to none on leaving.
    for (int i = 0; i < STAR::PoolSize; ++i) stars += STAR::Pool()[i].IsRegistered();
    EXPECT_GT(stars, 0);
    harness->TapKey("Escape");
    Step(2);
    ASSERT_EQ(app->CurrentState(), INTRO);
    for (int i = 0; i < STAR::PoolSize; ++i) ASSERT_FALSE(STAR::Pool()[i].IsRegistered()) << i;
    for (const KvOverlay* o :
         {static_cast<const KvOverlay*>(&background[0]), static_cast<const KvOverlay*>(&cockpit[3]),
          static_cast<const KvOverlay*>(&dice), static_cast<const KvOverlay*>(&mug),
          static_cast<const KvOverlay*>(&leftLights), static_cast<const KvOverlay*>(&display),
          static_cast<const KvOverlay*>(&readout[7])})
        EXPECT_FALSE(o->IsRegistered());
    // The music is checked only when the harness has an audio device.
    if (harness->Audio()) {
        EXPECT_EQ(harness->Audio()->CurrentSong(), "");
    }
}

TEST_F(IntermissionTest, UninitDeletesTheLightsAndIsHarmlessWithoutInit) {
    Enter(1);
    // Two animations: the left and right lights.
    EXPECT_EQ(lights.GetCount(), 2);
    const int live = KvAnimation::LiveCount();
    app->Uninit();
    // Cleared because the app was uninitialised by hand.
    initialised = false;
    EXPECT_EQ(lights.GetCount(), 0);
    EXPECT_EQ(KvAnimation::LiveCount(), live - 2);
    MakeApp();
    // IntermissionUninit on a fresh app whose intermission was never initialised leaves the count
    // at 0.
    app->IntermissionUninit();
    EXPECT_EQ(lights.GetCount(), 0);
}

TEST_F(IntermissionTest, DisplayIsDrawnInFullAfterAnotherBoxUsedTheFlyingFont) {
    Enter(2);
    Step(3);
    const int first = DisplayPixels();
    EXPECT_GT(first, 50);
    app->ChangeState(INTRO);
    // The mission screen's box shares the font: its placement below the screen clips the font
    // there, and it paints the font white.
    KvTextBox mission;
    mission.Init(650, 1000, &app->m_flyingFont);
    app->m_flyingFont.SetColor(0xFFFFFF);
    mission.SetScreenPos(75, 600);
    mission.SetText("CREDITS");
    mission.RegisterThis();
    Step(2);
    mission.UnregisterThis();
    Enter(2);
    Step(3);
    // The same count as before shows the entry undoes both the other box's clip and its white
    // colour.
    EXPECT_EQ(DisplayPixels(), first);
}

} // namespace
} // namespace screenstest
