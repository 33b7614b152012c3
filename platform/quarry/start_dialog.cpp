/*
 * Builds and runs the start window. The constructor registers the template for IDD_START, and
 * DoDataExchange ties the check box to m_showAtStart. The Advanced, Quit and Esc paths all read
 * the check box before ending the dialog, so the caller can store it.
 */
#include "quarry/start_dialog.h"

namespace quarry {

StartDialog::StartDialog(const char* title, int idleMs) : KvDirectXDialog(IDD_START), m_idleMs(idleMs) {
    using mfc::ControlKind;
    mfc::DialogTemplate t;
    t.caption = title ? title : "";
    t.cx = 196;
    t.cy = 78;
    t.fontPoints = 8;
    t.controls = {
        {IDOK, ControlKind::PushButton, "Play", 8, 56, 44, 14, true},
        {IDC_START_ADVANCED, ControlKind::PushButton, "Advanced Options...", 58, 56, 82, 14},
        {IDC_START_QUIT, ControlKind::PushButton, "Quit", 146, 56, 42, 14},
        {IDC_START_SHOW, ControlKind::CheckBox, "Show this window at start", 8, 36, 180, 12},
        {IDC_START_TEXT, ControlKind::Text,
         "The game starts in a moment. Advanced Options sets the keys, the joystick and the "
         "start-up options.",
         8, 6, 180, 26},
    };
    mfc::RegisterDialogTemplate(IDD_START, std::move(t));
}

void StartDialog::DoDataExchange(CDataExchange* dx) {
    DDX_Check(dx, IDC_START_SHOW, m_showAtStart);
}

BOOL StartDialog::OnCommand(int id) {
    // Play (IDOK) is not handled here and goes on to the base dialog.
    if (id != kAdvanced && id != kQuit) return FALSE;
    UpdateData(TRUE);
    EndDialog(id);
    return TRUE;
}

void StartDialog::OnCancel() {
    // Esc and closing the window also read the check box before ending as kQuit.
    UpdateData(TRUE);
    EndDialog(kQuit);
}

} // namespace quarry
