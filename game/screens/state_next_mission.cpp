// NEXT_MISSION (state 10): after a planet's last level the mission text of the next planet (the
// credits after the last) rises over a field of swelling circles while the mission music plays.
// At its end, or on "SKIP", the player chooses "NEXT" (on to the intermission) or "RETIRE" (game
// over); without a next planet the game is finished. Progress is recorded on entry; the planet
// bonus is paid on leaving.
#include "screens/state_next_mission.h"

#include "app/hoverfare.h"
#include "common/planet_names.h"
#include "lumen/lumen.h"
#include "screens/screen_frame.h"
#include "tessel/kv_win_app.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace next_mission {

KvTiledOverlay circles;
ScrollingStarFieldBit bits[BitCount];
KvManualSprite carrier(1, true);
KvMonoFont textFont;
KvTextBox textBox;
KvMidi music;
KvButton nextButton;
KvButton retireButton;
KvButton skipButton;
KvTickCount scrollTimer(true);

KvString MissionText(int planet) {
    const char* name = PlanetNameAt(planet);
    const KvFile file = KvWinApp::GetFile(FormatString("MissionText\\%s.mis", name), true, false);
    if (!file.IsValid()) {
        KvString missing = FormatString("FILE %s.mis-MISSING", name);
        missing.toupper();
        return missing;
    }
    std::string text(reinterpret_cast<const char*>(file.Data()), file.Size());
    // Up to a NUL byte, without the carriage returns of CR LF line ends.
    text.resize(std::strlen(text.c_str()));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return KvString(text.c_str());
}

} // namespace next_mission

namespace {

using namespace next_mission;

bool Named(const KvButton* button, const char* name) {
    return std::strcmp(button->GetName(), name) == 0;
}

void InitButton(KvButton& button, const char* picture) {
    button.m_inWorld = 0;
    button.InitKeyed(picture, true, KvButton::STYLE_PUSH);
    button.SetGroup(DrawGroup);
}

} // namespace

void Hoverfare::NextMissionInit() {
    // The finished level stays behind the screen, scrolled wherever the cab left it: everything
    // here is fixed to the screen.
    circles.m_inWorld = 0;
    circles.InitMasked("States\\NEXT_MISSION\\shrinking_circle.png",
                       "States\\NEXT_MISSION\\shrinking_circle_mask.bmp", 5, 8, 40);
    for (ScrollingStarFieldBit& bit : bits) {
        bit.m_inWorld = 0;
        bit.InitCopy(circles, false, false);
        bit.SetAnimationDelay(30);
        bit.SetGroup(DrawGroup);
    }
    carrier.m_inWorld = 0;
    carrier.InitCopy(bits[0], false, false);

    // A font of the box's own: the intermission recolours the shared flying font.
    textFont = m_flyingFont;
    textFont.SetColor(0xFFFFFF);
    textFont.SetSpacing(2);
    textBox.m_inWorld = 0;
    textBox.Init(TextWidth, TextHeight, &textFont);
    textBox.SetGroup(DrawGroup);
    textBox.SetDisplayMode(8);

    music.LoadSong("Mission.rmi");

    InitButton(nextButton, "States\\NEXT_MISSION\\btn_Next.png");
    nextButton.Center(CRect());
    nextButton.MoveBy(200, 0);
    InitButton(retireButton, "States\\NEXT_MISSION\\btn_retire.png");
    retireButton.Center(CRect());
    retireButton.MoveBy(-200, 0);
    InitButton(skipButton, "States\\NEXT_MISSION\\btn_skip.png");
    skipButton.SetScreenPos(790 - skipButton.Width(), 590 - skipButton.Height());
}

