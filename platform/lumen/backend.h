#pragma once
// The rendering back-end: libvellum.so loaded with dlopen, its engine and the two screen surfaces.
// Everything the kernel draws goes through here.

#include "lumen/iengine.h"

#include <string>

namespace lumen {

class Backend {
public:
    static Backend& Get();

    // Loads the module (HOVERFARE_VELLUM, else libvellum.so beside the program), makes the
    // engine, opens it on the window and attaches the primary and back-buffer surfaces.
    bool Open(HWND window, int width, int height, bool windowed, std::string& error);
    // Releases every picture's surface, the screen surfaces and the engine.
    void Close();
    bool IsOpen() const { return m_engine != nullptr && m_back != nullptr; }

    IENGINE* Engine() const { return m_engine; }
    ISURFACE* BackBuffer() const { return m_back; }
    ISURFACE* Primary() const { return m_primary; }
    // A new empty surface; null when the back-end is closed or refuses.
    ISURFACE* NewSurface();
    // Free video memory in bytes (0 when unknown).
    uint64_t FreeVideoMemory();
    // Presents the back buffer; a lost device is restored and every picture reloaded.
    bool Present();

private:
    Backend() = default;
    void RestoreAfterLoss();

    void* m_module = nullptr;
    IENGINE* m_engine = nullptr;
    ISURFACE* m_primary = nullptr;
    ISURFACE* m_back = nullptr;
};

} // namespace lumen

namespace lumentest {
// Tests: the engine comes from this function instead of the module (null: the module again).
void SetEngineFactory(CreateEngineFn factory);
} // namespace lumentest
