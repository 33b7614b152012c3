#pragma once
// KvDirectXDialog: a modal dialog over the game's display. It pauses nothing; it runs in a window
// of its own where a display exists (the dialog driver decides otherwise, mfc/c_dialog.h).

#include "mfc/c_dialog.h"

namespace lumen {
// Lets the dialogs open SDL windows, unless a window factory (a test's) is installed already.
void InstallDialogWindows();
} // namespace lumen

class KvDirectXDialog : public CDialog {
public:
    explicit KvDirectXDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    int DoModal() override;
};
