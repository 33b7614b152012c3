// The intro: locked planets and mode, the two modes, a fresh score record on leaving, the title
// drop, the menu switch and its end, Esc, the return after a refusal, and a BACK pressed while
// the planet row still flies in.
#include "screens_fixture.h"

#include "lumen/kernel.h"
#include "lumen/lumen.h"
#include "screens/state_intro.h"
#include "tessel/kv_inifile.h"

#include <cstring>
#include <string>

namespace screenstest {
namespace {

using namespace intro;

FlyInButton& Mode(const char* name) {
    for (FlyInButton& b : modeButtons)
        if (std::strcmp(b.Name(), name) == 0) return b;
    return modeButtons[0];
}

FlyInButton& Planet(const char* name) {
    for (FlyInButton& b : planetButtons)
        if (std::strcmp(b.Name(), name) == 0) return b;
    return planetButtons[0];
}

// A press under a name, whatever the menu shows (a button's name is the one it is registered
// under).
struct Named {
    KvButton button;
    explicit Named(const char* name) { button.RegisterButton(name); }
};

// The value of key "A" of a text ini under the overrides in force.
std::string OverriddenA() {
    const char text[] = "A=plain\nEXPERT_A=expert\n";
    KvInifile ini = KvInifile::FromText(text, sizeof(text) - 1);
    return std::string(ini.NullSection().Get("A"));
}

TEST_F(ScreensTest, LockedPlanetsAndModeFollowTheStoredProgress) {
    struct Case {
        int completedPlanet;
        bool finishedGame;
        // What each choice leads to: INTERMISSION (or, for a mode, the planet menu) when open,
        // NOT_AVAILABLE when locked.
        bool zizaz7, dazerired, expert;
    };
    const Case cases[] = {
        {0, false, false, false, false},
        {1, false, true, false, false},
        {2, true, true, true, true},
        // A stored 0xFFFFFFFF is -1, not the highest planet: nothing opens.
        {-1, false, false, false, false},
    };
    StartAtIntro();
    // The notice stays up (its handlers only record), so what the intro set can be seen there.
    app->RecordRow(NOT_AVAILABLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completedPlanet);
        app->PutDword("CompletedPlanet", DWORD(c.completedPlanet));
        app->Put("HasFinishedGame", c.finishedGame);

        struct Choice {
            const char* name;
            bool planet;
            bool open;
            int planetNumber;
        };
        const Choice choices[] = {
            {"Vuzeverivu", true, true, 1},       {"Zizaz7", true, c.zizaz7, 2},
            {"DAZERIRED", true, c.dazerired, 3}, {"HOVERFARE 2", false, true, 0},
            {"EXPERT", false, c.expert, 0},
        };
        for (const Choice& choice : choices) {
            SCOPED_TRACE(choice.name);
            app->m_planet = 0;
            Named press(choice.name);
            app->IntroOnButton(&press.button);
            if (!choice.open) {
                EXPECT_EQ(app->CurrentState(), NOT_AVAILABLE);
                EXPECT_EQ(app->m_modeRefused, !choice.planet);
                EXPECT_EQ(app->m_planet, 0);
            } else if (choice.planet) {
                EXPECT_EQ(app->CurrentState(), INTERMISSION);
                EXPECT_EQ(app->m_planet, choice.planetNumber);
                EXPECT_EQ(app->m_level, 1);
            } else {
                EXPECT_EQ(app->CurrentState(), INTRO);
                EXPECT_TRUE(modeMenuLeaving);
            }
            app->ChangeState(INTRO);
            EXPECT_FALSE(modeMenuLeaving);
            EXPECT_FALSE(app->m_modeRefused);
        }
    }
}

TEST_F(ScreensTest, ModeSetsTheOverridesAndLeavingStartsAFreshScoreRecord) {
    StartAtIntro();
    app->Put("HasFinishedGame", true);
    struct Case {
        const char* mode;
        int gameMode;
        const char* a;
        int lives, pointsPerLife;
    };
    const Case cases[] = {
        {"EXPERT", 1, "expert", 3, 20000},
        {"HOVERFARE 2", 0, "plain", 4, 10000}, // after an EXPERT game the prefix goes again
        {"EXPERT", 1, "expert", 3, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        app->AddScore(12345, false);
        app->m_lives = 0;
        Named press(c.mode);
        app->IntroOnButton(&press.button);
        EXPECT_EQ(app->m_gameMode, c.gameMode);
        EXPECT_EQ(OverriddenA(), c.a);
        app->ChangeState(HIGHSCORES);
        EXPECT_EQ(app->m_lives, c.lives);
        EXPECT_EQ(app->m_pointsPerLife, c.pointsPerLife);
        EXPECT_EQ(app->m_score, 0);
        app->ChangeState(INTRO);
    }
    KvInifile::SetOverrides(nullptr, 0);
}

TEST_F(ScreensTest, TitleDropsOnEveryEntryButTheReturnFromOptions) {
    StartAtIntro();
    const int restY = app->m_title.ScreenY();
    EXPECT_EQ(title.ScreenY(), -title.Height());
    EXPECT_EQ(title.GetTrajectory(), &title.drop);
    ASSERT_TRUE(RunUntil([] { return title.GetTrajectory() == nullptr; }, 3000));
    EXPECT_EQ(title.ScreenY(), restY);
    EXPECT_EQ(titleGlass.ScreenX(), 44);
    // To OPTIONS and back: the title stands in place.
    app->ChangeState(OPTIONS);
    if (app->CurrentState() != INTRO) app->ChangeState(INTRO);
    EXPECT_EQ(title.ScreenY(), restY);
    EXPECT_EQ(title.GetTrajectory(), nullptr);
    EXPECT_EQ(titleGlass.ScreenX(), 44);
    // From anywhere else it drops again.
    app->ChangeState(HIGHSCORES);
    app->ChangeState(INTRO);
    EXPECT_EQ(title.ScreenY(), -title.Height());
    EXPECT_EQ(title.GetTrajectory(), &title.drop);
    EXPECT_EQ(titleGlass.ScreenX(), -titleGlass.Width());
}

TEST_F(ScreensTest, DuringTheMenuSwitchPressesAndKeysAreIgnored) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Press(Mode("HOVERFARE 2").button);
    Step(2);
    ASSERT_TRUE(modeMenuLeaving);
    EXPECT_TRUE(ButtonNames().empty());
    const POINT cursor = LUMEN::GetCursorPos();
    Named planet("Vuzeverivu"), quit("QUIT");
    app->IntroOnButton(&planet.button);
    app->IntroOnButton(&quit.button);
    EXPECT_EQ(app->CurrentState(), INTRO);
    EXPECT_FALSE(lumen::StopRequested());
    EXPECT_FALSE(app->IntroOnKey(0x270000)); // Thrust Right
    EXPECT_FALSE(app->IntroOnKey(27));
    EXPECT_EQ(LUMEN::GetCursorPos().x, cursor.x);
    Step(2);
    EXPECT_FALSE(planetMenuLeaving);
}

TEST_F(ScreensTest, ASecondRunAfterOneThatEndedMidSwitchSlidesTheMenuInWhole) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Press(Mode("HOVERFARE 2").button);
    Step(2);
    ASSERT_TRUE(modeMenuLeaving);
    // The run ends during the switch; the next application starts in the same process.
    TearDown();
    SetUp();
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Run(100);
    EXPECT_EQ(modeHeading.ScreenX(), 179);
    EXPECT_EQ(modeText.ScreenX(), 120);
}

