#pragma once
// The window a dialog runs in: a plain interface that the SDL part implements (kv_sdl) and tests
// script, so the dialogs' layout, drawing and keys are the same code everywhere.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialog;

namespace mfc {

enum class DialogEventType { KeyDown, MouseDown, MouseUp, MouseMove, Close, Expose };

struct DialogEvent {
    DialogEventType type = DialogEventType::Close;
    // KeyDown: a character below 0x10000, else a virtual key shifted left by 16; 0 = none.
    unsigned code = 0;
    bool shift = false;
    // Mouse: a point of the client area in picture pixels; the left button only.
    int x = 0;
    int y = 0;
};

class DialogWindow {
public:
    virtual ~DialogWindow() = default;
    // A window of width x height picture pixels with the caption; false with the reason.
    virtual bool Open(const char* caption, int width, int height, std::string& error) = 0;
    // Shows the picture: width x height pixels 0x00RRGGBB, rows top to bottom.
    virtual void Present(const uint32_t* pixels, int width, int height) = 0;
    // The next event; false when timeoutMs (< 0: no limit) passed without one.
    virtual bool Wait(int timeoutMs, DialogEvent& event) = 0;
    virtual void Close() = 0;
    // Brings the window to the front with the keyboard focus again (after a window above it
    // closed, where nothing else gives the focus back).
    virtual void Activate() {}
};

// Makes a window where a display exists; null where none can be shown.
using DialogWindowFactory = std::function<std::unique_ptr<DialogWindow>()>;
void SetDialogWindowFactory(DialogWindowFactory factory);
bool HasDialogWindowFactory();

// Runs the dialog in a window of the factory until it ends; the answer is what DoModal's driver
// answers. False (the dialog untouched) when no window could be opened.
bool RunDialogInWindow(CDialog& dialog, int& answer);

// The dialog's picture as the window shows it, without a window (tests, pictures for the docs).
void PaintDialog(CDialog& dialog, std::vector<uint32_t>& pixels, int& width, int& height);

} // namespace mfc
