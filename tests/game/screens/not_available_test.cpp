// The not-available notice: the reason shown for a refused planet or mode, its layout and
// slide-ins, "OK" pressable only once it has arrived, and the way back to the menu refused from.
#include "screens_options_fixture.h"

#include "lumen/lumen.h"
#include "screens/state_intro.h"
#include "screens/state_not_available.h"

#include <string>

namespace screenstest {
namespace {

using namespace not_available;

// Whether the overlay shows exactly the picture of that file.
bool ShowsPicture(KvOverlay& shown, const char* file) {
    KvManualSprite reference;
    if (!reference.InitKeyed(file, true, 1, 1, 1)) return false;
    if (reference.Width() != shown.Width() || reference.Height() != shown.Height()) return false;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if (reference.GetPixel(x, y) != shown.GetPixel(x, y)) return false;
    return true;
}

bool OkArrived() {
    return ok.button.IsButtonRegistered();
}

class NotAvailableTest : public OptionsScreensTest {};

TEST_F(NotAvailableTest, ScenarioRefusalShowsItsReasonAndOkGoesBackToTheMenuRefusedFrom) {
    struct Case {
        const char* choice;
        const char* reasonPicture;
        bool planetMenuAfter;
    };
    const Case cases[] = {
        {"Zizaz7", PlanetReasonPicture, true},
        {"DAZERIRED", PlanetReasonPicture, true},
        {"EXPERT", ModeReasonPicture, false},
    };
    StartAtIntro();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        NamedButton press(c.choice);
        app->IntroOnButton(&press.button);
        ASSERT_EQ(app->CurrentState(), NOT_AVAILABLE);
        EXPECT_TRUE(ShowsPicture(headline, HeadlinePicture));
        EXPECT_TRUE(ShowsPicture(reason, c.reasonPicture));
        EXPECT_TRUE(app->m_starsBackdrop.IsRegistered());
        EXPECT_TRUE(app->m_title.IsRegistered());
        EXPECT_TRUE(app->m_titleGlass.IsRegistered());
        // The cursor waits on "OK" while it flies in.
        EXPECT_EQ(LUMEN::GetCursorPos().x, ok.button.ScreenXCenter());
        EXPECT_EQ(LUMEN::GetCursorPos().y, ok.button.ScreenYCenter());
        ASSERT_TRUE(RunUntil(OkArrived, 1000));
        EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"OK"}));
        // Landing Gear presses it.
        harness->TapKey("Space");
        ASSERT_TRUE(RunUntil([this] { return app->CurrentState() == INTRO; }, 100));
        EXPECT_FALSE(headline.IsRegistered());
        EXPECT_FALSE(reason.IsRegistered());
        EXPECT_FALSE(ok.button.IsButtonRegistered());
        EXPECT_EQ(intro::planetButtons[0].sprite.IsRegistered(), c.planetMenuAfter);
        EXPECT_EQ(intro::modeButtons[0].sprite.IsRegistered(), !c.planetMenuAfter);
        ASSERT_TRUE(RunUntil(c.planetMenuAfter ? PlanetMenuReady : ModeMenuReady));
    }
}

TEST_F(NotAvailableTest, PicturesAndOkSlideIntoTheirPlaces) {
    StartAtIntro();
    NamedButton press("Zizaz7");
    app->IntroOnButton(&press.button);
    ASSERT_EQ(app->CurrentState(), NOT_AVAILABLE);
    // At the start of the slides: the headline left of the screen, the reason right of it, "OK"
    // below it.
    EXPECT_EQ(headline.ScreenX(), -headline.Width());
    EXPECT_EQ(reason.ScreenX(), LUMEN::ScrXRes());
    EXPECT_EQ(ok.sprite.ScreenY(), LUMEN::ScrYRes());
    ASSERT_TRUE(RunUntil(
        [] { return headline.GetTrajectory() == nullptr && reason.GetTrajectory() == nullptr; }, 1000));
    EXPECT_EQ(headline.ScreenX(), LUMEN::ScrXRes() / 2 - headline.Width() / 2);
    EXPECT_EQ(headline.ScreenY(), LUMEN::ScrYRes() / 2 - headline.Height() / 2 + HeadlineDrop);
    EXPECT_EQ(reason.ScreenX(), headline.ScreenX());
    EXPECT_EQ(reason.ScreenY(), headline.ScreenY() + headline.Height());
    EXPECT_EQ(ok.button.ScreenX(), OkX);
    EXPECT_EQ(ok.button.ScreenY(), OkY);
    EXPECT_FALSE(ok.sprite.IsRegistered());
}

TEST_F(NotAvailableTest, OkCannotBePressedBeforeItsSpriteHasArrived) {
    StartAtIntro();
    NamedButton press("Zizaz7");
    app->IntroOnButton(&press.button);
    ASSERT_EQ(app->CurrentState(), NOT_AVAILABLE);
    Step();
    EXPECT_TRUE(ButtonNames().empty());
    harness->TapKey("Space");
    Step(3);
    harness->Click(ok.button.ScreenXCenter(), ok.button.ScreenYCenter());
    Step(3);
    // A press posted for it anyway is ignored too.
    app->NotAvailableOnButton(&ok.button);
    EXPECT_EQ(app->CurrentState(), NOT_AVAILABLE);
    // Other buttons are not "OK".
    NamedButton other("OK");
    app->NotAvailableOnButton(&other.button);
    EXPECT_EQ(app->CurrentState(), NOT_AVAILABLE);
    ASSERT_TRUE(RunUntil(OkArrived, 1000));
    Click(ok.button);
    EXPECT_EQ(app->CurrentState(), INTRO);
}

TEST_F(NotAvailableTest, LeavingWhileOkStillFliesLeavesNoButton) {
    StartAtIntro();
    NamedButton press("EXPERT");
    app->IntroOnButton(&press.button);
    ASSERT_EQ(app->CurrentState(), NOT_AVAILABLE);
    Step(10);
    app->ChangeState(INTRO);
    Run(1000);
    EXPECT_FALSE(ok.button.IsButtonRegistered());
    EXPECT_FALSE(ok.sprite.IsRegistered());
    for (const std::string& name : ButtonNames()) EXPECT_NE(name, "OK");
}

} // namespace
} // namespace screenstest