TEST_F(ScreensTest, SwitchEndsWhenEverySpriteIsFiftyPixelsOffScreen) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    app->LeaveModeMenu();
    KvSprite* sprites[] = {
        &modeButtons[0].sprite, &modeButtons[1].sprite, &modeButtons[2].sprite, &modeButtons[3].sprite,
        &modeButtons[4].sprite, &modeButtons[5].sprite, &modeHeading,           &modeText};
    // All but one stand 50 px off the right edge; the last one 49 px.
    for (KvSprite* s : sprites) {
        s->SetXAccel(0);
        s->SetYAccel(0);
        s->SetVelocity(0, 0);
        s->SetScreenPos(850, 300);
    }
    modeText.SetScreenPos(849, 300);
    app->IntroAnimate();
    EXPECT_TRUE(modeMenuLeaving);
    EXPECT_FALSE(planetButtons[0].sprite.IsRegistered());
    EXPECT_FALSE(modeButtons[0].sprite.IsVisible());
    EXPECT_TRUE(modeText.IsVisible());
    // Off the left edge by its width and 50 more counts as well.
    modeText.SetScreenPos(-modeText.Width() - 50, 300);
    app->IntroAnimate();
    EXPECT_FALSE(modeMenuLeaving);
    EXPECT_FALSE(modeText.IsRegistered());
    EXPECT_TRUE(planetButtons[0].sprite.IsRegistered());
    EXPECT_TRUE(planetHeading.IsRegistered());
}

