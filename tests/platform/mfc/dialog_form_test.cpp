// Dialogs in their own windows: the layout from dialog units, the focus and tab order, the keys
// (Tab, Shift+Tab, Space, Enter, Esc), mouse clicks, the idle time, nested windows, and the
// order of the drivers (window, text form, cancel).
#include "mfc/c_dialog.h"
#include "mfc/dialog_form.h"
#include "testing/dialog_script.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kvtest::ClickOn;
using kvtest::DialogScript;
using kvtest::DialogStep;
using kvtest::KeyPress;

// kTemplate is the main form and kInner the dialog opened from its Nested button.
constexpr UINT kTemplate = 4101;
constexpr UINT kInner = 4102;
constexpr unsigned kTab = 0x09;
constexpr unsigned kEnter = 0x0D;
constexpr unsigned kEsc = 0x1B;
constexpr unsigned kSpace = 0x20;
// Non-character keys carry their code in the upper 16 bits; this is 0x28 shifted left by 16.
constexpr unsigned kDown = 0x28u << 16;

class FormDialog : public CDialog {
public:
    explicit FormDialog(UINT id = kTemplate) : CDialog(id) {}
    void OnApply() { clicks.push_back("apply"); }
    void OnNested() {
        // The inner dialog gets this one as parent, and its answer is kept so a test can check the
        // result of the nested window.
        CDialog inner(kInner, this);
        innerAnswer = inner.DoModal();
    }
    void BeginModalState() override { clicks.push_back("begin"); }
    void EndModalState() override { clicks.push_back("end"); }
    int IdleTimeout() const override { return idleMs; }
    void OnIdleTimeout() override { clicks.push_back("idle"); }
    // Keys reach this hook before the form handles them; returning true consumes the key, here
    // only 'k'.
    bool OnDialogKey(unsigned code) override {
        if (code != 'k') return false;
        clicks.push_back("k");
        return true;
    }

    std::vector<std::string> clicks;
    int innerAnswer = -1;
    int idleMs = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FormDialog, CDialog)
ON_BN_CLICKED(1003, OnApply)
ON_BN_CLICKED(1004, OnNested)
END_MESSAGE_MAP()

class DialogFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        using mfc::ControlKind;
        // Sizes and positions are in dialog units. Each control gives id, kind, caption, x, y,
        // width, height, and IDOK's trailing true marks the default button. The tests show Tab
        // follows this listing order and skips the group box and text.
        mfc::DialogTemplate t;
        t.caption = "Form";
        t.cx = 149;
        t.cy = 154;
        t.controls = {
            {1001, ControlKind::CheckBox, "First box", 11, 34, 124, 13},
            {1002, ControlKind::CheckBox, "Second box", 11, 72, 120, 12},
            {1003, ControlKind::PushButton, "Apply", 5, 121, 139, 12},
            {IDOK, ControlKind::PushButton, "OK", 95, 137, 50, 14, true},
            {IDCANCEL, ControlKind::PushButton, "Cancel", 42, 137, 50, 14},
            {1004, ControlKind::PushButton, "Nested", 11, 16, 125, 12},
            {0, ControlKind::GroupBox, "Group", 4, 4, 141, 48},
            {0, ControlKind::Text, "A line of text", 11, 100, 120, 10},
        };
        mfc::RegisterDialogTemplate(kTemplate, t);
        // The inner template is given as caption, controls, width 130 and height 34.
        mfc::RegisterDialogTemplate(kInner, {"Inner",
                                             {{IDOK, ControlKind::PushButton, "OK", 10, 10, 50, 14, true},
                                              {IDCANCEL, ControlKind::PushButton, "Cancel", 70, 10, 50, 14}},
                                             130,
                                             34});
    }
    void TearDown() override {
        // The driver and the window factory are both process-wide, so both are reset.
        mfc::SetDialogDriver(nullptr);
        mfc::SetDialogWindowFactory(nullptr);
    }
};

