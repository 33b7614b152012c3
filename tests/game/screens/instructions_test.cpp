// The instructions: the quick-start guide at start-up (four pages, the check box that keeps it
// on) and the help from the intro (seven pages), "MORE", "PLAY" and Esc, the check box's effect on
// the buttons and on the next start, the magnifier, the light's sweep and the planet's orbit.
#include "screens_options_fixture.h"

#include "lumen/lumen.h"
#include "screens/state_instructions.h"

#include <cmath>
#include <string>
#include <vector>

namespace screenstest {
namespace {

using namespace instructions;
using Names = std::vector<std::string>;

class InstructionsTest : public OptionsScreensTest {
protected:
    // The program's start with "QuickStart" absent: the guide in quick-start mode.
    void StartWithGuide() {
        MakeApp();
        StartApp();
        ASSERT_EQ(app->CurrentState(), INSTRUCTIONS);
        ASSERT_TRUE(app->m_quickStartMode);
    }
    void PressMore(int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(more.IsButtonRegistered());
            Click(more);
        }
    }
};

TEST_F(InstructionsTest, PagesOfTheGuideAndOfTheHelp) {
    struct Case {
        bool quickStart;
        int pages;
        Names firstButtons;
        Names lastButtons;
    };
    const Case cases[] = {
        {true, 4, {"CHECK", "MORE"}, {"CHECK", "PLAY"}},
        {false, 7, {"MORE"}, {"PLAY"}},
    };
    StartAtIntro();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quickStart);
        app->m_quickStartMode = c.quickStart;
        app->ChangeState(INSTRUCTIONS);
        EXPECT_EQ(pageCounter, 0);
        EXPECT_EQ(ButtonNames(), c.firstButtons);
        EXPECT_EQ(check.IsButtonRegistered(), c.quickStart);
        EXPECT_EQ(LUMEN::GetCursorPos().x, more.ScreenXCenter());
        EXPECT_EQ(page.ScreenY(), PageY);
        EXPECT_GT(page.Width(), 0);
        PressMore(c.pages - 2);
        EXPECT_EQ(ButtonNames(), c.firstButtons);
        PressMore(1);
        EXPECT_EQ(pageCounter, c.pages - 1);
        EXPECT_GT(page.Width(), 0);
        EXPECT_EQ(ButtonNames(), c.lastButtons);
        EXPECT_EQ(play.ScreenX(), more.ScreenX());
        // A "MORE" posted before it gave way turns no page.
        NamedButton stale("MORE");
        app->InstructionsOnButton(&stale.button);
        EXPECT_EQ(pageCounter, c.pages - 1);
        Click(play);
        ASSERT_EQ(app->CurrentState(), INTRO);
        EXPECT_FALSE(app->m_quickStartMode);
        for (KvOverlay* o : std::vector<KvOverlay*>{&backgroundTop, &backgroundBottom, &page, &check, &more,
                                                    &play, &magnifierIcon, &logo, &planet, &magnifyingGlass})
            EXPECT_FALSE(o->IsRegistered());
    }
}

TEST_F(InstructionsTest, ScenarioIntroHelpAndBackWithEsc) {
    StartAtIntro();
    ClickModeButton("HELP");
    ASSERT_EQ(app->CurrentState(), INSTRUCTIONS);
    EXPECT_FALSE(check.IsButtonRegistered());
    // The menu keys reach "MORE".
    harness->TapKey("Space");
    Step(3);
    EXPECT_EQ(pageCounter, 1);
    harness->TapKey("Escape");
    Step(2);
    EXPECT_EQ(app->CurrentState(), INTRO);
    EXPECT_FALSE(more.IsButtonRegistered());
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    // The help again starts on page 1.
    ClickModeButton("HELP");
    EXPECT_EQ(pageCounter, 0);
}

