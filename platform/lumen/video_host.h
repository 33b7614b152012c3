#pragma once
// The window and the input source of the kernel. A plain interface, so the SDL window (kv_sdl)
// and the window-less host of the headless harness implement it without linking lumen. The
// kernel owns every decision (key codes delivered, held keys, buttons, the frame schedule); a
// host only opens a window, reports what happened in the kernel's terms and moves the cursor.

#include <memory>
#include <string>
#include <vector>

namespace mfc {
class DialogWindow;
}

namespace lumen {

enum class InputType {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    FocusLost,
    Expose,
    Quit,
    JoyAxis,
    JoyHat,
    JoyButtonDown,
    JoyButtonUp,
    JoyDetached,
};

// Modifier bits of InputEvent::mods.
constexpr unsigned INPUT_MOD_SHIFT = 1;
constexpr unsigned INPUT_MOD_CTRL = 2;
constexpr unsigned INPUT_MOD_ALT = 4;

// Hat bits of a JoyHat value.
constexpr int JOY_HAT_UP = 1;
constexpr int JOY_HAT_RIGHT = 2;
constexpr int JOY_HAT_DOWN = 4;
constexpr int JOY_HAT_LEFT = 8;

struct InputEvent {
    InputType type = InputType::Quit;
    // Keys: the physical key (a host's scan code), so a release finds its press.
    int key = 0;
    // KeyDown: the code delivered to OnKey (a character below 0x10000, else a virtual-key code
    // shifted left by 16); 0 = the press is not delivered.
    unsigned code = 0;
    // Keys: the key's virtual-key code (0 when it has none), and the characters it types without
    // and with Shift (0 when none); IsKeyDown answers from them.
    unsigned vk = 0;
    unsigned plain = 0;
    unsigned shifted = 0;
    bool repeat = false;
    // Mouse: position on the logical screen (already clamped to it); button 1 = left, 2 = right.
    int x = 0;
    int y = 0;
    int button = 0;
    bool leftDown = false;
    bool rightDown = false;
    unsigned mods = 0;
    // Joystick: axis or button index, and the axis value (-32768..32767) or hat bits.
    int index = 0;
    int value = 0;
};

class VideoHost {
public:
    virtual ~VideoHost() = default;

    virtual const char* Name() const = 0;
    // Opens the window of the logical size (shown scaled); false with the reason.
    virtual bool Open(const char* title, int width, int height, bool fullscreen, std::string& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The native window the presenter draws into (an SDL_Window*), null for window-less hosts.
    virtual void* NativeWindow() const = 0;

    // Appends what happened since the last call.
    virtual void Pump(std::vector<InputEvent>& out) = 0;

    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void ShowCursor(bool on) = 0;
    // Moves the system cursor to the window point showing this logical point.
    virtual void WarpMouse(int x, int y) = 0;
    // Opens (or closes) the first joystick, also one plugged in later.
    virtual void EnableJoystick(bool on) = 0;
    // A message box where a display exists; nothing otherwise.
    virtual void ShowMessage(const char* title, const char* text) = 0;
};

// The devices the kernel opens when nobody installed others: the platform window and event source
// and, beside it, the presenter every later display device shows its frames through; and the
// dialogs' own windows. The kernel only declares them: the SDL layer implements them
// (sdl/sdl_devices.cpp), so the kernel never includes it.
std::unique_ptr<VideoHost> CreateDefaultVideoHost();
void InstallDefaultPresenter();
std::unique_ptr<mfc::DialogWindow> CreateDefaultDialogWindow();

} // namespace lumen
