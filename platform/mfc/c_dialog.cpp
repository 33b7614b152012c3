/*
 * Holds the registered dialog templates, the installed driver and the stack of running modal
 * dialogs in one process-wide state, and runs CDialog's modal loop over them. RunModal pushes the
 * dialog and hands it to a driver, which clicks controls through ClickControl until EndDialog
 * marks the dialog ended. Without an installed driver, a dialog window is tried first and a
 * terminal text form second.
 */
#include "mfc/c_dialog.h"

#include "mfc/dialog_window.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The running stack lets a nested dialog find the dialog beneath it, which RunModal tells to begin
// and end its modal state.
struct DialogState {
    std::map<UINT, mfc::DialogTemplate> templates;
    mfc::DialogDriver driver;
    std::vector<CDialog*> running;
};

DialogState& State() {
    // Allocated once and never destroyed, so the state stays reachable even from code that runs
    // during static destruction.
    static DialogState* state = new DialogState;
    return *state;
}

const char* KindName(mfc::ControlKind kind) {
    switch (kind) {
    case mfc::ControlKind::CheckBox:
        return "check box";
    case mfc::ControlKind::PushButton:
        return "button";
    case mfc::ControlKind::GroupBox:
        return "group";
    case mfc::ControlKind::Text:
        return "text";
    }
    return "";
}

// The default driver: a window of the dialog's own; where no display opens, a text form on a
// terminal; else the dialog is cancelled.
int TerminalDriver(CDialog& dialog) {
    const mfc::DialogTemplate* t = dialog.GetTemplate();
    // A dialog with no registered template, or a process whose standard input is not a terminal,
    // cannot be asked anything, so the dialog is cancelled with a warning.
    if (!t || !isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "hoverfare: warning: mfc: dialog %u is not available here; cancelled\n",
                     dialog.GetTemplateId());
        return IDCANCEL;
    }
    char line[128];
    while (!dialog.IsEnded()) {
        std::printf("\n== %s ==\n", t->caption.c_str());
        for (const mfc::DialogControl& c : t->controls) {
            if (c.kind == mfc::ControlKind::CheckBox) {
                std::printf("  %4d  [%c] %s\n", c.id, dialog.IsDlgButtonChecked(c.id) ? 'x' : ' ',
                            dialog.GetDlgItemText(c.id).c_str());
            } else if (c.kind == mfc::ControlKind::PushButton) {
                std::printf("  %4d  <%s>\n", c.id, dialog.GetDlgItemText(c.id).c_str());
            } else {
                // Group boxes and texts with id 0 show the template caption; a control with an id
                // shows its current text, which SetDlgItemText may have changed.
                const std::string text = c.id ? dialog.GetDlgItemText(c.id) : c.caption;
                std::printf("        %s: %s\n", KindName(c.kind), text.c_str());
            }
        }
        std::printf("number = click/toggle, o = OK, c = Cancel > ");
        std::fflush(stdout);
        if (!std::fgets(line, sizeof line, stdin)) return IDCANCEL;
        if (line[0] == 'o' || line[0] == 'O') {
            dialog.ClickControl(IDOK);
        } else if (line[0] == 'c' || line[0] == 'C') {
            dialog.ClickControl(IDCANCEL);
        } else {
            char* end = nullptr;
            // A line that starts with a number clicks that id, so "12" clicks control 12; a line
            // with no leading digits leaves end at line and clicks nothing.
            const long id = std::strtol(line, &end, 10);
            if (end != line) dialog.ClickControl(static_cast<int>(id));
        }
    }
    // Reached only after the dialog has ended, so RunModal returns the result EndDialog stored
    // rather than this value.
    return IDCANCEL;
}

int DefaultDriver(CDialog& dialog) {
    int answer = IDCANCEL;
    if (mfc::RunDialogInWindow(dialog, answer)) return answer;
    return TerminalDriver(dialog);
}

} // namespace

