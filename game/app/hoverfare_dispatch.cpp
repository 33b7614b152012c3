// The dispatch of every frame, redraw, input event and state change to the game-state table's
// global hooks and the current state's handlers (the table is filled by root/state_table.cpp).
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
