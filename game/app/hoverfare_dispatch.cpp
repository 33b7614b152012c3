// The game-state table and the dispatch of every frame, redraw, input event and state change to
// the global hooks and the current state's handlers.
#include "app/hoverfare.h"

#include "lumen/lumen.h"

namespace {

// Rows 0..15 only; the game library's number before the first change is not one of them.
bool IsState(unsigned s) {
    return s < STATE_COUNT;
}

} // namespace

void Hoverfare::NoOp() {}

void Hoverfare::NoOpWithArg(unsigned) {}

void Hoverfare::NoOpWithArg(const KvButton*) {}

bool Hoverfare::NoOpOnKey(unsigned) {
    return false;
}

void Hoverfare::NoOpMouseMove(int, int, bool, bool) {}

void Hoverfare::FillStateTable() {
    typedef Hoverfare H;
    // Every slot of every state row gets a handler: the default, unless the row names its own.
    for (unsigned s = 0; s < STATE_COUNT; ++s) {
        StateRecord& r = m_states[s];
        r.Init = &H::NoOp;
        r.Uninit = &H::NoOp;
        r.Enter = &H::NoOp;
        r.Animate = &H::NoOp;
        r.Redraw = &H::NoOp;
        r.OnKey = &H::NoOpOnKey;
        r.OnLButtonDown = &H::NoOpWithArg;
        r.OnLButtonUp = &H::NoOpWithArg;
        r.OnButton = &H::NoOpWithArg;
        r.Leave = &H::NoOpWithArg;
        r.OnMouseMove = &H::NoOpMouseMove;
    }

    StateRecord* r = &m_states[INTRO];
    r->Init = &H::IntroInit;
    r->Enter = &H::IntroEnter;
    r->Animate = &H::IntroAnimate;
    r->OnKey = &H::IntroOnKey;
    r->OnButton = &H::IntroOnButton;
    r->Leave = &H::IntroLeave;

    r = &m_states[INSTRUCTIONS];
    r->Init = &H::InstructionsInit;
    r->Enter = &H::InstructionsEnter;
    r->Animate = &H::InstructionsAnimate;
    r->OnKey = &H::InstructionsOnKey;
    r->OnLButtonDown = &H::InstructionsOnLButtonDown;
    r->OnLButtonUp = &H::InstructionsOnLButtonUp;
    r->OnButton = &H::InstructionsOnButton;
    r->Leave = &H::InstructionsLeave;
    r->OnMouseMove = &H::InstructionsOnMouseMove;

    r = &m_states[NOT_AVAILABLE];
    r->Init = &H::NotAvailableInit;
    r->Enter = &H::NotAvailableEnter;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::NotAvailableOnButton;
    r->Leave = &H::NotAvailableLeave;

    r = &m_states[PLAYING];
    r->Init = &H::PlayingInit;
    r->Uninit = &H::PlayingUninit;
    r->Enter = &H::PlayingEnter;
    r->Animate = &H::PlayingAnimate;
    r->Redraw = &H::PlayingRedraw;
    r->OnKey = &H::PlayingOnKey;
    r->Leave = &H::PlayingLeave;

    r = &m_states[PAUSED];
    r->Init = &H::PausedInit;
    r->Enter = &H::PausedEnter;
    r->OnKey = &H::PausedOnKey;
    r->OnButton = &H::PausedOnButton;
    r->Leave = &H::PausedLeave;

    r = &m_states[CRASHED];
    r->Enter = &H::CrashedEnter;
    r->Animate = &H::CrashedAnimate;
    r->Redraw = &H::CrashedRedraw;

    r = &m_states[INTERMISSION];
    r->Init = &H::IntermissionInit;
    r->Uninit = &H::IntermissionUninit;
    r->Enter = &H::IntermissionEnter;
    r->Animate = &H::IntermissionAnimate;
    r->OnKey = &H::IntermissionOnKey;
    r->OnLButtonDown = &H::IntermissionOnLButtonDown;
    r->Leave = &H::IntermissionLeave;

    r = &m_states[GAME_OVER];
    r->Init = &H::GameOverInit;
    r->Enter = &H::GameOverEnter;
    r->Animate = &H::GameOverAnimate;
    r->OnKey = &H::GameOverOnKey;
    r->Leave = &H::GameOverLeave;

    r = &m_states[END_LEVEL];
    r->Init = &H::EndLevelInit;
    r->Enter = &H::EndLevelEnter;
    r->Animate = &H::EndLevelAnimate;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::EndLevelOnButton;
    r->Leave = &H::EndLevelLeave;

    r = &m_states[NEXT_MISSION];
    r->Init = &H::NextMissionInit;
    r->Enter = &H::NextMissionEnter;
    r->Animate = &H::NextMissionAnimate;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::NextMissionOnButton;
    r->Leave = &H::NextMissionLeave;

    r = &m_states[START_LEVEL];
    r->Init = &H::StartLevelInit;
    r->Enter = &H::StartLevelEnter;
    r->Animate = &H::StartLevelAnimate;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::StartLevelOnButton;
    r->Leave = &H::StartLevelLeave;

    r = &m_states[TRANSITION];
    r->Init = &H::TransitionInit;
    r->Enter = &H::TransitionEnter;
    r->Animate = &H::TransitionAnimate;
    r->Leave = &H::TransitionLeave;

    r = &m_states[HIGHSCORES];
    r->Init = &H::HighscoresInit;
    r->Enter = &H::HighscoresEnter;
    r->OnKey = &H::HighscoresOnKey;
    r->OnButton = &H::HighscoresOnButton;
    r->Leave = &H::HighscoresLeave;

    r = &m_states[OPTIONS];
    r->Init = &H::OptionsInit;
    r->Enter = &H::OptionsEnter;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::OptionsOnButton;
    r->Leave = &H::OptionsLeave;
    r->OnMouseMove = &H::OptionsOnMouseMove;

    r = &m_states[IMPOUNDED];
    r->Enter = &H::ImpoundedEnter;
    r->Animate = &H::ImpoundedAnimate;
    r->Redraw = &H::CrashedRedraw;
}

