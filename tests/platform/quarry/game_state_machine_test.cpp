// State changes: the order of the notifications, the stored number, queued and refused changes.

#include "quarry/game_state_machine.h"

#include "tessel/kv_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarrytest {
namespace {

// Records every notification with the number the machine answers during it.
class Recorder : public quarry::StateListener {
public:
    // The machine reports every change to this recorder, which is why it is built with *this.
    quarry::GameStateMachine machine{*this};
    std::vector<std::string> calls;
    // Optional hooks that tests set to request changes, or to throw, from inside a notification.
    std::function<void(unsigned, unsigned)> onLeave;
    std::function<void(unsigned)> onEnter;

    // Each entry also logs Current() at the time of the call, which shows when the new number is
    // stored.
    void LeaveState(unsigned current, unsigned next) override {
        calls.push_back("Leave(" + Name(current) + "," + Name(next) + ") at " + Name(machine.Current()));
        if (onLeave) onLeave(current, next);
    }
    void EnterState(unsigned next) override {
        calls.push_back("Enter(" + Name(next) + ") at " + Name(machine.Current()));
        if (onEnter) onEnter(next);
    }

    static std::string Name(unsigned state) { return state == KV_NO_STATE ? "none" : std::to_string(state); }
};

using Calls = std::vector<std::string>;

TEST(GameStateMachine, LeaveThenEnterThenStore) {
    Recorder r;
    EXPECT_EQ(KV_NO_STATE, r.machine.Current());
    r.machine.Change(0);
    r.machine.Change(4);
    r.machine.Change(4);
    // Both Leave and Enter still see the old number, so the new one is stored only after Enter
    // returns. Changing 4 to 4 still sends both notifications.
    EXPECT_EQ((Calls{"Leave(none,0) at none", "Enter(0) at none", "Leave(0,4) at 0", "Enter(4) at 0",
                     "Leave(4,4) at 4", "Enter(4) at 4"}),
              r.calls);
    EXPECT_EQ(4u, r.machine.Current());
}

TEST(GameStateMachine, ChangesFromHandlersFollowTheRunningChange) {
    Recorder r;
    r.machine.Change(1);
    r.calls.clear();
    // Enter(2) asks for 3 and 5; Leave(1, 2) asks for 6: all wait, in call order.
    r.onLeave = [&](unsigned current, unsigned) {
        if (current == 1) r.machine.Change(6);
    };
    r.onEnter = [&](unsigned next) {
        if (next == 2) {
            r.machine.Change(3);
            r.machine.Change(5);
        }
    };
    KvLogCapture log;
    r.machine.Change(2);
    // Requests made during a change are not nested. They wait and then run in the order they were
    // made: 6 from Leave first, then 3 and 5 from Enter.
    EXPECT_EQ((Calls{"Leave(1,2) at 1", "Enter(2) at 1", "Leave(2,6) at 2", "Enter(6) at 2",
                     "Leave(6,3) at 6", "Enter(3) at 6", "Leave(3,5) at 3", "Enter(5) at 3"}),
              r.calls);
    EXPECT_EQ(5u, r.machine.Current());
    // There are three warnings, matching the three requests that had to wait.
    EXPECT_EQ(3, log.Warnings());
    EXPECT_FALSE(r.machine.IsChanging());
}

TEST(GameStateMachine, HandlersThatNeverStopChangingCannotHang) {
    Recorder r;
    r.onEnter = [&](unsigned next) { r.machine.Change(next == 7 ? 8 : 7); };
    KvLogCapture log;
    r.machine.Change(7);
    // The waiting queue holds at most kMaxQueued requests. This bounds the run to two calls per
    // change for the running change plus those queued; the extra request is dropped with a single
    // warning.
    EXPECT_LE(r.calls.size(), 2u * (quarry::GameStateMachine::kMaxQueued + 1));
    EXPECT_FALSE(r.machine.IsChanging());
    EXPECT_EQ(1, log.WarningsContaining("dropped"));
}

TEST(GameStateMachine, NumbersFromSixteenOnAreRefused) {
    Recorder r;
    r.machine.Change(9);
    r.calls.clear();
    KvLogCapture log;
    // Debug builds must die with a message matching "state". Elsewhere EXPECT_DEBUG_DEATH just
    // runs the call, which must then be refused without any notification.
    for (unsigned bad : {16u, 17u, KV_NO_STATE}) EXPECT_DEBUG_DEATH(r.machine.Change(bad), "state");
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(9u, r.machine.Current());
#ifdef NDEBUG
    // The three refusals warn once each; this is checked only where the calls ran in this process.
    EXPECT_EQ(3, log.Warnings());
#endif
}

TEST(GameStateMachine, ReturnStates) {
    Recorder r;
    r.machine.Change(4);
    r.calls.clear();
    r.machine.Return(); // nothing recorded: nothing happens
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(4u, r.machine.Current());

    r.machine.SetReturn(0);
    EXPECT_TRUE(r.calls.empty()); // recording changes nothing
    r.machine.Return();
    EXPECT_EQ((Calls{"Leave(4,0) at 4", "Enter(0) at 4"}), r.calls);
    EXPECT_EQ(0u, r.machine.Current());

    // Entered from 0, 14 records where it came from; its return waits when asked for in a handler.
    r.calls.clear();
    r.onEnter = [&](unsigned next) {
        if (next == 14) {
            // A Return requested inside Enter(14) waits like a Change. It runs once 14 is stored,
            // taking the machine back to 0.
            r.machine.SetReturn(r.machine.Current());
            r.machine.Return();
        }
    };
    r.machine.Change(14);
    EXPECT_EQ((Calls{"Leave(0,14) at 0", "Enter(14) at 0", "Leave(14,0) at 14", "Enter(0) at 14"}), r.calls);
}

TEST(GameStateMachine, AHandlerThatThrowsLeavesTheMachineUsable) {
    Recorder r;
    r.machine.Change(1);
    r.onEnter = [&](unsigned next) {
        if (next == 2) {
            r.machine.Change(3);
            throw std::runtime_error("boom");
        }
    };
    EXPECT_THROW(r.machine.Change(2), std::runtime_error);
    // The exception passes out of Change. 2 is never stored, and the 3 it queued is discarded: the
    // next change below runs alone.
    EXPECT_EQ(1u, r.machine.Current());
    EXPECT_FALSE(r.machine.IsChanging());
    r.onEnter = nullptr;
    r.calls.clear();
    r.machine.Change(5);
    EXPECT_EQ((Calls{"Leave(1,5) at 1", "Enter(5) at 1"}), r.calls);
}

} // namespace
} // namespace quarrytest
