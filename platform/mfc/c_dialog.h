// CWnd and CDialog: modal dialogs built from registered templates and shown by a driver
// (a window of their own, a terminal form where no display opens, or a script in tests), with
// MFC's data exchange and message maps.
#pragma once

#include "win32/windows_types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CWnd;
class CDialog;
class CDataExchange;

namespace mfc {

using MessageHandler = void (CWnd::*)();

struct MessageMapEntry {
    int id;
    MessageHandler handler;
};
struct MessageMap {
    const MessageMap* base;
    const MessageMapEntry* entries; // ends with a null handler
};

enum class ControlKind { CheckBox, PushButton, GroupBox, Text };

// Positions and sizes are in dialog units (a quarter of the font's average character width, an
// eighth of its height). Listed in tab order; push buttons and check boxes are tab stops.
struct DialogControl {
    int id; // 0 for controls without one (group boxes, texts)
    ControlKind kind;
    std::string caption;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool isDefault = false; // the default push button: Enter presses it
};
struct DialogTemplate {
    std::string caption;
    std::vector<DialogControl> controls;
    int cx = 0; // the client area, in dialog units
    int cy = 0;
    int fontPoints = 8;
};

void RegisterDialogTemplate(UINT id, DialogTemplate dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);

// How DoModal presents a dialog: the driver clicks controls (CDialog::ClickControl) until
// the dialog ends and answers IDOK or IDCANCEL for a dialog it leaves open.
using DialogDriver = std::function<int(CDialog& dialog)>;
// An empty driver restores the default: a window of the dialog's own (dialog_window.h) when one
// opens, else a text form when stdin is a terminal, else the dialog is cancelled with a warning.
void SetDialogDriver(DialogDriver driver);

} // namespace mfc

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Answers whether the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return m_enabled ? TRUE : FALSE; }

    // Called on the running dialog around a nested modal dialog.
    virtual void BeginModalState() {}
    virtual void EndModalState() {}

    virtual const mfc::MessageMap* GetMessageMap() const;

    HWND m_hWnd = nullptr;

protected:
    // Runs the message-map handler for a click on control id; false when there is none.
    bool DispatchClick(int id);

private:
    bool m_enabled = true;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    virtual int DoModal();
    // DoModal in a window only: no scripted driver, no text form and no warning; where no window
    // opens the dialog is not shown and answers IDCANCEL.
    int DoModalInWindow();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) {}
    // Every click on a control (after a check box toggled), before the message map; true when
    // the dialog handled it. For dialogs whose controls are made at run time.
    virtual BOOL OnCommand(int id) { return FALSE; }
    // A key pressed in the dialog (a character below 0x10000, else a virtual key shifted left by
    // 16), before the dialog's own keys (Tab, Enter, Esc, Space); true when the dialog used it.
    virtual bool OnDialogKey(unsigned code) { return false; }
    // When this is not 0 and the player does nothing for that many milliseconds after the dialog
    // opened, OnIdleTimeout runs once.
    virtual int IdleTimeout() const { return 0; }
    virtual void OnIdleTimeout() {}

    BOOL UpdateData(BOOL save = TRUE);
    void EndDialog(int result);
    void CheckDlgButton(int id, UINT state);
    UINT IsDlgButtonChecked(int id) const;
    // A control's text: the template's caption until it is set.
    void SetDlgItemText(int id, const char* text);
    std::string GetDlgItemText(int id) const;

    // For drivers: the template, and a click on a control as the user makes it (a check
    // box toggles first; IDOK and IDCANCEL default to OnOK and OnCancel).
    const mfc::DialogTemplate* GetTemplate() const { return mfc::FindDialogTemplate(m_templateId); }
    UINT GetTemplateId() const { return m_templateId; }
    void ClickControl(int id);
    bool IsEnded() const { return m_ended; }
    CWnd* GetParent() const { return m_parent; }

private:
    int RunModal(bool windowOnly);

    UINT m_templateId;
    CWnd* m_parent;
    std::map<int, UINT> m_checks;
    std::map<int, std::string> m_texts;
    bool m_ended = false;
    int m_result = IDCANCEL;
};

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL save) : m_pDlgWnd(dialog), m_bSaveAndValidate(save) {}
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

void DDX_Check(CDataExchange* dx, int id, BOOL& value);

// Message maps: a static table per class; a click on control id runs the member.
#define DECLARE_MESSAGE_MAP()                                                                                \
public:                                                                                                      \
    const ::mfc::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const ::mfc::MessageMap* theClass::GetMessageMap() const {                                               \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static const ::mfc::MessageMapEntry entries[] = {
#define ON_BN_CLICKED(id, memberFxn) {(id), static_cast<::mfc::MessageHandler>(&ThisClass::memberFxn)},
#define END_MESSAGE_MAP()                                                                                    \
    { 0, nullptr }                                                                                           \
    }                                                                                                        \
    ;                                                                                                        \
    static const ::mfc::MessageMap map = {this->TheBaseClass::GetMessageMap(), entries};                     \
    return &map;                                                                                             \
    }
