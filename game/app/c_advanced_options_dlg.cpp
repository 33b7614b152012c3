/*
 * Builds the Advanced Options dialog from a template that the first construction registers in
 * code, and binds its four check boxes to the BOOL members through DDX. The two push buttons act
 * on the application at once through App() and do nothing while no application runs.
 * BeginModalState and EndModalState disable and re-enable this window.
 */
#include "app/c_advanced_options_dlg.h"

#include "app/hoverfare.h"

namespace {

// In tab order, positions and sizes in dialog units (x, y, width, height); the group boxes last.
void RegisterTemplate() {
    using mfc::ControlKind;
    mfc::DialogTemplate t;
    t.caption = "Advanced Options";
    t.cx = 149;
    t.cy = 154;
    t.fontPoints = 8;
    t.controls = {
        {IDC_KEYBOARD_SETTINGS, ControlKind::PushButton, "Keyboard Settings >>", 11, 16, 125, 12},
        {IDC_ENABLE_JOYSTICK, ControlKind::CheckBox, "Enable Joystick Support", 11, 34, 124, 13},
        {IDC_QUICK_START, ControlKind::CheckBox, "Show Quick Start Guide", 11, 72, 120, 12},
        {IDC_SHOW_ARROWS, ControlKind::CheckBox, "Show Arrows and Callouts", 11, 87, 120, 12},
        {IDC_STEREO_EFFECTS, ControlKind::CheckBox, "Use Stereo Effects", 11, 102, 120, 12},
        {IDC_CLEAR_HIGHSCORES, ControlKind::PushButton, "Clear Highscores", 5, 121, 139, 12},
        {IDOK, ControlKind::PushButton, "OK", 95, 137, 50, 14, true},
        {IDCANCEL, ControlKind::PushButton, "Cancel", 42, 137, 50, 14},
        {0, ControlKind::GroupBox, "Input Devices", 4, 4, 141, 48},
        {0, ControlKind::GroupBox, "Other Options", 4, 62, 141, 54},
    };
    mfc::RegisterDialogTemplate(IDD_ADVANCED_OPTIONS, std::move(t));
}

} // namespace

CAdvancedOptionsDlg::CAdvancedOptionsDlg(CWnd* parent) : KvDirectXDialog(IDD_ADVANCED_OPTIONS, parent) {
    // The lookup keeps a second construction from registering the template again.
    if (!mfc::FindDialogTemplate(IDD_ADVANCED_OPTIONS)) RegisterTemplate();
}

void CAdvancedOptionsDlg::DoDataExchange(CDataExchange* dx) {
    KvDirectXDialog::DoDataExchange(dx);
    // DDX fills the boxes from the members when the dialog opens and copies them back on OK; the
    // order here follows the members, not the tab order.
    DDX_Check(dx, IDC_QUICK_START, m_quickStart);
    DDX_Check(dx, IDC_ENABLE_JOYSTICK, m_enableJoystick);
    DDX_Check(dx, IDC_SHOW_ARROWS, m_showArrowsAndCallouts);
    DDX_Check(dx, IDC_STEREO_EFFECTS, m_useStereoEffects);
}

void CAdvancedOptionsDlg::BeginModalState() {
    EnableWindow(FALSE);
}

void CAdvancedOptionsDlg::EndModalState() {
    EnableWindow(TRUE);
}

void CAdvancedOptionsDlg::OnKeyboardSettings() {
    if (Hoverfare* app = App()) app->DisplayKeyboardOptionsDialog();
}

void CAdvancedOptionsDlg::OnClearHighscores() {
    // At once and without asking; Cancel does not bring the table back.
    if (Hoverfare* app = App()) app->ClearHighscoreTable("Default");
}

BEGIN_MESSAGE_MAP(CAdvancedOptionsDlg, KvDirectXDialog)
ON_BN_CLICKED(IDC_KEYBOARD_SETTINGS, OnKeyboardSettings)
ON_BN_CLICKED(IDC_CLEAR_HIGHSCORES, OnClearHighscores)
END_MESSAGE_MAP()
