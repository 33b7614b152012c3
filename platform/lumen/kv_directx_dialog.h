#pragma once
// KvDirectXDialog: a modal dialog over the game's display. It pauses nothing; the dialog driver
// presents it.

#include "mfc/c_dialog.h"

class KvDirectXDialog : public CDialog {
public:
    explicit KvDirectXDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
};
