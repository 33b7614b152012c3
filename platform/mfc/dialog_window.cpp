#include "mfc/dialog_window.h"

#include "mfc/c_dialog.h"
#include "mfc/dialog_form.h"

#include <algorithm>
#include <chrono>

namespace mfc {
namespace {

// Windows opened so far; a change while a dialog waits means a nested one came and went.
int g_windowsOpened = 0;

DialogWindowFactory& Factory() {
    static DialogWindowFactory* factory = new DialogWindowFactory;
    return *factory;
}

} // namespace

void SetDialogWindowFactory(DialogWindowFactory factory) {
    Factory() = std::move(factory);
}

bool HasDialogWindowFactory() {
    return static_cast<bool>(Factory());
}

bool RunDialogInWindow(CDialog& dialog, int& answer) {
    const DialogTemplate* t = dialog.GetTemplate();
    if (!t || !Factory()) return false;
    std::unique_ptr<DialogWindow> window = Factory()();
    if (!window) return false;
    DialogForm form(dialog);
    std::string error;
    if (!window->Open(t->caption.c_str(), form.Width(), form.Height(), error)) return false;
    int opened = ++g_windowsOpened;

    using Clock = std::chrono::steady_clock;
    // The idle time runs from the opening until the player first presses a key or a button.
    bool idleRunning = dialog.IdleTimeout() > 0;
    const Clock::time_point idleEnd = Clock::now() + std::chrono::milliseconds(dialog.IdleTimeout());
    std::vector<uint32_t> pixels;
    while (!dialog.IsEnded()) {
        if (opened != g_windowsOpened) {
            opened = g_windowsOpened;
            window->Activate();
        }
        form.Paint(pixels);
        window->Present(pixels.data(), form.Width(), form.Height());
        int wait = -1;
        if (idleRunning) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(idleEnd - Clock::now());
            wait = static_cast<int>(std::max<long long>(0, left.count()));
        }
        DialogEvent event;
        if (!window->Wait(wait, event)) {
            if (idleRunning) {
                idleRunning = false;
                dialog.OnIdleTimeout();
                continue;
            }
            // A window that has nothing more to tell (its display went away) closes the dialog.
            event.type = DialogEventType::Close;
        }
        if (event.type == DialogEventType::KeyDown || event.type == DialogEventType::MouseDown)
            idleRunning = false;
        form.Handle(event);
        if (event.type == DialogEventType::Close && !dialog.IsEnded()) break;
    }
    window->Close();
    answer = IDCANCEL;
    return true;
}

void PaintDialog(CDialog& dialog, std::vector<uint32_t>& pixels, int& width, int& height) {
    DialogForm form(dialog);
    form.Paint(pixels);
    width = form.Width();
    height = form.Height();
}

} // namespace mfc
