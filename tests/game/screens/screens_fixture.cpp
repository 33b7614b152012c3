/*
 * Gives the screens fixture its setup and helpers. Each case gets a new harness, then starts the
 * game at the intro with QuickStart off, and the helpers read the button list or check whether the
 * intro's menus are ready.
 */
#include "screens_fixture.h"

#include "screens/state_intro.h"

#include <cstdint>
#include <memory>

namespace screenstest {

void ScreensTest::SetUp() {
    spinetest::SpineTest::SetUp();
    // Every case starts at the same time on the clock, whichever cases ran before it.
    harness.reset();
    harness = std::make_unique<kvtesting::Harness>(1000);
}

void ScreensTest::TearDown() {
    spinetest::SpineTest::TearDown();
}

spinetest::RecordingApp& ScreensTest::StartAtIntro() {
    // Reuses an app that the test already made, for example to write settings with MakeApp before
    // starting; otherwise it makes one here.
    spinetest::RecordingApp& a = app ? *app : MakeApp();
    // Written before StartApp, so the start sees it.
    a.Put("QuickStart", false);
    StartApp();
    EXPECT_EQ(a.CurrentState(), INTRO);
    return a;
}

std::vector<std::string> ScreensTest::ButtonNames() const {
    std::vector<std::string> names;
    for (POSITION pos = app->m_buttons.GetHeadPosition(); pos;)
        names.push_back(std::string(app->m_buttons.GetNext(pos)->GetName()));
    return names;
}

void ScreensTest::OpenPlanetMenu() {
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Press(intro::modeButtons[0].button); // "HOVERFARE 2"
    ASSERT_TRUE(RunUntil(PlanetMenuReady));
}

std::string ScreensTest::CurrentLevelFile() {
    return std::string(app->Inifile().FileName());
}

namespace {
// Stops at the first button not yet registered; with n of 0 it is true.
bool AllRegistered(FlyInButton* buttons, int n) {
    for (int i = 0; i < n; ++i)
        if (!buttons[i].button.IsButtonRegistered()) return false;
    return true;
}
} // namespace

bool PlanetMenuReady() {
    return AllRegistered(intro::planetButtons, intro::PlanetButtonCount);
}

bool ModeMenuReady() {
    return AllRegistered(intro::modeButtons, intro::ModeButtonCount);
}

} // namespace screenstest
