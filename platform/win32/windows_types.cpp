#include "win32/windows_types.h"

namespace win32 {

HWND MakeWindowHandle(void* sdlWindow) {
    return static_cast<HWND>(sdlWindow);
}

void* WindowTarget(HWND window) {
    return window;
}

} // namespace win32

BOOL EnableWindow(HWND, BOOL) {
    // There is no separate native window to disable; answer "was not disabled".
    return FALSE;
}
