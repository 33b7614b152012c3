// The real game on the bundled data, run headless, started at the intro (no quick-start guide),
// with helpers to run it for a time and to look at the intro's buttons.
#pragma once

#include "spine_fixture.h"

#include "lumen/kv_button.h"

#include <string>
#include <vector>

namespace screenstest {

class ScreensTest : public spinetest::SpineTest {
protected:
    // The clock goes on from where the last test left it, as in one run of the game: the screens'
    // function-scope timers outlive a test.
    void SetUp() override;
    void TearDown() override;

    // Starts the game at the intro; settings (registry values) are written first.
    spinetest::RecordingApp& StartAtIntro();
    // Runs frames for ms milliseconds (10 ms a frame).
    void Run(int ms) { Step(ms / 10); }
    // Runs frames until the predicate holds; fails the test when it never does within ms.
    template <class P> bool RunUntil(P done, int ms = 20000) {
        const bool held = harness->StepUntil(*app, done, ms / 10);
        EXPECT_TRUE(held);
        return held;
    }
    // The names of Hoverfare::m_buttons, in order.
    std::vector<std::string> ButtonNames() const;
    // Presses a button as a click or the menu keys would: delivered at the next frame.
    void Press(KvButton& button) { app->PostButton(&button); }
    // From the intro's mode menu to its planet menu with every planet button pressable.
    void OpenPlanetMenu();
    // The level the level map has made current, from its file name ("" for none).
    std::string CurrentLevelFile();
};

// Whether the intro's planet menu (or mode menu) stands with all its buttons pressable.
bool PlanetMenuReady();
bool ModeMenuReady();

} // namespace screenstest
