// GAME_OVER (state 8): the two halves of "GAME OVER" slide together over the title backdrop; a
// sound marks their meeting. The high scores follow after four seconds or on the Landing Gear key.
#include "screens/state_game_over.h"

#include "app/hoverfare.h"
#include "app/key_definitions.h"
#include "screens/screen_frame.h"

namespace game_over {

MoveSmoothSprite leftHalf;
MoveSmoothSprite rightHalf;
KvWave sound;
bool soundPlayed = false;

} // namespace game_over

namespace {

using namespace game_over;

bool AtRest(MoveSmoothSprite& sprite) {
    return !sprite.path.IsMoving() && !sprite.IsMoving();
}

} // namespace

void Hoverfare::GameOverInit() {
    // The level that ended may have scrolled the world; the text stands on the screen.
    leftHalf.m_inWorld = 0;
    rightHalf.m_inWorld = 0;
    leftHalf.InitMasked("States\\GAME_OVER\\game_over_text_left.png",
                        "States\\GAME_OVER\\game_over_text_left_mask.bmp", 1, 1, 1);
    rightHalf.InitMasked("States\\GAME_OVER\\game_over_text_right.png",
                         "States\\GAME_OVER\\game_over_text_right_mask.bmp", 1, 1, 1);
    sound.Create("Game Over.ogg");
}

void Hoverfare::GameOverEnter() {
    leftHalf.SetScreenPos(LeftX, TextY);
    rightHalf.SetScreenPos(leftHalf.ScreenX() + leftHalf.Width() / 2, TextY);
    screens::ShowAndRegister(m_starsBackdrop);
    screens::ShowAndRegister(m_title);
    screens::ShowAndRegister(m_titleGlass);
    screens::ShowAndRegister(leftHalf);
    screens::ShowAndRegister(rightHalf);
    screens::SlideInFromLeft(leftHalf, SlideMs);
    screens::SlideInFromRight(rightHalf, SlideMs);
    soundPlayed = false;
    m_music.Stop();
}

void Hoverfare::GameOverAnimate() {
    if (!soundPlayed && AtRest(leftHalf)) {
        soundPlayed = true;
        sound.Play();
    }
    if (TimeInState() > ShowMs) ChangeState(HIGHSCORES);
}

bool Hoverfare::GameOverOnKey(unsigned key) {
    // Exact: a letter bound to Landing Gear counts only in the case it is bound in.
    if (key != keyLandingGear.key) return false;
    ChangeState(HIGHSCORES);
    return true;
}

void Hoverfare::GameOverLeave(unsigned) {
    screens::HideAndUnregister(m_starsBackdrop);
    screens::HideAndUnregister(m_title);
    screens::HideAndUnregister(m_titleGlass);
    screens::HideAndUnregisterSprite(leftHalf);
    screens::HideAndUnregisterSprite(rightHalf);
}
