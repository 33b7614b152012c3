/*
 * Installs the default dialog window factory before each modal run, keeping one already set, then
 * runs the dialog normally.
 */
#include "lumen/kv_directx_dialog.h"

#include "mfc/dialog_window.h"
#include "lumen/video_host.h"

namespace lumen {

void InstallDialogWindows() {
    if (!mfc::HasDialogWindowFactory())
        mfc::SetDialogWindowFactory([] { return CreateDefaultDialogWindow(); });
}

} // namespace lumen

int KvDirectXDialog::DoModal() {
    lumen::InstallDialogWindows();
    return CDialog::DoModal();
}
