/*
 * Builds the advanced-options dialog. Its layout is registered once, under the dialog's id, by the
 * first constructor that finds none. Its four check boxes exchange state with the dialog's
 * members. The two push buttons pass their work to the global application when one exists.
 */
#include "screens/c_advanced_options_dlg.h"

#include "core/hoverfare.h"

namespace {

// Listed from top to bottom as the dialog lays them out, each group box before its controls.
void RegisterTemplate() {
    using mfc::ControlKind;
    mfc::DialogTemplate t;
    t.caption = "Advanced Options";
    // Group boxes take id 0, since no handler or exchange here names them.
    t.controls = {
        {0, ControlKind::GroupBox, "Input Devices"},
        {IDC_KEYBOARD_SETTINGS, ControlKind::PushButton, "Keyboard Settings >>"},
        {IDC_ENABLE_JOYSTICK, ControlKind::CheckBox, "Enable Joystick Support"},
        {0, ControlKind::GroupBox, "Other Options"},
        {IDC_QUICK_START, ControlKind::CheckBox, "Show Quick Start Guide"},
        {IDC_SHOW_ARROWS, ControlKind::CheckBox, "Show Arrows and Callouts"},
        {IDC_STEREO_EFFECTS, ControlKind::CheckBox, "Use Stereo Effects"},
        {IDC_CLEAR_HIGHSCORES, ControlKind::PushButton, "Clear Highscores"},
        {IDOK, ControlKind::PushButton, "OK"},
        {IDCANCEL, ControlKind::PushButton, "Cancel"},
    };
    mfc::RegisterDialogTemplate(IDD_ADVANCED_OPTIONS, std::move(t));
}

} // namespace

CAdvancedOptionsDlg::CAdvancedOptionsDlg(CWnd* parent) : KvDirectXDialog(IDD_ADVANCED_OPTIONS, parent) {
    // Registers only when no template is found yet, so later dialogs reuse the first registration.
    if (!mfc::FindDialogTemplate(IDD_ADVANCED_OPTIONS)) RegisterTemplate();
}

void CAdvancedOptionsDlg::DoDataExchange(CDataExchange* dx) {
    KvDirectXDialog::DoDataExchange(dx);
    // Only the four check boxes are exchanged; the push buttons and group boxes hold no data.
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
    // With no application, the click does nothing.
    if (g_app) g_app->DisplayKeyboardOptionsDialog();
}

void CAdvancedOptionsDlg::OnClearHighscores() {
    // At once and without asking; Cancel does not bring the table back.
    if (g_app) g_app->ClearHighscoreTable("Default");
}

BEGIN_MESSAGE_MAP(CAdvancedOptionsDlg, KvDirectXDialog)
ON_BN_CLICKED(IDC_KEYBOARD_SETTINGS, OnKeyboardSettings)
ON_BN_CLICKED(IDC_CLEAR_HIGHSCORES, OnClearHighscores)
END_MESSAGE_MAP()