void Hoverfare::SetKeyHook(StateRecord::KeyHandler hook) {
    m_states[HOOK_ROW].OnKey = hook;
}

unsigned Hoverfare::TimeInState() const {
    const unsigned s = CurrentState();
    if (!IsState(s)) return 0;
    return m_states[s].timer.Elapsed();
}

void Hoverfare::OnLeaveState(unsigned state, unsigned next) {
    // The first change leaves the game library's "no state" number, which has no row.
    if (!IsState(state)) return;
    if (m_states[state].Leave) (this->*m_states[state].Leave)(next);
}

void Hoverfare::OnEnterState(unsigned state) {
    if (!IsState(state)) return;
    StateRecord& r = m_states[state];
    if (!r.enteredOnce) {
        r.enteredOnce = true;
        if (r.Init) (this->*r.Init)();
    }
    if (r.Enter) (this->*r.Enter)();
    // The same state entered again keeps counting. A restart while the timers are paused also
    // clears the frozen time, so a state entered during a pause starts from 0, not from the time
    // its last visit had.
    if (state != CurrentState()) r.timer.Restart();
}

void Hoverfare::OnAnimate() {
    const unsigned s = CurrentState();
    if (!IsState(s)) return;
    if (m_states[s].Animate) (this->*m_states[s].Animate)();
    KvGameApp::OnAnimate();
    LUMEN::SpriteFlip();
}

void Hoverfare::OnRedraw(unsigned reason) {
    const unsigned s = CurrentState();
    if (m_states[HOOK_ROW].Redraw) (this->*m_states[HOOK_ROW].Redraw)();
    if (IsState(s) && m_states[s].Redraw) (this->*m_states[s].Redraw)();
    LUMEN::ForceRedrawAll();
}

void Hoverfare::OnKey(unsigned key, unsigned repeat) {
    const unsigned s = CurrentState();
    if (!IsState(s)) return;
    if (m_states[HOOK_ROW].OnKey && (this->*m_states[HOOK_ROW].OnKey)(key)) return;
    if (m_states[s].OnKey) (this->*m_states[s].OnKey)(key);
}

void Hoverfare::OnMouseMove(int x, int y, bool leftDown, bool rightDown) {
    const unsigned s = CurrentState();
    if (m_states[HOOK_ROW].OnMouseMove) (this->*m_states[HOOK_ROW].OnMouseMove)(x, y, leftDown, rightDown);
    if (IsState(s) && m_states[s].OnMouseMove) (this->*m_states[s].OnMouseMove)(x, y, leftDown, rightDown);
}

void Hoverfare::OnLButtonDown(unsigned flags) {
    const unsigned s = CurrentState();
    if (m_states[HOOK_ROW].OnLButtonDown) (this->*m_states[HOOK_ROW].OnLButtonDown)(flags);
    if (IsState(s) && m_states[s].OnLButtonDown) (this->*m_states[s].OnLButtonDown)(flags);
}

void Hoverfare::OnLButtonUp(unsigned flags) {
    const unsigned s = CurrentState();
    if (IsState(s) && m_states[s].OnLButtonUp) (this->*m_states[s].OnLButtonUp)(flags);
}

void Hoverfare::OnButton(const KvButton* button) {
    const unsigned s = CurrentState();
    if (m_states[HOOK_ROW].OnButton) (this->*m_states[HOOK_ROW].OnButton)(button);
    if (IsState(s) && m_states[s].OnButton) (this->*m_states[s].OnButton)(button);
}