TEST_F(ScreensTest, RealSlideOutReachesThePlanetMenuAndBack) {
    StartAtIntro();
    OpenPlanetMenu();
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"BACK", "Vuzeverivu", "Zizaz7", "DAZERIRED"}));
    EXPECT_EQ(LUMEN::GetCursorPos().x, Planet("Vuzeverivu").button.ScreenXCenter());
    for (FlyInButton& b : modeButtons) EXPECT_FALSE(b.sprite.IsRegistered()) << b.Name();
    Press(Planet("BACK").button);
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    EXPECT_EQ(ButtonNames().size(), 6u);
}

TEST_F(ScreensTest, EscPressesBackInThePlanetMenuOnly) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    harness->TapKey("Escape");
    Step(3);
    EXPECT_FALSE(modeMenuLeaving);
    EXPECT_FALSE(lumen::StopRequested());
    EXPECT_EQ(app->CurrentState(), INTRO);
    Press(Mode("HOVERFARE 2").button);
    ASSERT_TRUE(RunUntil([] { return planetButtons[3].button.IsButtonRegistered(); }));
    harness->TapKey("Escape");
    Step(3);
    EXPECT_TRUE(planetMenuLeaving);
}

TEST_F(ScreensTest, AfterARefusalTheIntroReopensTheMenuItCameFrom) {
    StartAtIntro();
    app->RecordRow(NOT_AVAILABLE);
    struct Case {
        bool planetRefused;
        bool planetMenu;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.planetRefused);
        Named press(c.planetRefused ? "Zizaz7" : "EXPERT");
        app->IntroOnButton(&press.button);
        ASSERT_EQ(app->CurrentState(), NOT_AVAILABLE);
        // What the notice's "OK" does.
        if (!app->m_modeRefused) app->m_reopenPlanetMenu = true;
        app->ChangeState(INTRO);
        EXPECT_FALSE(app->m_reopenPlanetMenu);
        EXPECT_FALSE(app->m_modeRefused);
        EXPECT_EQ(planetButtons[0].sprite.IsRegistered(), c.planetMenu);
        EXPECT_EQ(modeButtons[0].sprite.IsRegistered(), !c.planetMenu);
    }
}

TEST_F(ScreensTest, BackWhileThePlanetRowStillFliesLeavesNoPlanetButton) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Press(Mode("HOVERFARE 2").button);
    ASSERT_TRUE(RunUntil([] { return planetButtons[0].sprite.IsRegistered(); }));
    // BACK arrives at 500 ms, the planets at 750 ms.
    Run(600);
    ASSERT_TRUE(Planet("BACK").button.IsButtonRegistered());
    ASSERT_FALSE(Planet("Vuzeverivu").button.IsButtonRegistered());
    Press(Planet("BACK").button);
    ASSERT_TRUE(RunUntil([] { return modeButtons[0].sprite.IsRegistered(); }));
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Run(2000);
    for (FlyInButton& b : planetButtons) {
        SCOPED_TRACE(b.Name());
        EXPECT_FALSE(b.button.IsButtonRegistered());
        EXPECT_FALSE(b.sprite.IsRegistered());
    }
    EXPECT_EQ(ButtonNames(),
              (std::vector<std::string>{"QUIT", "OPTIONS", "HELP", "HIGHSCORES", "HOVERFARE 2", "EXPERT"}));
    // A click where a planet button would stand reaches the mode button there, if any, never a
    // planet.
    harness->Click(Planet("Vuzeverivu").button.ScreenXCenter(), Planet("Vuzeverivu").button.ScreenYCenter());
    Step(2);
    EXPECT_NE(app->CurrentState(), INTERMISSION);
}

