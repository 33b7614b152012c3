// OPTIONS (state 14): music and sound switches and the music volume slider over the title
// backdrop. The switches and the slider act on the sound library at once; "OK" stores them
// through the settings store and returns to the state OPTIONS was entered from (the intro).
#include "screens/state_options.h"

#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "app/hoverfare.h"
#include "lumen/lumen.h"
#include "screens/screen_frame.h"

#include <algorithm>
#include <cstring>

namespace options {

MoveSmoothSprite text;
KvButton musicButton;
KvButton soundButton;
MoveSmoothThenChangeToButtonSprite musicSprite(&musicButton, "TOGGLE_MUSIC");
MoveSmoothThenChangeToButtonSprite soundSprite(&soundButton, "TOGGLE_SOUND");
FlyInButton ok("OK");
MoveSmoothSprite volumeBar;
ClippedMoveSmoothSprite volumeFill;
MoveSmoothSprite knob;
bool dragging = false;
int grabOffset = 0;

} // namespace options

namespace {

using namespace options;

// A switch: two images (off, on) carried in by its sprite, a toggle button when it arrives.
void LoadSwitch(KvButton& button, MoveSmoothThenChangeToButtonSprite& sprite, int x, int y) {
    sprite.m_inWorld = 0;
    button.m_inWorld = 0;
    sprite.InitKeyed("States\\OPTIONS\\btn_onoff.png", true, 1, 2, 2);
    button.InitFromSprite(sprite, KvButton::STYLE_TOGGLE);
    button.SetScreenPos(x, y);
}

// The switch shows what the sound library does; its sprite flies in with the same picture.
void ShowSwitchState(KvButton& button, KvSprite& sprite, bool on) {
    if (on) {
        button.SetCurrentImage(1);
        button.SetToggleState(1);
    } else {
        button.Up();
        button.SetCurrentImage(0);
    }
    sprite.SetCurrentImage(button.GetToggleState());
}

bool Named(const KvButton* button, const char* name) {
    return std::strcmp(button->GetName(), name) == 0;
}

// The slider's travel in pixels; 0 when the fill is no wider than the knob.
int SliderRange() {
    return std::max(0, volumeFill.Width() - knob.Width());
}

} // namespace

void Hoverfare::OptionsInit() {
    text.m_inWorld = 0;
    volumeBar.m_inWorld = 0;
    volumeFill.m_inWorld = 0;
    knob.m_inWorld = 0;
    text.InitMasked("States\\OPTIONS\\text.png", "States\\OPTIONS\\text_mask.bmp", 1, 1, 1);
    LoadSwitch(musicButton, musicSprite, MusicX, MusicY);
    LoadSwitch(soundButton, soundSprite, musicButton.ScreenX(), musicButton.ScreenY() + SoundBelowMusic);
    ok.Load("States\\btn_ok.png", nullptr, OkX, OkY);
    volumeBar.InitKeyed("States\\OPTIONS\\volume_bar.png", true, 1, 1, 1);
    volumeFill.InitKeyed("States\\OPTIONS\\volume_bar_percent.png", false, 1, 1, 1);
    knob.InitKeyed("States\\OPTIONS\\volume_bar_dragger.png", false, 1, 1, 1);
    dragging = false;
}