TEST_F(DialogFormTest, DialogUnitsBecomePixelsFromTheFontSize) {
    FormDialog dialog;
    mfc::DialogForm form(dialog);
    // 8 points: characters 6 x 13 pixels, a dialog unit a quarter of the width, an eighth of the height.
    EXPECT_EQ(form.Width(), 224);
    // A dialog unit is 6/4 px across and 13/8 px down, rounded with halves up: 149 becomes 223.5,
    // so 224, and 154 becomes 250.25, so 250. OK's left, 95, gives 142.5, so 143.
    EXPECT_EQ(form.Height(), 250);
    const RECT ok = form.ControlRect(IDOK);
    EXPECT_EQ(ok.left, 143);
    EXPECT_EQ(ok.top, 223);
    EXPECT_EQ(ok.right, 218);
    EXPECT_EQ(ok.bottom, 245);
    // An unknown id gives an empty rectangle.
    const RECT none = form.ControlRect(999);
    EXPECT_EQ(none.right - none.left, 0);
    // A larger font lays the same dialog out larger.
    mfc::DialogTemplate big = *mfc::FindDialogTemplate(kTemplate);
    big.fontPoints = 16;
    mfc::RegisterDialogTemplate(kTemplate + 10, big);
    FormDialog bigDialog(kTemplate + 10);
    mfc::DialogForm bigForm(bigDialog);
    EXPECT_GT(bigForm.Width(), form.Width());
    EXPECT_GT(bigForm.Height(), form.Height());
}

