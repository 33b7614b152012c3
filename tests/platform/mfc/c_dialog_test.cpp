/*
 * Runs CDialog's modal loop without a window: a driver set with mfc::SetDialogDriver receives the
 * dialog, clicks its controls and returns an answer, and the template registered under kTemplate
 * supplies the controls. OptionsDialog binds two check boxes to members through DoDataExchange and
 * records its button handlers and modal-state hooks in events. The tests show the members are
 * copied back only when the dialog ends with OK. BeginModalState and EndModalState run only around
 * a nested DoModal started from a handler, not around the outer dialog's own run.
 */
#include "mfc/c_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kTemplate = 103;

class OptionsDialog : public CDialog {
public:
    OptionsDialog() : CDialog(kTemplate) {}
    // Boxes 1000 and 1001 are shown from these members when the dialog opens, and the boxes'
    // states are written back into them only when it ends with OK.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Check(dx, 1000, quickStart);
        DDX_Check(dx, 1001, joystick);
    }
    void BeginModalState() override { events.push_back("begin"); }
    void EndModalState() override { events.push_back("end"); }
    void OnClear() { events.push_back("clear"); }
    // The inner dialog uses the same template, so the driver is called a second time, from inside
    // the outer driver's click.
    void OnNested() {
        CDialog inner(kTemplate);
        inner.DoModal();
    }

    // Starts TRUE so the first test can check that box 1000 opens already checked.
    BOOL quickStart = TRUE;
    BOOL joystick = FALSE;
    std::vector<std::string> events;

    DECLARE_MESSAGE_MAP()
};

// Clicks on 1003 reach OnClear and clicks on 1002 reach OnNested; the other ids go to CDialog's
// own handling.
BEGIN_MESSAGE_MAP(OptionsDialog, CDialog)
ON_BN_CLICKED(1003, OnClear)
ON_BN_CLICKED(1002, OnNested)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        mfc::RegisterDialogTemplate(kTemplate,
                                    {"Advanced Options",
                                     {{1000, mfc::ControlKind::CheckBox, "Show Quick Start Guide"},
                                      {1001, mfc::ControlKind::CheckBox, "Enable Joystick Support"},
                                      {1002, mfc::ControlKind::PushButton, "Keyboard Settings >>"},
                                      {1003, mfc::ControlKind::PushButton, "Clear Highscores"},
                                      {IDOK, mfc::ControlKind::PushButton, "OK"},
                                      {IDCANCEL, mfc::ControlKind::PushButton, "Cancel"}}});
    }
    // The driver is shared by every dialog in the process, so it is removed to keep it from
    // reaching later tests.
    void TearDown() override { mfc::SetDialogDriver(nullptr); }
};

TEST_F(DialogTest, OkCopiesTheCheckBoxesBack) {
    OptionsDialog dlg;
    mfc::SetDialogDriver([](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(1000), BST_CHECKED); // shown from the members
        d.ClickControl(1000);
        d.ClickControl(1001);
        d.ClickControl(IDOK);
        // Clicking IDOK already ended the dialog, so DoModal answers IDOK whatever the driver
        // returns afterwards.
        return IDCANCEL; // ignored: the dialog already ended
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.quickStart, FALSE);
    EXPECT_EQ(dlg.joystick, TRUE);
}

TEST_F(DialogTest, CancelLeavesTheMembers) {
    OptionsDialog dlg;
    mfc::SetDialogDriver([](CDialog& d) {
        d.ClickControl(1000);
        d.ClickControl(1003);
        d.ClickControl(IDCANCEL);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.quickStart, TRUE);
    // The toggle of box 1000 is dropped by Cancel, and with no nested dialog neither modal-state
    // hook adds an entry.
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"clear"}));
}

TEST_F(DialogTest, DriverThatLeavesTheDialogOpenDecides) {
    OptionsDialog dlg;
    mfc::SetDialogDriver([](CDialog&) { return IDOK; });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // A driver that returns without closing the dialog decides the answer, and 0 counts as
    // IDCANCEL.
    mfc::SetDialogDriver([](CDialog&) { return 0; });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, NestedDialogRunsInsideModalState) {
    OptionsDialog dlg;
    int depth = 0;
    mfc::SetDialogDriver([&](CDialog& d) {
        // depth counts driver calls: only the outer call clicks 1002, and the inner call returns
        // IDCANCEL at once, so the nesting stops at two levels.
        if (++depth == 1) d.ClickControl(1002);
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"begin", "end"}));
}

TEST(CWnd, EnableWindowAnswersThePreviousDisabledState) {
    CWnd w;
    // EnableWindow answers whether the window was disabled before the call: FALSE on the first
    // call, TRUE after it was disabled.
    EXPECT_EQ(w.EnableWindow(FALSE), FALSE);
    EXPECT_EQ(w.EnableWindow(TRUE), TRUE);
    EXPECT_TRUE(w.IsWindowEnabled());
}

} // namespace
