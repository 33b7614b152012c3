#pragma once
// CAdvancedOptionsDlg: the "Advanced Options" dialog (template 103). It edits the four start-up
// options, opens the keyboard settings and clears the high scores; Hoverfare::OnAdvanced reads
// and writes the options around it.

#include "lumen/kv_directx_dialog.h"

// Template 103 and its controls.
enum : UINT { IDD_ADVANCED_OPTIONS = 103 };
enum : int {
    IDC_QUICK_START = 1000,
    IDC_ENABLE_JOYSTICK = 1001,
    IDC_KEYBOARD_SETTINGS = 1002,
    IDC_CLEAR_HIGHSCORES = 1003,
    IDC_SHOW_ARROWS = 1004,
    IDC_STEREO_EFFECTS = 1005,
};

class CAdvancedOptionsDlg : public KvDirectXDialog {
public:
    explicit CAdvancedOptionsDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    // Around a nested modal dialog this one stays disabled.
    void BeginModalState() override;
    void EndModalState() override;

    void OnKeyboardSettings();
    void OnClearHighscores();

    BOOL m_quickStart = 0;
    BOOL m_enableJoystick = 0;
    BOOL m_showArrowsAndCallouts = 0;
    BOOL m_useStereoEffects = 0;

    DECLARE_MESSAGE_MAP()
};