TEST_F(DialogFormTest, KeysAndClicksDriveTheDialog) {
    struct Case {
        const char* name;
        std::vector<DialogStep> steps;
        int answer;
        UINT first;
        UINT second;
        std::vector<std::string> clicks;
    };
    // Focus starts on box 1001, the first tab stop. Shift+Tab from there wraps to Nested, the last
    // tab stop, so pressing it records begin and end.
    const std::vector<Case> cases = {
        {"Enter on a check box presses the default button",
         {KeyPress(kEnter)},
         IDOK,
         BST_UNCHECKED,
         BST_UNCHECKED,
         {}},
        {"Esc is Cancel", {KeyPress(kSpace), KeyPress(kEsc)}, IDCANCEL, BST_CHECKED, BST_UNCHECKED, {}},
        {"Space toggles the focused box, Tab moves on",
         {KeyPress(kSpace), KeyPress(kTab), KeyPress(kSpace), KeyPress(kEnter)},
         IDOK,
         BST_CHECKED,
         BST_CHECKED,
         {}},
        {"Shift+Tab goes back round to the last tab stop, Enter presses it",
         {KeyPress(kTab, true), KeyPress(kEnter), KeyPress(kEsc)},
         IDCANCEL,
         BST_UNCHECKED,
         BST_UNCHECKED,
         {"begin", "end"}},
        {"Enter on a focused push button presses that button",
         {KeyPress(kTab), KeyPress(kTab), KeyPress(kEnter), KeyPress(kEsc)},
         IDCANCEL,
         BST_UNCHECKED,
         BST_UNCHECKED,
         {"apply"}},
        {"the arrows move the focus too",
         {KeyPress(kDown), KeyPress(kSpace), KeyPress(kEnter)},
         IDOK,
         BST_UNCHECKED,
         BST_CHECKED,
         {}},
        {"mouse clicks on boxes and buttons",
         {ClickOn(kTemplate, 1002), ClickOn(kTemplate, 1003), ClickOn(kTemplate, IDOK)},
         IDOK,
         BST_UNCHECKED,
         BST_CHECKED,
         {"apply"}},
        {"a press released off the control clicks nothing",
         {kvtest::PressOffControl(kTemplate, 1001), kvtest::PressOffControl(kTemplate, IDOK),
          KeyPress(kEnter)},
         IDOK,
         BST_UNCHECKED,
         BST_UNCHECKED,
         {}},
        {"the dialog's own keys come first",
         {KeyPress('k'), KeyPress(kEsc)},
         IDCANCEL,
         BST_UNCHECKED,
         BST_UNCHECKED,
         {"k"}},
        {"closing the window is Cancel",
         {KeyPress(kSpace), kvtest::CloseWindow()},
         IDCANCEL,
         BST_CHECKED,
         BST_UNCHECKED,
         {}},
        {"a window with nothing more to tell closes as Cancel",
         {KeyPress(kSpace)},
         IDCANCEL,
         BST_CHECKED,
         BST_UNCHECKED,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script and dialog serve each case. StepsLeft of 0 shows every scripted step was
        // used, and a script that runs out closes the window as Cancel.
        DialogScript script(c.steps);
        FormDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_EQ(dialog.IsDlgButtonChecked(1001), c.first);
        EXPECT_EQ(dialog.IsDlgButtonChecked(1002), c.second);
        EXPECT_EQ(dialog.clicks, c.clicks);
        EXPECT_EQ(script.StepsLeft(), 0u);
    }
}

TEST_F(DialogFormTest, NestedDialogGetsItsOwnWindowAndTheScriptGoesOn) {
    // ClickOn names the template of the window it targets, so one script drives both windows in
    // turn.
    DialogScript script({ClickOn(kTemplate, 1004), ClickOn(kInner, IDOK), ClickOn(kTemplate, IDCANCEL)});
    FormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.innerAnswer, IDOK);
    EXPECT_EQ(dialog.clicks, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(script.Opened(), (std::vector<std::string>{"Form", "Inner"}));
    // The outer window takes the keys back once the inner one has gone.
    EXPECT_EQ(script.Activated(), std::vector<std::string>{"Form"});
}

TEST_F(DialogFormTest, IdleTimeRunsOnceAndOnlyUntilThePlayerActs) {
    {
        DialogScript script({kvtest::IdleTime(), KeyPress(kEsc)});
        FormDialog dialog;
        // With a 50 ms timeout, the IdleTime step makes OnIdleTimeout run once before Esc cancels.
        dialog.idleMs = 50;
        dialog.DoModal();
        EXPECT_EQ(dialog.clicks, (std::vector<std::string>{"idle"}));
    }
    {
        // After a key the dialog waits without a limit: a window without input then closes.
        DialogScript script({KeyPress(kTab), kvtest::IdleTime()});
        FormDialog dialog;
        dialog.idleMs = 50;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Once a key was pressed, the idle step fires no timeout, and the script's end cancels the
        // dialog.
        EXPECT_EQ(dialog.clicks, std::vector<std::string>{});
    }
}

TEST_F(DialogFormTest, ScriptedDriverWinsAndWindowOnlyNeverFallsBack) {
    DialogScript script({ClickOn(kTemplate, IDOK)});
    // DoModal prefers an installed driver, so the scripted window is never opened.
    mfc::SetDialogDriver([](CDialog&) { return IDCANCEL; });
    FormDialog scripted;
    EXPECT_EQ(scripted.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Opened().size(), 0u);
    // In a window only: the window is used even with a driver installed.
    FormDialog windowed;
    // DoModalInWindow ignores the driver and takes the script's click on OK.
    EXPECT_EQ(windowed.DoModalInWindow(), IDOK);
    EXPECT_EQ(script.Opened().size(), 1u);
}

TEST_F(DialogFormTest, WithoutAWindowDialogsFallBackOrStayHidden) {
    // A factory whose windows do not open (no display): the text form's turn, and without a
    // terminal (tests run with stdin from nowhere) the dialog is cancelled.
    class NoDisplay : public mfc::DialogWindow {
    public:
        // Open fails and reports its reason through error.
        bool Open(const char*, int, int, std::string& error) override {
            error = "no display";
            return false;
        }
        void Present(const uint32_t*, int, int) override {}
        bool Wait(int, mfc::DialogEvent&) override { return false; }
        void Close() override {}
    };
    mfc::SetDialogWindowFactory([] { return std::make_unique<NoDisplay>(); });
    FormDialog dialog;
    dialog.CheckDlgButton(1001, BST_CHECKED);
    // With stdin a terminal the text form would read from it, so this check runs only when stdin
    // is not one.
    if (!isatty(0)) {
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    FormDialog hidden;
    // A window-only dialog does not fall back to the text form; it is cancelled without any
    // handler running.
    EXPECT_EQ(hidden.DoModalInWindow(), IDCANCEL);
    EXPECT_EQ(hidden.clicks, std::vector<std::string>{});
}

TEST_F(DialogFormTest, SetTextReplacesTheCaptionAndIsDrawn) {
    FormDialog dialog;
    EXPECT_EQ(dialog.GetDlgItemText(1003), "Apply");
    std::vector<uint32_t> before;
    int w = 0, h = 0;
    // PaintDialog renders the dialog into a pixel buffer and reports its width and height.
    mfc::PaintDialog(dialog, before, w, h);
    dialog.SetDlgItemText(1003, "Applied!");
    EXPECT_EQ(dialog.GetDlgItemText(1003), "Applied!");
    std::vector<uint32_t> after;
    mfc::PaintDialog(dialog, after, w, h);
    // Changing the caption changes the rendered pixels.
    EXPECT_NE(before, after);
}

} // namespace
