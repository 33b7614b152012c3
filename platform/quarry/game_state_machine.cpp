/*
 * Runs state changes one at a time through the listener. Change checks the number and queues the
 * request if a change is already running. Otherwise it performs the change, then drains the queue
 * in order, up to kMaxQueued further changes. Perform marks a change as running, and a guard
 * resets that flag even when a handler throws.
 */
#include "quarry/game_state_machine.h"

#include "tessel/kv_log.h"

#include <cassert>

namespace quarry {

void GameStateMachine::Change(unsigned next) {
    if (next >= kStateCount) {
        KvLog(KV_WARN, "change to state %u refused: states are 0 to %u", next, kStateCount - 1);
        assert(next < kStateCount && "state number out of range");
        return;
    }
    if (m_changing) {
        KvLog(KV_WARN, "change to state %u asked for during a state change; it follows that change", next);
        m_queue.push_back(next);
        return;
    }
    // Changes that the handlers ask for during this call land in m_queue and run in order below.
    Perform(next);
    int performed = 0;
    while (!m_queue.empty()) {
        // Example: if a handler asks again on every entry, 64 queued changes run, and the 65th
        // pass drops whatever is left.
        if (++performed > kMaxQueued) {
            KvLog(KV_WARN, "%d more state changes dropped: state handlers keep changing state",
                  static_cast<int>(m_queue.size()));
            m_queue.clear();
            break;
        }
        unsigned queued = m_queue.front();
        m_queue.pop_front();
        Perform(queued);
    }
}

void GameStateMachine::Perform(unsigned next) {
    // A handler that throws (caught by the main loop) must not leave every later change queued.
    struct Guard {
        GameStateMachine& machine;
        bool done = false;
        ~Guard() {
            machine.m_changing = false;
            if (!done) machine.m_queue.clear();
        }
    } guard{*this};
    m_changing = true;
    m_listener.LeaveState(m_current, next);
    m_listener.EnterState(next);
    // The state is stored only after both handlers return, so during LeaveState and EnterState,
    // Current() still answers the old state.
    m_current = next;
    guard.done = true;
}

void GameStateMachine::Return() {
    // The recorded state is kept after use, so a second Return changes to it again.
    if (!m_hasReturn) return;
    Change(m_return);
}

void GameStateMachine::SetReturn(unsigned state) {
    m_return = state;
    m_hasReturn = true;
}

} // namespace quarry