TEST_F(InstructionsTest, CheckBoxWritesQuickStartAndSwapsTheButtons) {
    struct Case {
        const char* name;
        int morePresses; // pages turned before the box is clicked
        int clicks;      // 1: unticked; 2: unticked and ticked again
        Names buttons;
        DWORD stored;
    };
    const Case cases[] = {
        {"untick on page 1", 0, 1, {"CHECK", "PLAY"}, 0},
        {"tick again on page 1", 0, 2, {"CHECK", "MORE"}, 1},
        {"tick again on page 2", 1, 2, {"CHECK", "MORE"}, 1},
        {"tick again on page 3", 2, 2, {"CHECK", "PLAY"}, 1},
        {"untick on page 4", 3, 1, {"CHECK", "PLAY"}, 0},
        {"tick again on page 4", 3, 2, {"CHECK", "PLAY"}, 1},
    };
    StartWithGuide();
    // Leaving clears the quick-start mode: each case enters anew from the intro.
    app->ChangeState(INTRO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->m_quickStartMode = true;
        app->ChangeState(INSTRUCTIONS);
        EXPECT_EQ(check.GetToggleState(), 1);
        EXPECT_EQ(check.GetCurrentImage(), 1);
        PressMore(c.morePresses);
        for (int i = 0; i < c.clicks; ++i) Click(check);
        EXPECT_EQ(check.GetToggleState(), c.clicks == 1 ? 0 : 1);
        EXPECT_EQ(ButtonNames(), c.buttons);
        // Stored as the DWORD 0/1 that every reader of the value agrees on.
        EXPECT_EQ(app->GetDword("QuickStart", 7), c.stored);
        bool asBool = !c.stored;
        app->GetPut("QuickStart", asBool, true);
        EXPECT_EQ(asBool, c.stored == 1);
        app->ChangeState(INTRO);
    }
}

TEST_F(InstructionsTest, ScenarioUntickedGuideIsNotShownAtTheNextStart) {
    StartWithGuide();
    // Landing Gear on the box, where the player moved the cursor.
    LUMEN::SetCursorPos(check.ScreenXCenter(), check.ScreenYCenter());
    harness->TapKey("Space");
    Step(3);
    ASSERT_EQ(check.GetToggleState(), 0);
    EXPECT_EQ(ButtonNames(), (Names{"CHECK", "PLAY"}));
    Click(play);
    ASSERT_EQ(app->CurrentState(), INTRO);
    Restart(-1);
    EXPECT_EQ(app->CurrentState(), INTRO);
    EXPECT_FALSE(app->m_quickStartMode);
    // Ticked again (through the help it cannot be: the help has no box), the guide returns.
    app->Put("QuickStart", true);
    Restart(-1);
    EXPECT_EQ(app->CurrentState(), INSTRUCTIONS);
}

