// The options screen: reached from the intro's "OPTIONS" and back through "OK" without the title
// drop, switches that follow and change the sound library, the slider's layout and dragging, and
// options that survive a restart of the program.
#include "screens_options_fixture.h"

#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "lumen/lumen.h"
#include "screens/state_intro.h"
#include "screens/state_options.h"

#include <string>
#include <vector>

namespace screenstest {
namespace {

using namespace options;
using Names = std::vector<std::string>;

bool SwitchesArrived() {
    return musicButton.IsButtonRegistered() && soundButton.IsButtonRegistered() &&
           ok.button.IsButtonRegistered();
}

class OptionsTest : public OptionsScreensTest {
protected:
    // From the intro's "OPTIONS" to the screen with everything arrived.
    void OpenOptions() {
        ClickModeButton("OPTIONS");
        ASSERT_EQ(app->CurrentState(), OPTIONS);
        ASSERT_TRUE(RunUntil(SwitchesArrived, 1000));
        // The knob's slide ends with the buttons'.
        ASSERT_TRUE(RunUntil([] { return !knob.IsMoving(); }, 1000));
    }
    // The knob's travel: from the fill's left edge to its right edge less the knob's width.
    static int Range() { return volumeFill.Width() - knob.Width(); }
    // Presses at fromX (the first move with the button down may grab the knob there), then
    // moves to toX.
    void Drag(int fromX, int toX, int y) {
        harness->MoveMouse(fromX, y);
        harness->MouseDown();
        harness->MoveMouse(fromX, y);
        Step();
        harness->MoveMouse(toX, y);
        Step();
    }
};

TEST_F(OptionsTest, ScenarioIntroOptionsAndBackWithoutTheTitleDrop) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil([] { return intro::title.GetTrajectory() == nullptr; }, 3000));
    const int titleY = intro::title.ScreenY();
    ClickModeButton("OPTIONS");
    ASSERT_EQ(app->CurrentState(), OPTIONS);
    // The title backdrop stands behind the screen; the intro's buttons are gone.
    EXPECT_TRUE(app->m_starsBackdrop.IsRegistered());
    EXPECT_TRUE(app->m_title.IsRegistered() && app->m_title.IsVisible());
    EXPECT_TRUE(app->m_titleGlass.IsRegistered());
    EXPECT_FALSE(Mode("OPTIONS").button.IsButtonRegistered());
    // Nothing is pressable while it flies; the cursor already waits on the music switch.
    EXPECT_TRUE(ButtonNames().empty());
    EXPECT_EQ(LUMEN::GetCursorPos().x, musicButton.ScreenXCenter());
    EXPECT_EQ(LUMEN::GetCursorPos().y, musicButton.ScreenYCenter());
    const bool musicBefore = KvMidi::Enabled();
    Click(musicButton);
    EXPECT_EQ(KvMidi::Enabled(), musicBefore);
    ASSERT_TRUE(RunUntil(SwitchesArrived, 1000));
    EXPECT_EQ(ButtonNames(), (Names{"TOGGLE_MUSIC", "TOGGLE_SOUND", "OK"}));
    EXPECT_FALSE(musicSprite.IsRegistered());
    Click(ok.button);
    ASSERT_EQ(app->CurrentState(), INTRO);
    EXPECT_EQ(intro::title.ScreenY(), titleY);
    EXPECT_EQ(intro::title.GetTrajectory(), nullptr);
    // Nothing of the options screen is left.
    for (KvOverlay* o : std::vector<KvOverlay*>{&text, &musicSprite, &soundSprite, &ok.sprite, &volumeBar,
                                                &volumeFill, &knob, &musicButton, &soundButton, &ok.button})
        EXPECT_FALSE(o->IsRegistered());
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    EXPECT_EQ(ButtonNames().size(), 6u);
}

TEST_F(OptionsTest, LayoutOfTheScreen) {
    StartAtIntro();
    OpenOptions();
    EXPECT_EQ(text.ScreenX(), 37);
    EXPECT_EQ(text.ScreenY(), 253);
    EXPECT_EQ(musicButton.ScreenX(), 472);
    EXPECT_EQ(musicButton.ScreenY(), 340);
    EXPECT_EQ(soundButton.ScreenX(), 472);
    EXPECT_EQ(soundButton.ScreenY(), 340 + 93);
    EXPECT_EQ(volumeBar.ScreenX(), 472);
    EXPECT_EQ(volumeBar.ScreenY(), 340 + 45);
    EXPECT_EQ(volumeFill.ScreenX(), 472 + 8);
    EXPECT_EQ(volumeFill.ScreenY(), 340 + 45 + 13);
    EXPECT_EQ(ok.button.ScreenX(), 9);
    EXPECT_EQ(ok.button.ScreenY(), 537);
    EXPECT_GT(Range(), 0);
}