void Hoverfare::OptionsEnter() {
    // During Enter the current state is still the one being left.
    SetReturnState(CurrentState());

    text.SetScreenPos(TextX, TextY);
    volumeBar.SetScreenPos(musicButton.ScreenX(), musicButton.ScreenY() + BarBelowMusic);
    volumeFill.SetScreenPos(volumeBar.ScreenX() + FillX, volumeBar.ScreenY() + FillY);
    musicSprite.SetScreenPos(musicButton.ScreenX(), musicButton.ScreenY());
    soundSprite.SetScreenPos(soundButton.ScreenX(), soundButton.ScreenY());

    screens::ShowAndRegister(m_starsBackdrop);
    screens::ShowAndRegister(m_title);
    screens::ShowAndRegister(m_titleGlass);
    screens::ShowAndRegister(text);
    screens::ShowAndRegister(musicSprite);
    screens::ShowAndRegister(soundSprite);
    ok.Prepare();
    screens::ShowAndRegister(volumeBar);
    screens::ShowAndRegister(volumeFill);
    screens::ShowAndRegister(knob);

    ShowSwitchState(musicButton, musicSprite, KvMidi::Enabled());
    ShowSwitchState(soundButton, soundSprite, KvWave::Enabled());

    LayoutVolumeBar();
    dragging = false;

    screens::SlideInFromLeft(text, SlideMs);
    screens::SlideInFromRight(volumeFill, SlideMs);
    // The knob keeps its place on the bar while both come in.
    screens::SlideInRowFromRight(knob, volumeBar.ScreenX(), SlideMs);
    screens::SlideInFromRight(volumeBar, SlideMs);
    screens::SlideInFromRight(musicSprite, SlideMs);
    screens::SlideInFromRight(soundSprite, SlideMs);
    screens::SlideInFromBottom(ok.sprite, SlideMs);

    m_slideInSound.Play();
    LUMEN::TurnCursor(true);
    LUMEN::SetCursorPos(musicButton.ScreenXCenter(), musicButton.ScreenYCenter());
}

void Hoverfare::LayoutVolumeBar() {
    const CRect fill = volumeFill.ScreenRect();
    const int volume = std::clamp(KvMidi::GetDefaultVolume(), 0, 100);
    const int offset =
        static_cast<int>(static_cast<unsigned>(volume) * static_cast<unsigned>(SliderRange()) / 100u);
    volumeFill.clipRect = CRect(fill.left, fill.top, fill.left + offset, fill.bottom);
    volumeFill.ClearClipRects();
    volumeFill.AddClipRect(volumeFill.clipRect);
    knob.SetScreenPos(fill.left + offset, fill.top);
}

void Hoverfare::OptionsOnMouseMove(int x, int y, bool leftDown, bool rightDown) {
    if (!leftDown) {
        dragging = false;
        return;
    }
    // The knob is grabbed once it has arrived: its slide would otherwise end where the volume
    // no longer is.
    if (!dragging && !knob.IsMoving() && knob.Intersects(POINT{x, y})) {
        dragging = true;
        grabOffset = x - knob.ScreenX();
    }
    if (!dragging) return;
    const int range = SliderRange();
    // A fill no wider than the knob leaves nothing to slide along.
    if (range <= 0) return;
    const int left = volumeFill.ScreenX();
    const int position = std::clamp(x - grabOffset, left, left + range);
    KvMidi::SetDefaultVolume((position - left) * 100 / range);
    LayoutVolumeBar();
}

void Hoverfare::OptionsOnButton(const KvButton* button) {
    // A press posted before the screen was left may arrive for a button that is gone.
    if (!button || !button->IsButtonRegistered()) return;
    if (Named(button, "TOGGLE_MUSIC")) {
        KvMidi::Enable(button->GetToggleState() != 0);
    } else if (Named(button, "TOGGLE_SOUND")) {
        KvWave::Enable(button->GetToggleState() != 0);
    } else if (Named(button, "OK")) {
        SaveCurrSoundOptions();
        StateReturn();
    }
}

void Hoverfare::OptionsLeave(unsigned next) {
    screens::HideAndUnregister(m_starsBackdrop);
    screens::HideAndUnregister(m_title);
    screens::HideAndUnregister(m_titleGlass);
    screens::HideAndUnregisterSprite(text);
    screens::RemoveButton(musicButton);
    screens::RemoveButton(soundButton);
    screens::RemoveButton(ok.button);
    screens::HideAndUnregisterSprite(musicSprite);
    screens::HideAndUnregisterSprite(soundSprite);
    screens::HideAndUnregisterSprite(ok.sprite);
    screens::HideAndUnregisterSprite(volumeBar);
    screens::HideAndUnregisterSprite(volumeFill);
    screens::HideAndUnregisterSprite(knob);
    dragging = false;
}