void Hoverfare::NextMissionEnter() {
    LUMEN::TurnCursor(true);
    LUMEN::SetCursorPos(skipButton.ScreenXCenter(), skipButton.ScreenYCenter());
    music.Play(1, 0, 0, 0);
    if (m_planet == 0) return;

    textBox.SetText(MissionText(m_planet));
    // The text starts just below the screen.
    textBox.SetScreenPos((LUMEN::ScrXRes() - textBox.Width()) / 2, LUMEN::ScrYRes());
    textBox.SetScrolling(true);
    textBox.Show();

    carrier.SetScreenPos(0, 600);
    carrier.SetVelocity(0, CarrierSpeed);
    screens::ShowAndRegister(carrier);
    for (int c = 0; c < FieldColumns; ++c) {
        for (int r = 0; r < FieldRows; ++r) {
            ScrollingStarFieldBit& bit = bits[c * FieldRows + r];
            bit.MoveWith(nullptr);
            bit.SetScreenPos(BitWidth * c, BitHeight * r);
            screens::ShowAndRegister(bit);
            bit.StartAnimation(true, true);
            bit.MoveWith(&carrier);
        }
    }

    screens::ShowAndRegister(textBox);
    screens::RegisterAndAppend(skipButton, "SKIP");
    scrollTimer.Restart();

    // Progress only grows. The value is a DWORD, compared as the signed number it is written from.
    DWORD completed = 0;
    KvConstReg key(*this);
    const bool found = key.Get("CompletedPlanet", completed);
    key.Close();
    if (!found || static_cast<int>(completed) <= m_planet) PutDword("CompletedPlanet", DWORD(m_planet));
}

void Hoverfare::NextMissionAnimate() {
    if (!textBox.IsRegistered() || scrollTimer.IsPaused() || !scrollTimer.IsDue(ScrollStepMs)) return;
    if (textBox.IsScrolling()) {
        textBox.SetScreenPos(textBox.ScreenX(), textBox.ScreenY() - 1);
        return;
    }
    if (Exists(LEVEL(uint32_t(m_planet + 1), 1))) {
        ShowNextMissionButtons();
    } else {
        Put("HasFinishedGame", true);
        ChangeState(GAME_OVER);
    }
}

void Hoverfare::ShowNextMissionButtons() {
    screens::HideAndUnregister(textBox);
    screens::RemoveButton(skipButton);
    screens::RegisterAndAppend(nextButton, "NEXT");
    screens::RegisterAndAppend(retireButton, "RETIRE");
    music.Stop();
    carrier.SetVelocity(0, 0);
    LUMEN::SetCursorPos(nextButton.ScreenXCenter(), nextButton.ScreenYCenter());
}

void Hoverfare::NextMissionOnButton(const KvButton* button) {
    if (!button) return;
    const bool nextPlanet = Exists(LEVEL(uint32_t(m_planet + 1), 1));
    if (Named(button, "NEXT")) {
        if (nextPlanet) {
            ChangeState(INTERMISSION);
            return;
        }
        Put("HasFinishedGame", true);
        ChangeState(GAME_OVER);
    } else if (Named(button, "RETIRE")) {
        ChangeState(GAME_OVER);
    } else if (Named(button, "SKIP")) {
        if (nextPlanet) {
            ShowNextMissionButtons();
            return;
        }
        Put("HasFinishedGame", true);
        ChangeState(GAME_OVER);
    }
}

void Hoverfare::NextMissionLeave(unsigned next) {
    music.Stop();
    screens::HideAndUnregister(textBox);
    carrier.SetVelocity(0, 0);
    screens::HideAndUnregisterSprite(carrier);
    for (ScrollingStarFieldBit& bit : bits) screens::HideAndUnregisterSprite(bit);
    screens::RemoveButton(nextButton);
    screens::RemoveButton(retireButton);
    screens::RemoveButton(skipButton);

    // The finished level went no further than this screen.
    Clear(true);
    ClearLevel();

    if (m_planet < 1) return;
    // The bonus never earns an extra life.
    if (m_planet <= 3) AddScore(PlanetBonus[m_planet - 1], false);
    // Any planet the level folders hold leads on to the next one, also beyond the named three.
    if (next == INTERMISSION) {
        ++m_planet;
        m_level = 1;
    }
}