TEST_F(OptionsTest, SwitchesShowTheSoundLibraryOnEntry) {
    struct Case {
        bool music, sound;
    };
    StartAtIntro();
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound));
        KvMidi::Enable(c.music);
        KvWave::Enable(c.sound);
        app->ChangeState(OPTIONS);
        // Image 1 is the on picture; the sprites fly in showing what their buttons show.
        EXPECT_EQ(musicButton.GetToggleState(), c.music ? 1 : 0);
        EXPECT_EQ(soundButton.GetToggleState(), c.sound ? 1 : 0);
        EXPECT_EQ(musicSprite.GetCurrentImage(), c.music ? 1 : 0);
        EXPECT_EQ(soundSprite.GetCurrentImage(), c.sound ? 1 : 0);
        ASSERT_TRUE(RunUntil(SwitchesArrived, 1000));
        EXPECT_EQ(musicButton.GetStyle(), KvButton::STYLE_TOGGLE);
        app->ChangeState(INTRO);
    }
}

TEST_F(OptionsTest, SwitchesActOnTheSoundLibraryByMouseAndKeys) {
    StartAtIntro();
    KvMidi::Enable(false);
    OpenOptions();
    EXPECT_EQ(musicButton.GetToggleState(), 0);
    Click(musicButton);
    EXPECT_TRUE(KvMidi::Enabled());
    EXPECT_EQ(musicButton.GetToggleState(), 1);
    // Landing Gear presses the switch under the cursor.
    LUMEN::SetCursorPos(musicButton.ScreenXCenter(), musicButton.ScreenYCenter());
    harness->TapKey("Space");
    Step(3);
    EXPECT_FALSE(KvMidi::Enabled());
    harness->TapKey("Down");
    Step(2);
    harness->TapKey("Return"); // Accept works as Landing Gear
    Step(3);
    EXPECT_FALSE(KvWave::Enabled());
    EXPECT_EQ(soundButton.GetToggleState(), 0);
    Click(soundButton);
    EXPECT_TRUE(KvWave::Enabled());
    // A press posted for a switch that has gone does nothing.
    app->ChangeState(INTRO);
    NamedButton stale("TOGGLE_MUSIC");
    stale.button.UnregisterButton();
    app->OptionsOnButton(&stale.button);
    EXPECT_FALSE(KvMidi::Enabled());
}

TEST_F(OptionsTest, VolumePlacesTheKnobAndClipsTheFill) {
    StartAtIntro();
    OpenOptions();
    const int left = volumeFill.ScreenX();
    for (int volume : {0, 1, 50, 99, 100}) {
        SCOPED_TRACE(volume);
        KvMidi::SetDefaultVolume(volume);
        app->LayoutVolumeBar();
        const int offset = volume * Range() / 100;
        EXPECT_EQ(knob.ScreenX(), left + offset);
        EXPECT_EQ(knob.ScreenY(), volumeFill.ScreenY());
        EXPECT_EQ(volumeFill.clipRect, CRect(left, volumeFill.ScreenY(), left + offset,
                                             volumeFill.ScreenY() + volumeFill.Height()));
    }
    // Drawn: the fill shows up to the knob and not beyond.
    KvMidi::SetDefaultVolume(50);
    app->LayoutVolumeBar();
    knob.Hide();
    Step(2);
    const int y = volumeFill.ScreenYCenter();
    const int offset = 50 * Range() / 100;
    const uint32_t inside = harness->Pixel(left + offset - 2, y);
    const uint32_t beyond = harness->Pixel(left + offset + 2, y);
    EXPECT_NE(inside, beyond);
}

TEST_F(OptionsTest, DraggingTheKnobSetsTheVolumeWithinTheBar) {
    StartAtIntro();
    KvMidi::SetDefaultVolume(50);
    OpenOptions();
    const int y = knob.ScreenYCenter();
    const int left = volumeFill.ScreenX();
    // Grabbed 5 px into the knob: the knob follows the pointer at that offset.
    const int grab = knob.ScreenX() + 5;
    Drag(grab, grab + Range() / 4, y);
    EXPECT_TRUE(dragging);
    EXPECT_EQ(grabOffset, 5);
    EXPECT_EQ(KvMidi::GetDefaultVolume(), 75);
    EXPECT_EQ(knob.ScreenX(), left + 75 * Range() / 100);
    struct Case {
        int x;
        int volume;
    };
    for (const Case& c : {Case{-200, 0}, Case{left + 5, 0}, Case{900, 100}, Case{799, 100}}) {
        SCOPED_TRACE(c.x);
        harness->MoveMouse(c.x, y + 40); // off the bar vertically: still dragging
        Step();
        EXPECT_EQ(KvMidi::GetDefaultVolume(), c.volume);
    }
    EXPECT_EQ(knob.ScreenX(), left + Range());
    harness->MouseUp();
    harness->MoveMouse(left, y);
    Step(2);
    EXPECT_FALSE(dragging);
    EXPECT_EQ(KvMidi::GetDefaultVolume(), 100);
}

