#pragma once
// StartDialog: the short window before the game starts, for players who do not know the flags.
// Play (the default, also taken when the player does nothing for a moment), Advanced Options,
// Quit, and a check box that keeps the window from showing at later starts.

#include "lumen/kv_directx_dialog.h"

namespace quarry {

enum : UINT { IDD_START = 0x7F11 };
enum : int {
    IDC_START_TEXT = 1200,
    IDC_START_ADVANCED = 1201,
    IDC_START_QUIT = 1202,
    IDC_START_SHOW = 1203,
};

class StartDialog : public KvDirectXDialog {
public:
    // What DoModalInWindow answers besides IDOK (play): the player's other two choices. A window
    // that could not open answers IDCANCEL, which plays as well.
    static constexpr int kAdvanced = IDC_START_ADVANCED;
    static constexpr int kQuit = IDC_START_QUIT;

    // idleMs: how long the window waits for the player before it plays; 0 waits for them.
    StartDialog(const char* title, int idleMs);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(int id) override;
    // Esc and closing the window quit, as the Quit button does.
    void OnCancel() override;
    int IdleTimeout() const override { return m_idleMs; }
    void OnIdleTimeout() override { ClickControl(IDOK); }

    BOOL m_showAtStart = TRUE;

private:
    int m_idleMs;
};

} // namespace quarry
