#include "win32/windows_types.h"

#include <set>

namespace win32 {

HWND MakeWindowHandle(void* sdlWindow) {
    return static_cast<HWND>(sdlWindow);
}

void* WindowTarget(HWND window) {
    return window;
}

} // namespace win32

BOOL EnableWindow(HWND window, BOOL enable) {
    // Nothing to disable on screen; only the state is kept, to answer the next call.
    static std::set<HWND>* disabled = new std::set<HWND>;
    const BOOL wasDisabled = disabled->count(window) ? TRUE : FALSE;
    if (enable)
        disabled->erase(window);
    else
        disabled->insert(window);
    return wasDisabled;
}