TEST_F(OptionsTest, APressBesideTheKnobDragsOnlyOnceItReachesTheKnob) {
    StartAtIntro();
    KvMidi::SetDefaultVolume(50);
    OpenOptions();
    const int y = knob.ScreenYCenter();
    const int knobX = knob.ScreenX();
    Drag(knobX - 40, knobX - 20, y);
    EXPECT_FALSE(dragging);
    EXPECT_EQ(KvMidi::GetDefaultVolume(), 50);
    harness->MoveMouse(knobX + 1, y);
    Step();
    EXPECT_TRUE(dragging);
    EXPECT_EQ(grabOffset, 1);
    EXPECT_EQ(KvMidi::GetDefaultVolume(), 50);
    // Without the button the move drags nothing.
    harness->MouseUp();
    Step();
    harness->MoveMouse(knobX + 60, y);
    Step();
    EXPECT_FALSE(dragging);
    EXPECT_EQ(KvMidi::GetDefaultVolume(), 50);
}

TEST_F(OptionsTest, TheKnobCannotBeGrabbedWhileItSlidesIn) {
    StartAtIntro();
    KvMidi::SetDefaultVolume(50);
    ClickModeButton("OPTIONS");
    ASSERT_TRUE(knob.IsMoving());
    app->OptionsOnMouseMove(knob.ScreenX() + 1, knob.ScreenY() + 1, true, false);
    app->OptionsOnMouseMove(knob.ScreenX() + 60, knob.ScreenY() + 1, true, false);
    EXPECT_FALSE(dragging);
    EXPECT_EQ(KvMidi::GetDefaultVolume(), 50);
    // It lands where the volume puts it.
    ASSERT_TRUE(RunUntil([] { return !knob.IsMoving(); }, 1000));
    EXPECT_EQ(knob.ScreenX(), volumeFill.ScreenX() + 50 * Range() / 100);
}

TEST_F(OptionsTest, AFillNoWiderThanTheKnobLeavesTheVolumeAlone) {
    StartAtIntro();
    KvMidi::SetDefaultVolume(40);
    OpenOptions();
    // A replaced picture narrower than the knob: nothing to slide along, and no division by 0.
    volumeFill.InitBlank(knob.Width() - 4, knob.Height());
    app->LayoutVolumeBar();
    EXPECT_EQ(knob.ScreenX(), volumeFill.ScreenX());
    EXPECT_TRUE(volumeFill.clipRect.IsRectEmpty());
    Drag(knob.ScreenX() + 1, knob.ScreenX() + 100, knob.ScreenYCenter());
    EXPECT_EQ(KvMidi::GetDefaultVolume(), 40);
    harness->MouseUp();
    Step();
}

TEST_F(OptionsTest, ScenarioOptionsSurviveARestart) {
    StartAtIntro();
    OpenOptions();
    Click(musicButton);
    Click(soundButton);
    const int grab = knob.ScreenX() + 2;
    Drag(grab, volumeFill.ScreenX() + 2 + 30 * Range() / 100, knob.ScreenYCenter());
    harness->MouseUp();
    Step();
    ASSERT_FALSE(KvMidi::Enabled());
    ASSERT_FALSE(KvWave::Enabled());
    const int volume = KvMidi::GetDefaultVolume();
    ASSERT_NE(volume, 80);
    Click(ok.button);
    ASSERT_EQ(app->CurrentState(), INTRO);
    EXPECT_EQ(app->GetDword("MusicEnabled", 7), 0u);
    EXPECT_EQ(app->GetDword("SoundEnabled", 7), 0u);
    EXPECT_EQ(app->GetDword("MusicVolume", 7), DWORD(volume));

    // The library back to other values, so only the stored ones can bring these back.
    KvMidi::Enable(true);
    KvWave::Enable(true);
    KvMidi::SetDefaultVolume(80);
    Restart();
    EXPECT_EQ(app->CurrentState(), INTRO);
    EXPECT_FALSE(KvMidi::Enabled());
    EXPECT_FALSE(KvWave::Enabled());
    EXPECT_EQ(KvMidi::GetDefaultVolume(), volume);
    // The screen shows them.
    OpenOptions();
    EXPECT_EQ(musicButton.GetToggleState(), 0);
    EXPECT_EQ(soundButton.GetToggleState(), 0);
    EXPECT_EQ(knob.ScreenX(), volumeFill.ScreenX() + volume * Range() / 100);
}

TEST_F(OptionsTest, OkReturnsToTheStateItCameFrom) {
    StartAtIntro();
    app->RecordRow(HIGHSCORES);
    app->ChangeState(HIGHSCORES);
    app->ChangeState(OPTIONS);
    ASSERT_TRUE(RunUntil(SwitchesArrived, 1000));
    Click(ok.button);
    EXPECT_EQ(app->CurrentState(), HIGHSCORES);
}

} // namespace
} // namespace screenstest
