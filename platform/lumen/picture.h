#pragma once
// A picture in the back-end, shared by every overlay, sprite and font made from it. Copies share
// one surface with a count; the first write through a shared handle gives the writer a private
// surface rebuilt from the recipe, so a copy never changes with its source nor dies with it.

#include "lumen/iengine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumen {

class Picture {
public:
    enum class Kind { Keyed, Masked, Blank, Transparent, Screen };

    // New pictures with one reference; null (and one warning naming the file) on failure.
    static Picture* LoadKeyed(const char* file, bool colorKey);
    static Picture* LoadMasked(const char* file, const char* mask);
    // Opaque black (Blank) or fully transparent surfaces of a size.
    static Picture* MakeBlank(int width, int height, Kind kind = Kind::Blank);
    // The back buffer as a picture; never copied, never released by the kernel.
    static Picture* Screen(ISURFACE* surface);

    void AddRef() { ++m_refs; }
    // Drops a reference; the last one releases the surface.
    void Release();
    int Refs() const { return m_refs; }

    // This picture when it is not shared, else a private copy (this loses one reference);
    // null when the copy cannot be made (the caller keeps nothing).
    Picture* Writable();

    ISURFACE* Surface() const { return m_surface; }
    Kind GetKind() const { return m_kind; }
    bool IsScreen() const { return m_kind == Kind::Screen; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Changes with every write, so readers know when cached pixels are stale.
    uint32_t Version() const { return m_version; }
    const std::string& Name() const { return m_file; }

    // Writes (on an unshared picture). Each is recorded where a rebuild needs it.
    bool SetAlpha(int percent);
    bool SetColorKey(COLORREF colour);
    void DrawRect(const RECT& r, COLORREF fill, COLORREF border);
    void DrawFrame(const RECT& r, COLORREF colour);
    bool SetPixels(const PIXEL_WRITE* pixels, unsigned count);
    bool Polygon(const POINT* points, int count, COLORREF fill, COLORREF pen);

    // One byte per pixel of the whole picture, 1 where it is opaque for collisions (alpha above
    // 0; a uniform transparency is ignored). Read once per version; null when unreadable.
    const uint8_t* Opacity();
    // Colour (COLORREF) and opacity of one pixel; false outside or unreadable.
    bool ReadPixel(int x, int y, COLORREF& colour, bool& opaque);

    // Every picture's surface is released (at shut-down); the pictures stay, empty and inert.
    static void ReleaseAllSurfaces();
    // After a device loss: every picture is rebuilt from its recipe.
    static void RestoreAll();
    static int LiveCount();

private:
    Picture() = default;
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Loads or makes the picture into the surface from the recipe, copies drawn pixels from
    // pixelsFrom when given, then replays the recorded key and transparency.
    bool Build(ISURFACE* surface, const Picture* pixelsFrom = nullptr);
    void Link();
    void Unlink();
    void Changed(bool edited);

    int m_refs = 1;
    Kind m_kind = Kind::Blank;
    ISURFACE* m_surface = nullptr;
    std::string m_file;
    std::string m_mask;
    bool m_colorKey = false;
    int m_width = 0;
    int m_height = 0;
    // Recorded writes: a uniform transparency (-1 none) and a key colour (CLR_INVALID none).
    int m_alphaPercent = -1;
    COLORREF m_keyColour = 0xFFFFFFFFu;
    // Pixels were drawn since the picture was built (a rebuild copies them).
    bool m_edited = false;
    uint32_t m_version = 1;

    std::vector<uint8_t> m_opacity;
    uint32_t m_opacityVersion = 0;
    std::vector<KvPixel> m_scratch;

    Picture* m_prev = nullptr;
    Picture* m_next = nullptr;
};

// Runs a back-end call that may throw "Out of video memory!" (the only exception the back-end
// throws); the text is logged and the answer is false.
void LogBackendThrow(const char* what, const char* text);
template <class F> bool GuardBackend(const char* what, F&& call) {
    try {
        return call();
    } catch (const char* text) {
        LogBackendThrow(what, text);
        return false;
    }
}

} // namespace lumen
