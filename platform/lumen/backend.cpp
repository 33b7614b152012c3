/*
 * Keeps one lumen back-end for the program: Open takes the engine factory set by tests, or else
 * loads the module and looks up its creation symbol, then opens the display and attaches a back
 * buffer to a primary surface. Members are filled only once every step has succeeded. Close
 * releases all picture surfaces, then the screen surfaces, then the engine. Present flips and,
 * after a device loss, restores the back buffer, pictures and KV surfaces.
 */
#include "lumen/backend.h"

#include "lumen/kv_surface.h"
#include "lumen/picture.h"
#include "tessel/kv_log.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// When set, Open uses this instead of loading any module.
CreateEngineFn g_engineFactory = nullptr;

std::string ProgramDirectory() {
    char buffer[4096];
    // readlink writes no terminator, so the string is built from the returned length; failure
    // gives "./".
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

} // namespace

namespace lumentest {
void SetEngineFactory(CreateEngineFn factory) {
    g_engineFactory = factory;
}
} // namespace lumentest

namespace lumen {

Backend& Backend::Get() {
    static Backend* backend = new Backend; // never destroyed: surfaces may be released at exit
    return *backend;
}

bool Backend::Open(HWND window, int width, int height, bool windowed, std::string& error) {
    // A second Open keeps the current engine and ignores the new size and window.
    if (IsOpen()) return true;
    CreateEngineFn create = g_engineFactory;
    if (!create) {
        const char* env = std::getenv("HOVERFARE_VELLUM");
        std::string path = env && *env ? std::string(env) : ProgramDirectory() + "libvellum.so";
        // A module loaded by an earlier attempt is reused rather than opened again.
        if (!m_module) m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_module) {
            const char* why = dlerror();
            error = "cannot load the back-end " + path + ": " + (why ? why : "unknown error");
            return false;
        }
        void* symbol = dlsym(m_module, kCreateEngineSymbol);
        // dlsym answers an object pointer; POSIX guarantees it converts to the function.
        static_assert(sizeof(symbol) == sizeof(create), "function and object pointers differ in size");
        // Copies the pointer's bits, since a direct cast between object and function pointers is
        // not portable C++.
        std::memcpy(&create, &symbol, sizeof(create));
        if (!create) {
            error = "the back-end " + path + " has no " + kCreateEngineSymbol;
            return false;
        }
    }
    IENGINE* engine = nullptr;
    try {
        engine = create();
        if (!engine) {
            error = "the back-end made no engine";
            return false;
        }
        if (!engine->Init(width, height, 32, windowed, window)) {
            error = "the back-end could not open the display";
            engine->Release();
            return false;
        }
        ISURFACE* primary = nullptr;
        ISURFACE* back = nullptr;
        // Short-circuiting makes each surface only after the one before succeeded; whatever exists
        // is released, back before primary, then the engine.
        if (!engine->CreateSurface(&primary) || !primary || !engine->CreateSurface(&back) || !back ||
            !primary->AttachBackBuffer(back)) {
            if (back) back->Release();
            if (primary) primary->Release();
            engine->Release();
            error = "the back-end could not make the screen surfaces";
            return false;
        }
        // Set only after everything succeeded, so any failure leaves the back-end closed.
        m_engine = engine;
        m_primary = primary;
        m_back = back;
    } catch (const char* text) {
        error = std::string("the back-end failed: ") + (text ? text : "");
        return false;
    }
    return true;
}

void Backend::Close() {
    if (!m_engine) return;
    Picture::ReleaseAllSurfaces();
    if (m_back) m_back->Release();
    if (m_primary) m_primary->Release();
    m_back = m_primary = nullptr;
    m_engine->Release();
    m_engine = nullptr;
    // The module stays loaded: objects of the program may still hold its code pointers until exit.
}

ISURFACE* Backend::NewSurface() {
    if (!IsOpen()) return nullptr;
    ISURFACE* s = nullptr;
    if (!m_engine->CreateSurface(&s)) return nullptr;
    return s;
}

uint64_t Backend::FreeVideoMemory() {
    if (!m_engine) return 0;
    DWORD memory[2] = {0, 0};
    // The second entry is returned as the free amount; a closed back-end gives 0, a refused query
    // UINT64_MAX.
    if (!m_engine->GetVideoMemory(memory)) return UINT64_MAX;
    return memory[1];
}

bool Backend::Present() {
    if (!IsOpen()) return false;
    bool ok = GuardBackend("present", [&] { return m_primary->Flip(); });
    if (m_primary->IsLost()) {
        GuardBackend("restore", [&] { return m_primary->Restore(); });
        // Pictures reload only once the primary is back; otherwise the next Present tries again.
        if (!m_primary->IsLost()) RestoreAfterLoss();
    }
    return ok;
}

void Backend::RestoreAfterLoss() {
    if (m_back && m_back->IsLost()) GuardBackend("restore", [&] { return m_back->Restore(); });
    Picture::RestoreAll();
    KvSurface::RestoreAll();
}

} // namespace lumen
