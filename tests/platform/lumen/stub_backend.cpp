/*
 * Implements the engine and surface interfaces on in-memory ARGB images, so the tests can load
 * named pictures, draw, and read back the last presented frame. Pictures and masks added through
 * AddPicture and AddMask live in one process-wide State, which Surface::Load and LoadAlphaMask
 * read from. Surfaces also record loads, live surfaces and presents in that State, and clear
 * rectsInside whenever a read, copy or draw rectangle reaches outside a surface. Flip on the
 * primary surface copies its attached back buffer into lastFrame. ResetCounters clears the
 * counters and the out-of-memory switch, but leaves the pictures, masks and live count alone.
 */
#include "stub_backend.h"

#include <algorithm>
#include <map>

namespace stub {
namespace {

// One alpha byte per pixel, indexed the same way as the picture's argb vector; LoadAlphaMask
// accepts it only when its size matches the picture exactly.
struct Mask {
    int width;
    int height;
    std::vector<uint8_t> alpha;
};

struct State {
    std::map<std::string, Image> pictures;
    std::map<std::string, Mask> masks;
    Image lastFrame;
    int presents = 0;
    int loads = 0;
    int live = 0;
    bool rectsInside = true;
    bool throwOom = false;
};

State& S() {
    // Allocated once and never deleted, so the state outlives any static destructor that still
    // releases a surface.
    static State* s = new State;
    return *s;
}

// A COLORREF holds red in its low byte and blue in bits 16 to 23; this swaps them into 0xRRGGBB
// with no alpha. For example, RGB(255, 0, 0) = 0x0000FF becomes 0xFF0000.
uint32_t FromColorRef(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool Inside(const RECT& r, int w, int h) {
    // Right and bottom are exclusive, so a rectangle fits exactly when it lies within 0..w by
    // 0..h.
    return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h;
}

void Note(bool inside) {
    // The flag only ever goes from true to false; only ResetCounters sets it back.
    if (!inside) S().rectsInside = false;
}

// Alpha 0 keeps the destination and 255 takes the source. Otherwise all four bytes, alpha
// included, are mixed with rounding: with a = 128, s = 255 and d = 0, the result is (255 * 128 +
// 127) / 255 = 128.
uint32_t Blend(uint32_t src, uint32_t dst) {
    uint32_t a = src >> 24;
    if (a == 0) return dst;
    if (a == 255) return src;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (src >> shift) & 0xFF;
        uint32_t d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

class Surface : public ISURFACE {
public:
    // live is constructions minus destructions, which LiveSurfaces reports.
    Surface() { ++S().live; }
    ~Surface() override { --S().live; }

    bool Restore() override {
        m_lost = false;
        return true;
    }
    void Release() override { delete this; }
    // A lost surface makes BltFast succeed without drawing until Restore clears the flag.
    void ReleaseResources() override { m_lost = true; }

    bool GetPixels(const RECT* r, KvPixel* out, bool mirrorX, bool mirrorY) override {
        // The screen, a null rectangle, and any rectangle reaching outside the image are refused
        // and noted.
        if (m_screen || !r || !Inside(*r, m_img.width, m_img.height)) {
            Note(false);
            return false;
        }
        for (int y = r->top; y < r->bottom; ++y)
            for (int x = r->left; x < r->right; ++x) {
                int sx = mirrorX ? m_img.width - 1 - x : x;
                int sy = mirrorY ? m_img.height - 1 - y : y;
                uint32_t p = m_img.At(sx, sy);
                uint32_t a = p >> 24;
                *out++ = KvPixel{p & 0xFFFFFF, a == 255 ? 0 : int(256 - a)};
            }
        return true;
    }

    bool SetPixels(const PIXEL_WRITE* pixels, unsigned count) override {
        if (m_screen) return false;
        for (unsigned i = 0; i < count; ++i) {
            const PIXEL_WRITE& p = pixels[i];
            // Writes outside the image are skipped and noted, but the rest are still written, and
            // each pixel keeps its alpha.
            if (p.x < 0 || p.y < 0 || p.x >= m_img.width || p.y >= m_img.height) {
                Note(false);
                continue;
            }
            uint32_t& px = m_img.At(p.x, p.y);
            px = (px & 0xFF000000u) | FromColorRef(p.colour);
        }
        return true;
    }

    bool LoadWithMask(const char* picture, const char* mask, bool) override {
        // If the mask fails, the picture stays loaded even though the call returns false.
        if (!Load(picture, false, false)) return false;
        return LoadAlphaMask(mask);
    }

    bool Load(const char* picture, bool colorKey, bool) override {
        // The load is counted before the out-of-memory check, so a throwing load still adds one.
        // The throw is a string literal.
        ++S().loads;
        if (S().throwOom) throw "Out of video memory!";
        auto it = S().pictures.find(picture ? picture : "");
        if (it == S().pictures.end() || m_screen) return false;
        m_img = it->second;
        // Each load resets the colour key and the surface alpha before the optional key is taken
        // from the top-left pixel.
        m_keyed = false;
        m_alpha = 255;
        m_lost = false;
        if (colorKey) ColorKeyFromTopLeft();
        return true;
    }

    bool Reserved9(int, int, int) override { return false; }
    bool Reserved10(int, int, int) override { return false; }

    bool LoadAlphaMask(CString file) override {
        auto it = S().masks.find(static_cast<const char*>(file));
        if (it == S().masks.end() || it->second.width != m_img.width || it->second.height != m_img.height)
            return false;
        for (size_t i = 0; i < m_img.argb.size(); ++i)
            m_img.argb[i] = (m_img.argb[i] & 0xFFFFFF) | (uint32_t(it->second.alpha[i]) << 24);
        return true;
    }

    bool SetAlpha(int percent) override {
        if (percent < 0 || percent > 100 || m_screen) return false;
        // 0 percent gives 256 - 1 = 255, 50 gives 128 - 1 = 127, and 100 gives -1, which is
        // clamped to 0.
        int a = (100 - percent) * 256 / 100 - 1;
        m_alpha = static_cast<uint8_t>(std::max(0, a));
        for (uint32_t& p : m_img.argb) {
            // Every pixel's alpha is rewritten, so mask alphas are lost, while colour-keyed pixels
            // stay fully transparent.
            uint32_t alpha = (m_keyed && (p & 0xFFFFFF) == m_key) ? 0 : m_alpha;
            p = (p & 0xFFFFFF) | (alpha << 24);
        }
        return true;
    }

    bool StretchBlt(ISURFACE*, const RECT*, const RECT*) override { return false; }

    bool CopyPixels(ISURFACE* source, int x, int y, const RECT* r) override {
        auto* src = static_cast<Surface*>(source);
        // Both the source rectangle and its placement in this surface must fit, or nothing is
        // copied.
        if (!src || !r || !Inside(*r, src->m_img.width, src->m_img.height) ||
            !Inside(RECT{x, y, x + r->right - r->left, y + r->bottom - r->top}, m_img.width, m_img.height)) {
            Note(false);
            return false;
        }
        for (int j = r->top; j < r->bottom; ++j)
            for (int i = r->left; i < r->right; ++i) {
                uint32_t& d = m_img.At(x + i - r->left, y + j - r->top);
                // Only the colour is copied; the destination keeps its own alpha.
                d = (d & 0xFF000000u) | (src->m_img.At(i, j) & 0xFFFFFF);
            }
        return true;
    }

    bool BltFast(ISURFACE* source, int x, int y, const RECT* r, bool mirrorX, bool mirrorY,
                 const ROTATION_PARAMS* rotation) override {
        auto* src = static_cast<Surface*>(source);
        if (!src || !r) return false;
        // Drawing from or to a lost surface reports success and draws nothing.
        if (src->m_lost || m_lost) return true;
        // With a rotation, the source rectangle comes from the rotation parameters and the
        // destination bounds are not checked, only clipped pixel by pixel below.
        RECT rect = rotation ? rotation->source : *r;
        Note(Inside(rect, src->m_img.width, src->m_img.height));
        int w = r->right - r->left;
        int h = r->bottom - r->top;
        if (!rotation) Note(Inside(RECT{x, y, x + w, y + h}, m_img.width, m_img.height));
        // The given rectangle is mirrored back across the picture, then drawn flipped.
        RECT drawn = rect;
        // Example: a 4-wide strip with rect {0, 0, 2, 2} mirrored in x gives drawn {2, 0, 4, 2},
        // and sx then runs 3, 2. The right-hand frame's columns are read in reverse.
        if (mirrorX)
            drawn =
                RECT{src->m_img.width - rect.right, drawn.top, src->m_img.width - rect.left, drawn.bottom};
        if (mirrorY)
            drawn =
                RECT{drawn.left, src->m_img.height - rect.bottom, drawn.right, src->m_img.height - rect.top};
        int dw = drawn.right - drawn.left;
        int dh = drawn.bottom - drawn.top;
        // With a rotation, the loop also stops at r's width and height when they are smaller than
        // the source rectangle.
        for (int j = 0; j < dh && j < (rotation ? h : dh); ++j)
            for (int i = 0; i < dw && i < (rotation ? w : dw); ++i) {
                int dx = x + i;
                int dy = y + j;
                if (dx < 0 || dy < 0 || dx >= m_img.width || dy >= m_img.height) continue;
                int sx = mirrorX ? drawn.right - 1 - i : drawn.left + i;
                int sy = mirrorY ? drawn.bottom - 1 - j : drawn.top + j;
                if (sx < 0 || sy < 0 || sx >= src->m_img.width || sy >= src->m_img.height) continue;
                uint32_t& d = m_img.At(dx, dy);
                d = Blend(src->m_img.At(sx, sy), d);
            }
        return true;
    }

    bool BltTransformed(ISURFACE*, const RECT*, const RECT*, KvTransform*) override { return false; }
    bool Reserved18(int, int, int) override { return false; }
    bool BltTransformedLit(ISURFACE*, const RECT*, const RECT*, KvLightingEffect*) override { return false; }

    // Clamped to the surface. The colour is 0xRRGGBB; keepAlpha keeps each pixel's alpha,
    // otherwise the pixel is made opaque.
    void Fill(RECT r, uint32_t colour, bool keepAlpha) {
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, m_img.width);
        r.bottom = std::min<LONG>(r.bottom, m_img.height);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t& p = m_img.At(x, y);
                p = keepAlpha ? (p & 0xFF000000u) | colour : 0xFF000000u | colour;
            }
    }

    void DrawRect(const RECT* r, COLORREF fill, COLORREF border) override {
        if (!r) return;
        Note(Inside(*r, m_img.width, m_img.height));
        uint32_t f = FromColorRef(fill);
        uint32_t b = FromColorRef(border);
        const RECT& q = *r;
        // On the screen, the border lies one pixel outside q on every side, around the filled q.
        if (m_screen) {
            Fill(q, f, false);
            Fill(RECT{q.left - 1, q.top - 1, q.right + 1, q.top}, b, false);
            Fill(RECT{q.left - 1, q.top - 1, q.left, q.bottom + 1}, b, false);
            Fill(RECT{q.left - 1, q.bottom, q.right + 1, q.bottom + 1}, b, false);
            Fill(RECT{q.right, q.top - 1, q.right + 1, q.bottom + 1}, b, false);
            return;
        }
        if (q.right <= q.left || q.bottom <= q.top) return;
        // On a picture, the border is the outermost ring of q and the fill is q shrunk by one,
        // both clipped. RECT{-2, 2, 4, 8} on 6 x 6 gives a border at x 0..3, y 2..5 and a fill at
        // x 0..2, y 3..5, so (3, 4) is border and (0, 4) is fill.
        Fill(q, b, true);
        Fill(RECT{q.left + 1, q.top + 1, q.right - 1, q.bottom - 1}, f, true);
    }

    bool Polygon(const POINT*, int, COLORREF, COLORREF) override { return false; }

    void DrawFrame(const RECT* r, COLORREF colour) override {
        // Only the screen gets a frame; on a picture the rectangle is only checked.
        if (!r) return;
        Note(Inside(*r, m_img.width, m_img.height));
        uint32_t b = FromColorRef(colour);
        const RECT& q = *r;
        if (m_screen) {
            Fill(RECT{q.left - 1, q.top - 1, q.right + 1, q.top}, b, false);
            Fill(RECT{q.left - 1, q.top - 1, q.left, q.bottom + 1}, b, false);
            Fill(RECT{q.left - 1, q.bottom, q.right + 1, q.bottom + 1}, b, false);
            Fill(RECT{q.right, q.top - 1, q.right + 1, q.bottom + 1}, b, false);
        }
    }

    bool Flip() override {
        // Only a primary with a back buffer attached presents; each present copies the back image
        // into lastFrame.
        if (!m_primary || !m_back) return false;
        S().lastFrame = m_back->m_img;
        ++S().presents;
        return true;
    }

    void Reserved24() override {}
    void Reserved25() override {}

    bool ColorKeyFromTopLeft() override {
        if (m_img.argb.empty()) return false;
        // The key is the colour of the first pixel in argb; an empty image has none.
        return KeyBy(m_img.argb[0] & 0xFFFFFF);
    }

    bool SetColorKey(COLORREF colour) override { return KeyBy(FromColorRef(colour)); }

    bool Reserved28() override { return false; }
    DWORD GetColorKey() const override { return m_key; }
    bool Reserved30(int) override { return false; }
    bool IsColorKeyed() const override { return m_keyed; }
    bool HasAlphaMask() const override { return false; }
    int Height() const override { return m_img.height; }
    int Width() const override { return m_img.width; }
    bool IsLost() const override { return m_lost; }
    bool GetDC(HDC*) override { return false; }
    bool ReleaseDC(HDC) override { return false; }
    bool Reserved38(int) override { return true; }
    bool SaveToFile(CString) override { return false; }

    // Not counted as a load. A new surface is opaque black.
    bool Create(int width, int height) override {
        if (S().throwOom) throw "Out of video memory!";
        m_img = Image(width, height, 0xFF000000u);
        m_lost = false;
        return true;
    }

    bool AttachBackBuffer(ISURFACE* backBuffer) override {
        auto* back = static_cast<Surface*>(backBuffer);
        // Both surfaces are marked as screen, so GetPixels, SetPixels, SetAlpha and Load refuse
        // them; the back buffer becomes 800 x 600 opaque black.
        back->m_screen = true;
        back->m_img = Image(800, 600, 0xFF000000u);
        m_primary = true;
        m_screen = true;
        m_back = back;
        return true;
    }

    // Four bytes per pixel.
    int Size() const override { return m_img.width * m_img.height * 4; }

private:
    // Pixels of the key colour get alpha 0, and SetAlpha reuses the stored key. Pixels keyed by an
    // earlier colour stay transparent.
    bool KeyBy(uint32_t rgb) {
        m_keyed = true;
        m_key = rgb;
        for (uint32_t& p : m_img.argb)
            if ((p & 0xFFFFFF) == rgb) p &= 0xFFFFFF;
        return true;
    }

    Image m_img;
    bool m_lost = false;
    bool m_screen = false;
    bool m_primary = false;
    Surface* m_back = nullptr;
    bool m_keyed = false;
    uint32_t m_key = 0;
    uint8_t m_alpha = 255;
};

class Engine : public IENGINE {
public:
    bool Init(int, int, int, bool, HWND) override { return true; }
    bool CreateSurface(ISURFACE** out) override {
        *out = new Surface;
        return true;
    }
    void Release() override { delete this; }
    bool Reserved4(int, int, int) override { return true; }
    bool Reserved5() override { return false; }
    bool Reserved6() override { return false; }
    bool Reserved7() override { return true; }
    bool Reserved8() override { return false; }
    bool Reserved9() override { return true; }
    bool Reserved10() override { return false; }
    bool GetVideoMemory(DWORD out[2]) override {
        // Both entries report 256 MiB.
        out[0] = 256u << 20;
        out[1] = 256u << 20;
        return true;
    }
    CString GetName() override { return "stub"; }
    int GetSurfaceMemory() override { return 0; }
};

} // namespace

void AddPicture(const std::string& name, const Image& image) {
    S().pictures[name] = image;
}

void AddMask(const std::string& name, int width, int height, const std::vector<uint8_t>& alpha) {
    S().masks[name] = Mask{width, height, alpha};
}

void ClearPictures() {
    S().pictures.clear();
    S().masks.clear();
}

IENGINE* CreateEngine() {
    return new Engine;
}

const Image& LastFrame() {
    return S().lastFrame;
}
int Presents() {
    return S().presents;
}
int Loads() {
    return S().loads;
}
int LiveSurfaces() {
    return S().live;
}
bool AllRectsInside() {
    return S().rectsInside;
}

// Pictures, masks, lastFrame and the live count are left as they are.
void ResetCounters() {
    S().presents = 0;
    S().loads = 0;
    S().rectsInside = true;
    S().throwOom = false;
}

void ThrowOutOfMemory(bool on) {
    S().throwOom = on;
}

} // namespace stub
