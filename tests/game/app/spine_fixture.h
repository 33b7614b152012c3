// The application under test: the real Hoverfare on the bundled data (or a folder of the test's
// own), run headless by the platform harness, with a private settings folder per test. A
// recording subclass notes the framework calls of Init and Uninit and can make them fail, and
// offers recording handlers for any row of the state table.
#pragma once

#include "app/hoverfare.h"
#include "scoped_config_dir.h"
#include "test_app.h"
#include "testing/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace spinetest {

class RecordingApp : public testgame::TestApp {
public:
    std::vector<std::string> log;
    int startDialogAnswer = 1;
    bool failGameLibrary = false;
    bool failLevelMap = false;

    void Note(const std::string& line) { log.push_back(line); }
    // How many log lines start with prefix.
    int Count(const std::string& prefix) const;
    // Index of the first line equal to line, -1 when none.
    int IndexOf(const std::string& line) const;

    // Every slot of row `state` notes its calls as "<Slot>_<state>[ (arg)]"; Enter and Leave also
    // note the current state number while they run (" during <n>").
    void RecordRow(unsigned state);
    // Hooks of row 16 that note their calls; the key hook answers `keyHookAnswer`.
    void RecordHooks();
    bool keyHookAnswer = false;

    bool NoteKeyHook(unsigned key);
    void NoteMouseMoveHook(int x, int y, bool left, bool right);
    void NoteLButtonDownHook(unsigned flags);
    void NoteButtonHook(const KvButton* button);
    void NoteRedrawHook();

    template <unsigned N> void RecInit() { Note("Init_" + std::to_string(N)); }
    template <unsigned N> void RecUninit() { Note("Uninit_" + std::to_string(N)); }
    template <unsigned N> void RecEnter() { Note("Enter_" + std::to_string(N) + " during " + Current()); }
    template <unsigned N> void RecAnimate();
    template <unsigned N> void RecRedraw() { Note("Redraw_" + std::to_string(N)); }
    template <unsigned N> bool RecKey(unsigned key) {
        Note("Key_" + std::to_string(N) + " (" + std::to_string(key) + ")");
        return false;
    }
    template <unsigned N> void RecLButtonDown(unsigned) { Note("LButtonDown_" + std::to_string(N)); }
    template <unsigned N> void RecLButtonUp(unsigned) { Note("LButtonUp_" + std::to_string(N)); }
    template <unsigned N> void RecButton(const KvButton*) { Note("Button_" + std::to_string(N)); }
    template <unsigned N> void RecLeave(unsigned next) {
        Note("Leave_" + std::to_string(N) + " (" + std::to_string(next) + ") during " + Current());
    }
    template <unsigned N> void RecMouseMove(int x, int y, bool, bool) {
        Note("MouseMove_" + std::to_string(N) + " (" + std::to_string(x) + "," + std::to_string(y) + ")");
    }

    void OnEnterState(unsigned state) override;
    void OnLeaveState(unsigned state, unsigned next) override;

protected:
    int ShowStartDialog() override;
    int InitGameLibrary() override;
    int InitLevelMap() override;
    void UninitLevelMap() override;
    void UninitGameLibrary() override;
    void RegisterCollisionPair(const char* first, const char* second) override;

private:
    std::string Current() const;
};

// Default key codes of the seven bindings (the bindings outlive every test of a binary).
void RestoreDefaultKeys();

class SpineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the application (not yet initialised).
    RecordingApp& MakeApp();
    // Makes and initialises it on the current data root; fails the test when Init answers 0.
    RecordingApp& StartApp();
    // Opens only the display (no Init): for tests of the dispatch.
    void OpenDisplay();
    void Step(int frames = 1) { harness->StepFrames(*app, frames); }

    // The private settings folder of this test, ends with '/'.
    const std::string& ConfigDir() const { return m_config->Path(); }
    // Writes keyboard.ini into the settings folder, where the game library looks first.
    void WriteUserKeyFile(const std::string& keyDefs);

    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<RecordingApp> app;
    bool initialised = false;
    bool displayOpen = false;

private:
    std::unique_ptr<testsupport::ScopedConfigDir> m_config;
};

} // namespace spinetest