namespace mfc {

void RegisterDialogTemplate(UINT id, DialogTemplate dialogTemplate) {
    State().templates[id] = std::move(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    auto it = State().templates.find(id);
    return it == State().templates.end() ? nullptr : &it->second;
}

void SetDialogDriver(DialogDriver driver) {
    State().driver = std::move(driver);
}

} // namespace mfc

BOOL CWnd::EnableWindow(BOOL enable) {
    // Answers the old state, not the new one: enabling an enabled window answers FALSE, and
    // enabling a disabled one answers TRUE.
    const BOOL wasDisabled = m_enabled ? FALSE : TRUE;
    m_enabled = enable != FALSE;
    return wasDisabled;
}

const mfc::MessageMap* CWnd::GetMessageMap() const {
    static const mfc::MessageMapEntry none[] = {{0, nullptr}};
    static const mfc::MessageMap map = {nullptr, none};
    return &map;
}

bool CWnd::DispatchClick(int id) {
    // Maps are walked from the most derived class down through each base, and the first entry with
    // the id wins, so a derived handler hides a base one for the same control.
    for (const mfc::MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const mfc::MessageMapEntry* e = map->entries; e->handler; ++e) {
            if (e->id == id) {
                (this->*(e->handler))();
                return true;
            }
        }
    }
    return false;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

int CDialog::DoModal() {
    return RunModal(false);
}

int CDialog::DoModalInWindow() {
    return RunModal(true);
}

int CDialog::RunModal(bool windowOnly) {
    DialogState& s = State();
    CDialog* outer = s.running.empty() ? nullptr : s.running.back();
    m_ended = false;
    m_result = IDCANCEL;
    if (outer) outer->BeginModalState();
    s.running.push_back(this);
    OnInitDialog();
    int answer = IDCANCEL;
    if (windowOnly)
        mfc::RunDialogInWindow(*this, answer);
    else
        answer = s.driver ? s.driver(*this) : DefaultDriver(*this);
    // A driver that leaves the dialog open decides the result here without calling OnOK, so
    // nothing is saved back; a dialog that already ended keeps what EndDialog stored, whatever the
    // driver answered.
    if (!m_ended) EndDialog(answer == IDOK ? IDOK : IDCANCEL);
    s.running.pop_back();
    if (outer) outer->EndModalState();
    return m_result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_ended = true;
    m_result = result;
}

void CDialog::CheckDlgButton(int id, UINT state) {
    m_checks[id] = state;
}

UINT CDialog::IsDlgButtonChecked(int id) const {
    auto it = m_checks.find(id);
    return it == m_checks.end() ? BST_UNCHECKED : it->second;
}

void CDialog::SetDlgItemText(int id, const char* text) {
    m_texts[id] = text ? text : "";
}

std::string CDialog::GetDlgItemText(int id) const {
    auto it = m_texts.find(id);
    // A text set by SetDlgItemText wins; otherwise the first template control with this id gives
    // its caption; otherwise the text is empty.
    if (it != m_texts.end()) return it->second;
    if (const mfc::DialogTemplate* t = GetTemplate())
        for (const mfc::DialogControl& c : t->controls)
            if (c.id == id) return c.caption;
    return "";
}

void CDialog::ClickControl(int id) {
    if (m_ended) return;
    if (const mfc::DialogTemplate* t = GetTemplate()) {
        for (const mfc::DialogControl& c : t->controls) {
            if (c.id == id && c.kind == mfc::ControlKind::CheckBox) {
                CheckDlgButton(id, IsDlgButtonChecked(id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            }
        }
    }
    // OnCommand runs first, then the message map, then the defaults, so any handler for IDOK or
    // IDCANCEL replaces OnOK or OnCancel; a check box has already toggled by then.
    if (OnCommand(id)) return;
    if (DispatchClick(id)) return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void DDX_Check(CDataExchange* dx, int id, BOOL& value) {
    if (!dx || !dx->m_pDlgWnd) return;
    if (dx->m_bSaveAndValidate) {
        value = dx->m_pDlgWnd->IsDlgButtonChecked(id) == BST_CHECKED ? TRUE : FALSE;
    } else {
        dx->m_pDlgWnd->CheckDlgButton(id, value ? BST_CHECKED : BST_UNCHECKED);
    }
}