TEST_F(ScreensTest, ScenarioKeysAloneChooseAPlanetAndStartItsFirstLevel) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    // Landing Gear presses the button under the cursor, which waits on "HOVERFARE 2".
    harness->TapKey("Space");
    ASSERT_TRUE(RunUntil(PlanetMenuReady));
    EXPECT_EQ(app->m_gameMode, 0);
    // "Zizaz7" is locked: the notice, then the planet menu again.
    harness->TapKey("Right");
    Step(2);
    EXPECT_EQ(LUMEN::GetCursorPos().x, Planet("Zizaz7").button.ScreenXCenter());
    harness->TapKey("Return"); // Accept works as Landing Gear
    ASSERT_TRUE(RunUntil([this] { return app->Count("OnEnterState 2") == 1; }, 500));
    // The notice's "OK", once it has flown in, under the cursor.
    ASSERT_TRUE(RunUntil([this] { return ButtonNames() == std::vector<std::string>{"OK"}; }, 1000));
    harness->TapKey("Space");
    ASSERT_TRUE(RunUntil(PlanetMenuReady));
    EXPECT_EQ(app->CurrentState(), INTRO);
    // The cursor waits on "Vuzeverivu" again.
    EXPECT_EQ(LUMEN::GetCursorPos().x, Planet("Vuzeverivu").button.ScreenXCenter());
    harness->TapKey("Space");
    ASSERT_TRUE(RunUntil([this] { return app->CurrentState() == INTERMISSION; }, 500));
    EXPECT_EQ(app->m_planet, 1);
    EXPECT_EQ(app->m_lives, 4);
    harness->TapKey("A");
    ASSERT_TRUE(RunUntil([this] { return app->CurrentState() == START_LEVEL; }, 500));
    EXPECT_NE(CurrentLevelFile().find("Level_001.map"), std::string::npos) << CurrentLevelFile();
}

TEST_F(ScreensTest, QuitEndsTheProgram) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    const KvButton& quit = Mode("QUIT").button;
    harness->Click(quit.ScreenXCenter(), quit.ScreenYCenter());
    Step(2);
    EXPECT_TRUE(lumen::StopRequested());
}

TEST_F(ScreensTest, LeavingTheIntroTakesEverythingOffTheScreen) {
    StartAtIntro();
    OpenPlanetMenu();
    app->RecordRow(HIGHSCORES); // an empty screen: its own backdrop and buttons would show
    app->ChangeState(HIGHSCORES);
    EXPECT_TRUE(ButtonNames().empty());
    EXPECT_FALSE(app->m_starsBackdrop.IsRegistered());
    EXPECT_FALSE(title.IsRegistered());
    EXPECT_FALSE(titleGlass.IsRegistered());
    for (FlyInButton& b : planetButtons)
        EXPECT_FALSE(b.button.IsButtonRegistered() || b.sprite.IsRegistered());
    for (FlyInButton& b : modeButtons) EXPECT_FALSE(b.button.IsButtonRegistered() || b.sprite.IsRegistered());
    for (KvSprite* s : {static_cast<KvSprite*>(&modeHeading), static_cast<KvSprite*>(&modeText),
                        static_cast<KvSprite*>(&planetHeading), static_cast<KvSprite*>(&planetText)})
        EXPECT_FALSE(s->IsRegistered());
}

} // namespace
} // namespace screenstest