TEST_F(InstructionsTest, MagnifierWhileTheButtonIsHeldOnTheIcon) {
    struct Case {
        const char* name;
        bool pressOnIcon;
        bool releaseAfter;
        bool on;
    };
    const Case cases[] = {
        {"press on the icon", true, false, true},
        {"press elsewhere", false, false, false},
        {"press on the icon and release", true, true, false},
    };
    StartAtIntro();
    app->ChangeState(INSTRUCTIONS);
    EXPECT_EQ(magnifierIcon.ScreenX(), LUMEN::ScrXRes() - magnifierIcon.Width() - 5);
    EXPECT_EQ(magnifierIcon.ScreenY(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int x = c.pressOnIcon ? magnifierIcon.ScreenXCenter() : 300;
        const int y = c.pressOnIcon ? magnifierIcon.ScreenYCenter() : 300;
        harness->MoveMouse(x, y);
        harness->MouseDown();
        if (c.releaseAfter) harness->MouseUp();
        Step(2);
        EXPECT_EQ(magnifierOn, c.on);
        EXPECT_EQ(magnifyingGlass.IsVisible(), c.on);
        EXPECT_EQ(magnifierIcon.IsVisible(), !c.on);
        EXPECT_EQ(LUMEN::CursorShown(), !c.on);
        // The glass and the lens follow the pointer.
        EXPECT_EQ(magnifyingGlass.ScreenX(), x - 50);
        EXPECT_EQ(LensOrigin().x, x - 36);
        EXPECT_EQ(LensOrigin().y, y - 36);
        if (!c.releaseAfter) harness->MouseUp();
        Step(2);
        EXPECT_FALSE(magnifierOn);
        EXPECT_TRUE(LUMEN::CursorShown());
    }
    // Pressed on the icon, then a press elsewhere (without a release) ends it as well.
    harness->MoveMouse(magnifierIcon.ScreenXCenter(), magnifierIcon.ScreenYCenter());
    harness->MouseDown();
    Step(2);
    ASSERT_TRUE(magnifierOn);
    harness->MoveMouse(300, 300);
    Step();
    app->InstructionsOnLButtonDown(1);
    EXPECT_FALSE(magnifierOn);
}

TEST_F(InstructionsTest, LensMagnifiesThePicturesUnderIt) {
    StartAtIntro();
    app->ChangeState(INSTRUCTIONS);
    // Over the first lines of the page's text.
    const int x = 200, y = PageY + 80;
    harness->MoveMouse(x, y);
    Step(2);
    std::vector<uint32_t> plain;
    for (int dy = -30; dy <= 30; dy += 3)
        for (int dx = -30; dx <= 30; dx += 3) plain.push_back(harness->Pixel(x + 14 + dx, y + 14 + dy));
    app->MagnifierOn();
    magnifyingGlass.Hide(); // only the lens counts here
    Step(2);
    int changed = 0;
    size_t i = 0;
    for (int dy = -30; dy <= 30; dy += 3)
        for (int dx = -30; dx <= 30; dx += 3)
            if (harness->Pixel(x + 14 + dx, y + 14 + dy) != plain[i++]) ++changed;
    EXPECT_GT(changed, 0);
    // Leaving the screen ends the magnifier and takes the lens away.
    app->ChangeState(INTRO);
    EXPECT_FALSE(magnifierOn);
    EXPECT_TRUE(LUMEN::CursorShown());
}

TEST_F(InstructionsTest, LightSweepsTheTopInStepsThenStartsAgain) {
    StartAtIntro();
    app->ChangeState(INSTRUCTIONS);
    EXPECT_EQ(LightCentre().x, ParkedLight);
    std::vector<int> xs;
    for (int frame = 0; frame < 250; ++frame) {
        Step();
        xs.push_back(LightCentre().x);
    }
    ASSERT_EQ(xs[0], SweepStartX);
    int parked = -1;
    for (size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] == ParkedLight) {
            // It parks in the step that takes it past 600.
            EXPECT_LE(xs[i - 1], SweepEndX);
            EXPECT_GT(xs[i - 1] + SweepStep, SweepEndX);
            parked = static_cast<int>(i);
            break;
        }
        const int step = xs[i] - xs[i - 1];
        EXPECT_TRUE(step == 0 || step == SweepStep) << i;
    }
    ASSERT_GT(parked, 0);
    // 100 steps of 5 px at one step per 10 ms frame.
    EXPECT_EQ(parked, 101);
    ASSERT_LT(parked + 1, static_cast<int>(xs.size()));
    EXPECT_EQ(xs[parked + 1], SweepStartX);
    EXPECT_EQ(LightCentre().y, SweepY);
    // No step is quicker than 10 ms, however many frames come.
    const int before = LightCentre().x;
    app->InstructionsAnimate();
    app->InstructionsAnimate();
    EXPECT_EQ(LightCentre().x, before);
}

TEST_F(InstructionsTest, PlanetCirclesTheLogoInFrontAndBehindByHalfTurns) {
    StartAtIntro();
    app->ChangeState(INSTRUCTIONS);
    // The logo: 5 px right of the corner, in front of the page's backdrop.
    EXPECT_EQ(logo.ScreenX(), 5);
    EXPECT_EQ(logo.GetGroup(), LogoGroup);
    EXPECT_GT(backgroundTop.GetGroup(), BehindLogoGroup);
    bool front = false, behind = false;
    for (int frame = 0; frame < 250; ++frame) {
        Step();
        const int halfTurns = static_cast<int>(orbit.CurrAngle() / 3.14159265358979323846);
        EXPECT_EQ(planet.GetGroup(), halfTurns % 2 == 1 ? FrontGroup : BehindLogoGroup);
        front = front || planet.GetGroup() == FrontGroup;
        behind = behind || planet.GetGroup() == BehindLogoGroup;
        // The planet's centre stays within the orbit's reach of the focus.
        const double dx = planet.ScreenXCenter() - (logo.ScreenXCenter() - 10);
        const double dy = planet.ScreenYCenter() - logo.ScreenYCenter();
        EXPECT_LE(std::hypot(dx, dy), 62.0);
    }
    EXPECT_TRUE(front);
    EXPECT_TRUE(behind);
    EXPECT_TRUE(planet.IsAnimating());
}

} // namespace
} // namespace screenstest
