/*
 * Gives the options tests their shared steps on top of the screens fixture: finding an intro mode
 * button by name, clicking a button at its centre, and restarting the whole program on the same
 * settings. Restart tears down the app, the harness, the kernel and the settings in that order,
 * then builds them again with the clock moved on. TearDown puts the process-wide sound switches
 * and music volume back to their defaults.
 */
#include "screens_options_fixture.h"

#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "level_objects/piece_template.h"
#include "mfc/c_dialog.h"
#include "screens/state_intro.h"
#include "tessel/kv_reg.h"

#include <cstring>

namespace screenstest {

void OptionsScreensTest::TearDown() {
    // The dialog driver is cleared before the base fixture tears down.
    mfc::SetDialogDriver({});
    ScreensTest::TearDown();
    // The sound library is one per process; the next test starts from its defaults.
    KvMidi::Enable(true);
    KvWave::Enable(true);
    KvMidi::SetDefaultVolume(80);
}

FlyInButton& OptionsScreensTest::Mode(const char* name) {
    for (FlyInButton& b : intro::modeButtons)
        if (std::strcmp(b.Name(), name) == 0) return b;
    ADD_FAILURE() << "no mode button " << name;
    // After a reported failure, the first button is returned so the caller still gets a usable
    // reference.
    return intro::modeButtons[0];
}

void OptionsScreensTest::ClickModeButton(const char* name) {
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Click(Mode(name).button);
}

void OptionsScreensTest::Click(const KvButton& button) {
    harness->Click(button.ScreenXCenter(), button.ScreenYCenter());
    Step(2);
}

// Uninit runs only on an app that finished starting.
spinetest::RecordingApp& OptionsScreensTest::Restart(int quickStart) {
    if (app && initialised) app->Uninit();
    initialised = false;
    app.reset();
    PIECE_TEMPLATE::DeleteAll();
    // The new harness starts 1000 after the old clock, so time never goes backwards across the
    // restart.
    const uint64_t now = harness->Now();
    harness.reset();
    kvtesting::Harness::ResetKernel();
    // A new process reads the settings file afresh.
    tesseltest::ResetSettings();
    harness = std::make_unique<kvtesting::Harness>(now + 1000);
    spinetest::RecordingApp& a = MakeApp();
    // 0 stores false, any positive value stores true, and a negative one writes nothing.
    if (quickStart >= 0) a.Put("QuickStart", quickStart != 0);
    StartApp();
    return a;
}

NamedButton::NamedButton(const char* name) {
    button.RegisterButton(name);
}

} // namespace screenstest
