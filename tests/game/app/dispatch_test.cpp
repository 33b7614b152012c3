// The state table, state changes and the dispatch of frames and input to hooks and states.
#include "spine_fixture.h"

#include "lumen/kernel.h"
#include "lumen/kv_overlay.h"
#include "root/state_table.h"

#include <string>
#include <vector>

namespace spinetest {
namespace {

// Expected handler logs, one entry per call, compared in order.
typedef std::vector<std::string> Lines;

TEST_F(SpineTest, TableAfterInitHasNoEmptySlotAndTheSharedHandlers) {
    RecordingApp& a = StartApp();
    // StartApp fills every row, so no handler pointer of any state is null.
    for (unsigned s = 0; s < STATE_COUNT; ++s) {
        SCOPED_TRACE(s);
        const StateRecord& r = a.m_states[s];
        EXPECT_TRUE(r.Init && r.Uninit && r.Enter && r.Animate && r.Redraw && r.OnKey && r.OnLButtonDown &&
                    r.OnLButtonUp && r.OnButton && r.Leave && r.OnMouseMove);
    }
    // These states share the default key handler.
    for (unsigned s : {NOT_AVAILABLE, END_LEVEL, NEXT_MISSION, START_LEVEL, OPTIONS})
        EXPECT_TRUE(a.m_states[s].OnKey == &Hoverfare::DefaultOnKey) << s;
    // IMPOUNDED reuses CRASHED's redraw.
    EXPECT_TRUE(a.m_states[IMPOUNDED].Redraw == a.m_states[CRASHED].Redraw);
    EXPECT_TRUE(a.m_states[IMPOUNDED].Redraw == &Hoverfare::CrashedRedraw);
    EXPECT_TRUE(a.m_states[PLAYING].Uninit == &Hoverfare::PlayingUninit);
    EXPECT_TRUE(a.m_states[INTERMISSION].Uninit == &Hoverfare::IntermissionUninit);
    // Row 3 holds only no-op handlers and is never entered.
    const StateRecord& none = a.m_states[3];
    EXPECT_TRUE(none.Init == &Hoverfare::NoOp && none.Uninit == &Hoverfare::NoOp &&
                none.Enter == &Hoverfare::NoOp && none.Animate == &Hoverfare::NoOp &&
                none.Redraw == &Hoverfare::NoOp);
    EXPECT_TRUE(none.OnKey == &Hoverfare::NoOpOnKey);
    EXPECT_TRUE(none.OnMouseMove == &Hoverfare::NoOpMouseMove);
    EXPECT_FALSE(none.enteredOnce);
    // Only the key hook is set.
    const StateRecord& hooks = a.m_states[HOOK_ROW];
    EXPECT_TRUE(hooks.OnKey == &Hoverfare::AcceptKeyHook);
    EXPECT_FALSE(hooks.Redraw || hooks.OnMouseMove || hooks.OnLButtonDown || hooks.OnButton);
}

TEST_F(SpineTest, ChangeLeavesThenInitsOnceThenEnters) {
    RecordingApp& a = MakeApp();
    // Only rows 0 to 2 record their calls.
    for (unsigned s : {0u, 1u, 2u}) a.RecordRow(s);
    a.ChangeState(0);
    // The log is cleared after the first change so only the change from 0 to 1 is compared.
    a.log.clear();
    a.ChangeState(1);
    // The order is the app's leave hook, the old state's Leave, the enter hook, Init on the first
    // visit only, then Enter; the current state still reads as the old one during Leave and Enter.
    EXPECT_EQ(a.log, (Lines{"OnLeaveState 0 1", "Leave_0 (1) during 0", "OnEnterState 1 no hook", "Init_1",
                            "Enter_1 during 0"}));
    EXPECT_EQ(a.CurrentState(), 1u);
    a.ChangeState(2);
    a.log.clear();
    // A second visit to 1 skips Init, because the row has been entered before.
    a.ChangeState(1);
    EXPECT_EQ(a.log, (Lines{"OnLeaveState 2 1", "Leave_2 (1) during 2", "OnEnterState 1 no hook",
                            "Enter_1 during 2"}));
}

TEST_F(SpineTest, NoHandlerRunsForNumbersWithoutARow) {
    RecordingApp& a = MakeApp();
    FillStateTable(a);
    a.RecordRow(0);
    // The first change leaves the game library's "no state" number.
    a.ChangeState(0);
    EXPECT_EQ(a.log,
              (Lines{"OnLeaveState none 0", "OnEnterState 0 no hook", "Init_0", "Enter_0 during none"}));
    a.log.clear();
    // 16 and KV_NO_STATE have no row, so these calls log nothing.
    a.Hoverfare::OnEnterState(16);
    a.Hoverfare::OnEnterState(KV_NO_STATE);
    a.Hoverfare::OnLeaveState(16, 0);
    a.Hoverfare::OnLeaveState(KV_NO_STATE, 0);
    EXPECT_TRUE(a.log.empty());
    // Only state 0 has been entered.
    for (unsigned s = 0; s <= HOOK_ROW; ++s) EXPECT_EQ(a.m_states[s].enteredOnce, s == 0) << s;
}

TEST_F(SpineTest, TimeInStateCountsFromEntryAndStandsStillWhilePaused) {
    RecordingApp& a = MakeApp();
    FillStateTable(a);
    EXPECT_EQ(a.TimeInState(), 0u); // no state yet
    const uint64_t start = harness->Now();
    a.ChangeState(INTRO);
    harness->Advance(1500);
    EXPECT_EQ(a.TimeInState(), 1500u);
    // Entering the current state again keeps its timer running.
    a.ChangeState(INTRO);
    harness->Advance(10);
    // 1500 + 10 = 1510: the timer did not restart.
    EXPECT_EQ(a.TimeInState(), 1510u);
    // Brings the total to 3500 ms, checked against the harness clock.
    harness->Advance(3500 - 1510);
    EXPECT_EQ(harness->Now() - start, 3500u);
    KvTickCount::PauseAll();
    EXPECT_EQ(a.TimeInState(), 3500u);
    harness->Advance(5500);
    // The 5500 ms while paused add nothing.
    EXPECT_EQ(a.TimeInState(), 3500u);
    KvTickCount::ResumeAll();
    EXPECT_EQ(a.TimeInState(), 3500u);
    harness->Advance(100);
    // After the resume only the 100 ms since then count: 3500 + 100.
    EXPECT_EQ(a.TimeInState(), 3600u);
}

TEST_F(SpineTest, StateEnteredWhilePausedStartsFromZero) {
    RecordingApp& a = MakeApp();
    FillStateTable(a);
    a.ChangeState(OPTIONS);
    harness->Advance(700);
    a.ChangeState(INTRO);
    KvTickCount::PauseAll();
    harness->Advance(300);
    // OPTIONS' timer froze at 700 ms when the pause began; a new visit must not read that.
    a.ChangeState(OPTIONS);
    // The new visit starts at 0 and stays there until the clock resumes; 50 ms after that it reads
    // 50.
    EXPECT_EQ(a.TimeInState(), 0u);
    harness->Advance(400);
    EXPECT_EQ(a.TimeInState(), 0u);
    KvTickCount::ResumeAll();
    harness->Advance(50);
    EXPECT_EQ(a.TimeInState(), 50u);
}

TEST_F(SpineTest, KeyHookRunsFirstAndAHandledKeyStops) {
    struct Case {
        const char* name;
        bool hookSet;
        bool hookAnswer;
        Lines expected;
    };
    const Case cases[] = {
        {"hook takes the key", true, true, {"KeyHook (97)"}},
        {"hook lets it through", true, false, {"KeyHook (97)", "Key_0 (97)"}},
        {"no hook", false, false, {"Key_0 (97)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingApp& a = MakeApp();
        a.RecordRow(0);
        if (c.hookSet) a.RecordHooks();
        a.keyHookAnswer = c.hookAnswer;
        a.ChangeState(0);
        a.log.clear();
        // 'a' is 97; the hook logs first, and when it answers true the state's OnKey does not run.
        a.OnKey('a', 1);
        EXPECT_EQ(a.log, c.expected);
        // Destroying the app between cases gives each case a fresh one from MakeApp.
        app.reset();
    }
}

TEST_F(SpineTest, BeforeTheFirstStateOnlyTheHooksOtherThanTheKeyHookRun) {
    RecordingApp& a = MakeApp();
    OpenDisplay();
    KvOverlay marker;
    marker.InitBlank(4, 4);
    marker.RegisterThis();
    for (unsigned s = 0; s < STATE_COUNT; ++s) a.RecordRow(s);
    a.RecordHooks();
    // The flip serial is saved to show that OnAnimate flips nothing while there is no state.
    const uint64_t flips = lumen::Kernel::Get().FlipSerial();
    a.OnKey('a', 1);
    a.OnMouseMove(5, 6, false, false);
    a.OnLButtonDown(1);
    a.OnLButtonUp(1);
    a.OnButton(nullptr);
    a.OnAnimate();
    a.OnRedraw(0);
    // The key hook, the button-up event and every state handler stay silent.
    EXPECT_EQ(a.log, (Lines{"MouseMoveHook (5,6)", "LButtonDownHook", "ButtonHook", "RedrawHook"}));
    EXPECT_EQ(lumen::Kernel::Get().FlipSerial(), flips);
    // A redraw request reaches every overlay whatever the state.
    EXPECT_EQ(marker.m_redraw, 2);
}

TEST_F(SpineTest, EveryEventReachesTheCurrentStateAfterItsHook) {
    RecordingApp& a = MakeApp();
    OpenDisplay();
    a.RecordRow(5);
    a.RecordHooks();
    a.ChangeState(5);
    a.log.clear();
    const uint64_t flips = lumen::Kernel::Get().FlipSerial();
    a.OnMouseMove(7, 8, true, false);
    a.OnLButtonDown(1);
    a.OnLButtonUp(1);
    a.OnButton(nullptr);
    a.OnRedraw(0);
    a.OnAnimate();
    EXPECT_EQ(a.log, (Lines{"MouseMoveHook (7,8)", "MouseMove_5 (7,8)", "LButtonDownHook", "LButtonDown_5",
                            "LButtonUp_5", "ButtonHook", "Button_5", "RedrawHook", "Redraw_5",
                            // The state's frame runs before the kernel's flip.
                            "Animate_5 flip " + std::to_string(flips)}));
    // There is exactly one flip, after the state's Animate logged the old serial.
    EXPECT_EQ(lumen::Kernel::Get().FlipSerial(), flips + 1);
}

TEST_F(SpineTest, AFrameOfTheProgramRunsTheStateThroughTheRealLoop) {
    RecordingApp& a = StartApp();
    a.RecordRow(INSTRUCTIONS);
    a.log.clear();
    const int presented = harness->PresentCount();
    // One frame of the program's loop runs the current state's Animate once and presents.
    Step();
    ASSERT_EQ(a.Count("Animate_1"), 1);
    EXPECT_GT(harness->PresentCount(), presented);
}

} // namespace
} // namespace spinetest
