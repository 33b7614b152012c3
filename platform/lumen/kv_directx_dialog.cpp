#include "lumen/kv_directx_dialog.h"

#include "mfc/dialog_window.h"
#include "sdl/sdl_dialog_window.h"

namespace lumen {

void InstallDialogWindows() {
    if (!mfc::HasDialogWindowFactory())
        mfc::SetDialogWindowFactory([] { return sdl::CreateSdlDialogWindow(); });
}

} // namespace lumen

int KvDirectXDialog::DoModal() {
    lumen::InstallDialogWindows();
    return CDialog::DoModal();
}
