// The screens fixture with what the options, instructions and notice tests share: the intro's
// buttons by name, waiting for a fly-in to end, and a restart of the program on the same
// settings folder.
#pragma once

#include "screens_fixture.h"

#include "screens/fly_in_button.h"

namespace screenstest {

class OptionsScreensTest : public ScreensTest {
protected:
    void TearDown() override;

    // The intro's mode button of that name.
    static FlyInButton& Mode(const char* name);
    // Waits at the intro until its mode menu is pressable, then clicks the button.
    void ClickModeButton(const char* name);
    void Click(const KvButton& button);
    // Ends the program and starts a new one (a new application, the settings read again from
    // the same folder); quickStart < 0 leaves "QuickStart" as it is stored.
    spinetest::RecordingApp& Restart(int quickStart = 0);
};

// A press under a name, whatever the screen shows (a button's name is the one it is registered
// under).
struct NamedButton {
    KvButton button;
    explicit NamedButton(const char* name);
};

} // namespace screenstest
