// PAUSED (state 5): every timer stands still, what moves is hidden, and a panel offers QUIT and
// CONTINUE.
#include "app/hoverfare.h"

#include "level_objects/game_sprite.h"
#include "app/key_definitions.h"
#include "passengers/man.h"
#include "level_objects/pad.h"
#include "lumen/kv_button.h"
#include "lumen/lumen.h"

namespace {

// Built once by PausedInit and registered only while the pause lasts.
KvOverlay pausePanel(480);
KvButton quitButton;
KvButton continueButton;
// What the pause hid, to be shown again (owned elsewhere).
LIST<GameSprite*> hiddenSprites;
LIST<BonusBalloon*> hiddenBalloons;
// Whether the cab, the police robot and the passenger were visible when the pause began, so only
// those are shown again.
bool taxiHidden = false;
bool policeHidden = false;
bool passengerHidden = false;

// An already registered button is left alone, so a second call never adds it to m_buttons twice.
void AddButton(Hoverfare& app, KvButton& button, const char* name) {
    if (button.IsButtonRegistered()) return;
    button.RegisterButton(name);
    app.m_buttons.AddTail(&button);
}

// Does nothing for a button that is not registered; otherwise unregisters it and drops it from
// m_buttons.
void RemoveButton(Hoverfare& app, KvButton& button) {
    if (!button.IsButtonRegistered()) return;
    button.UnregisterButton();
    if (POSITION pos = app.m_buttons.Find(&button)) app.m_buttons.RemoveAt(pos);
}

} // namespace

void Hoverfare::PausedInit() {
    pausePanel.InitMasked("States\\PAUSED\\gamepausedpanel.png", "States\\PAUSED\\gamepausedpanel_mask.bmp",
                          false);
    pausePanel.m_inWorld = 0;
    pausePanel.Center(CRect(0, 0, 0, 0));
    pausePanel.SetGroup(0);
    quitButton.InitKeyed("States\\PAUSED\\btn_quit.jpg", false, 1);
    continueButton.InitKeyed("States\\PAUSED\\btn_play.jpg", false, 1);
    for (KvButton* b : {&quitButton, &continueButton}) {
        b->m_inWorld = 0;
        b->SetGroup(0);
    }
    // The buttons sit at fixed offsets from the panel's position, so they must be placed after
    // Center.
    quitButton.SetScreenPos(pausePanel.ScreenX() + 323, pausePanel.ScreenY() + 129);
    continueButton.SetScreenPos(pausePanel.ScreenX() + 399, pausePanel.ScreenY() + 129);
}

void Hoverfare::PausedEnter() {
    // Timers are paused first, so nothing counts the time the pause lasts.
    KvTickCount::PauseAll();
    LUMEN::TurnCursor(true);
    for (POSITION pos = m_levelSprites.GetHeadPosition(); pos;) {
        GameSprite* s = m_levelSprites.GetNext(pos);
        s->OnPause();
        // Each sprite hears OnPause, but only a visible one that asks to be hidden is hidden and
        // remembered.
        if (s->IsVisible() && s->HideWhilePaused()) {
            s->Hide();
            hiddenSprites.AddTail(s);
        }
    }
    // Pads hear of the pause too: an anchor pad's chain must not rattle on through it.
    for (POSITION pos = m_pads.GetHeadPosition(); pos;) m_pads.GetNext(pos)->OnPause();
    for (POSITION pos = m_balloons.GetHeadPosition(); pos;) {
        BonusBalloon* b = m_balloons.GetNext(pos);
        if (!b->IsVisible()) continue;
        hiddenBalloons.AddTail(b);
        b->Hide();
    }
    taxiHidden = m_taxi.IsVisible();
    if (taxiHidden) m_taxi.Hide();
    policeHidden = m_police.IsVisible();
    if (policeHidden) m_police.Hide();
    // A missing passenger counts as not hidden.
    passengerHidden = m_passenger && m_passenger->IsVisible();
    if (passengerHidden) m_passenger->Hide();
    // The radar leaves the screen for the pause, and PausedLeave registers it again.
    if (m_radar.IsRegistered()) {
        m_radar.Hide();
        m_radar.UnregisterThis();
    }
    if (!pausePanel.IsRegistered()) {
        pausePanel.Show();
        pausePanel.RegisterThis();
    }
    AddButton(*this, quitButton, "QUIT");
    AddButton(*this, continueButton, "CONTINUE");
    LUMEN::SetCursorPos(continueButton.ScreenXCenter(), continueButton.ScreenYCenter());
}

bool Hoverfare::PausedOnKey(unsigned key) {
    // Escape, 2 or the key matching n go back to play. 1 or y set m_quitRequested first, which
    // PlayingAnimate turns into a return to INTRO.
    if (key == 27 || key == '2' || KeyMatches(key, 'n')) {
        ChangeState(PLAYING);
        return true;
    }
    if (key == '1' || KeyMatches(key, 'y')) {
        m_quitRequested = true;
        ChangeState(PLAYING);
        return true;
    }
    return MenuKey(key);
}

void Hoverfare::PausedOnButton(const KvButton* button) {
    if (!button) return;
    // The buttons post the same keys, so mouse and keyboard both end in PausedOnKey.
    if (button->GetName() == "QUIT")
        PostKey('1');
    else if (button->GetName() == "CONTINUE")
        PostKey(27);
}

void Hoverfare::PausedLeave(unsigned next) {
    LUMEN::TurnCursor(false);
    RemoveButton(*this, quitButton);
    RemoveButton(*this, continueButton);
    if (pausePanel.IsRegistered()) {
        pausePanel.Hide();
        pausePanel.UnregisterThis();
    }
    // On a quit, the hidden level sprites and balloons stay hidden and are not resumed, yet both
    // lists are emptied so the next pause starts with none.
    if (!m_quitRequested) {
        for (POSITION pos = hiddenSprites.GetHeadPosition(); pos;) hiddenSprites.GetNext(pos)->Show();
        for (POSITION pos = m_levelSprites.GetHeadPosition(); pos;) m_levelSprites.GetNext(pos)->OnResume();
        for (POSITION pos = m_pads.GetHeadPosition(); pos;) m_pads.GetNext(pos)->OnResume();
        for (POSITION pos = hiddenBalloons.GetHeadPosition(); pos;) hiddenBalloons.GetNext(pos)->Show();
    }
    hiddenSprites.RemoveAll();
    hiddenBalloons.RemoveAll();
    // The cab, robot and passenger are shown again even on a quit, the passenger only if one is
    // still set.
    if (taxiHidden) m_taxi.Show();
    if (policeHidden) m_police.Show();
    if (passengerHidden && m_passenger) m_passenger->Show();
    taxiHidden = policeHidden = passengerHidden = false;
    if (!m_radar.IsRegistered()) {
        m_radar.Show();
        m_radar.RegisterThis();
    }
    // Timers resume last, after everything is back on screen.
    KvTickCount::ResumeAll();
}
