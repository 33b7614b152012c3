#pragma once
// The current state number and the only way it changes: leave the old state, enter the new one,
// then store its number. Changes asked for while one runs wait their turn.

#include <deque>

// The state before the first change; no state handler runs for it.
constexpr unsigned KV_NO_STATE = 0xFFFFFFFFu;

namespace quarry {

class StateListener {
public:
    virtual void LeaveState(unsigned current, unsigned next) = 0;
    virtual void EnterState(unsigned next) = 0;

protected:
    ~StateListener() = default;
};

class GameStateMachine {
public:
    static constexpr unsigned kStateCount = 16;
    // A chain of changes that keep asking for more ends here, so a handler loop cannot hang the game.
    static constexpr int kMaxQueued = 64;

    explicit GameStateMachine(StateListener& listener) : m_listener(listener) {}
    GameStateMachine(const GameStateMachine&) = delete;
    GameStateMachine& operator=(const GameStateMachine&) = delete;

    unsigned Current() const { return m_current; }
    bool IsChanging() const { return m_changing; }

    // Leave(current, next), Enter(next), then store next. Inside a running change the request is
    // queued and performed right after that change stored its number. next >= 16 is refused.
    void Change(unsigned next);
    // Change to the recorded return state; nothing when none was recorded.
    void Return();
    void SetReturn(unsigned state);
    bool HasReturn() const { return m_hasReturn; }

private:
    void Perform(unsigned next);

    StateListener& m_listener;
    unsigned m_current = KV_NO_STATE;
    unsigned m_return = KV_NO_STATE;
    bool m_hasReturn = false;
    bool m_changing = false;
    std::deque<unsigned> m_queue;
};

} // namespace quarry
