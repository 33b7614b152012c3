/*
 * Positions and describes an overlay picture that may be cut into a grid of frames. The position
 * is kept as 64-bit fixed point in m_fx and m_fy with kUnit steps per pixel, in world space when
 * m_inWorld is set and in screen space otherwise. Every getter converts through the kernel's
 * scroll, floors to whole pixels and clamps to the int range. Whole-pixel moves go through
 * SetScreenPos; PlaceOwn and SetWorldPos reach it while holding the exact target in m_intentX and
 * m_intentY, so the fraction and far-out positions survive the int screen coordinates. Transforms
 * and lighting effects are kept in paired lists, with the overlay registered as their listener,
 * and their changes or destruction call OnTranslate(0, 0).
 */
#include "lumen/kv_overlay.h"

#include "lumen/kernel.h"
#include "lumen/kv_lighting_effect.h"
#include "lumen/kv_transform.h"
#include "lumen/picture.h"
#include "tessel/kv_log.h"

#include <algorithm>

using lumen::FloorDiv;
using lumen::Kernel;
using lumen::kUnit;
using lumen::Whole;

namespace {
// A single setting shared by every overlay, changed through UseScalingWhenWrapping.
bool g_scalingWhenWrapping = false;

int ClampInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
} // namespace

KvOverlay::KvOverlay(int depth) : m_depth(depth) {}

KvOverlay::~KvOverlay() {
    // Removing itself as listener keeps transforms and effects from calling back into a destroyed
    // overlay.
    Kernel::Get().Forget(this);
    for (KvTransform* t : m_transforms) t->RemoveListener(this);
    for (KvLightingEffect* l : m_lights) l->RemoveListener(this);
}

bool KvOverlay::TakePicture(lumen::Picture* picture, int cols, int rows, int count, const char* what) {
    AdoptPicture(picture);
    // A missing picture leaves a 1x1 grid with zero frames.
    m_frame = 0;
    if (!picture) {
        m_cols = m_rows = 1;
        m_count = 0;
        return false;
    }
    return SetGrid(cols, rows, count, what);
}

bool KvOverlay::SetGrid(int cols, int rows, int count, const char* what) {
    lumen::Picture* p = GetPicture();
    // Rejects a non-positive grid or frames smaller than a pixel; for example, a 10-pixel-wide
    // picture cut into 16 columns gives 0. A rejected picture is dropped.
    if (cols <= 0 || rows <= 0 || !p || p->Width() / cols <= 0 || p->Height() / rows <= 0) {
        if (p) {
            KvLog(KV_WARN, "picture %s cannot be cut into %d x %d frames", what ? what : "", cols, rows);
            DropPicture();
        }
        m_cols = m_rows = 1;
        m_count = 0;
        m_frame = 0;
        return false;
    }
    m_cols = cols;
    m_rows = rows;
    int64_t most = int64_t(cols) * rows;
    // A count of 0 or less, or more than cols*rows, means every cell: a 4x2 grid with count 0
    // gives 8 frames, while count 5 gives 5. The product is taken in 64 bits and capped at
    // INT32_MAX.
    m_count = static_cast<int>(count <= 0 || count > most ? std::min<int64_t>(most, INT32_MAX) : count);
    // The current frame is kept while it is still in range.
    if (m_frame >= m_count) m_frame = 0;
    return true;
}

void KvOverlay::CopyGridFrom(const KvOverlay& other) {
    m_cols = other.m_cols;
    m_rows = other.m_rows;
    m_count = other.GetPicture() ? other.m_count : 0;
    m_frame = 0;
}

// The third parameter is ignored.
bool KvOverlay::InitMasked(const char* file, const char* mask, bool) {
    return TakePicture(lumen::Picture::LoadMasked(file, mask), 1, 1, 1, file);
}

bool KvOverlay::InitKeyed(const char* file, bool colorKey, bool) {
    return TakePicture(lumen::Picture::LoadKeyed(file, colorKey), 1, 1, 1, file);
}

bool KvOverlay::InitCopy(const KvOverlay* source) {
    if (!source || !source->GetPicture()) {
        if (!source) KvLog(KV_WARN, "copy of a missing overlay: the overlay stays empty");
        // Either case empties the overlay and returns false, but only a null source is logged.
        TakePicture(nullptr, 1, 1, 0, "");
        return false;
    }
    SharePicture(*source);
    CopyGridFrom(*source);
    return HasPicture();
}

bool KvOverlay::InitBlank(int width, int height, bool) {
    return TakePicture(lumen::Picture::MakeBlank(width, height), 1, 1, 1, "(blank)");
}

void KvOverlay::Show() {
    m_shown = true;
    // m_shown always records the request; the surface follows it only when SurfaceFollows says so.
    if (SurfaceFollows()) KvSurface::Show();
}

void KvOverlay::Hide() {
    m_shown = false;
    if (SurfaceFollows()) KvSurface::Hide();
}

void KvOverlay::RegisterThis() {
    Kernel::Get().Register(this);
}
void KvOverlay::UnregisterThis() {
    Kernel::Get().Unregister(this);
}

void KvOverlay::SetType(const CString& type) {
    m_type = type;
    // The id is marked unknown (-1) whenever the type name changes.
    m_typeId = -1;
}

int KvOverlay::Width() const {
    lumen::Picture* p = GetPicture();
    // Integer division, so pixels left over at the right belong to no frame.
    return p && m_cols > 0 ? p->Width() / m_cols : 0;
}

int KvOverlay::Height() const {
    lumen::Picture* p = GetPicture();
    return p && m_rows > 0 ? p->Height() / m_rows : 0;
}

CRect KvOverlay::GetImageRect(int index) const {
    // An index outside the frame count gives an empty rectangle.
    if (index < 0 || index >= m_count || m_cols <= 0) return CRect();
    int w = Width();
    int h = Height();
    int col = index % m_cols;
    int row = index / m_cols;
    // With 4 columns and 32x32 frames, index 6 is column 2, row 1: (64,32)-(96,64).
    return CRect(col * w, row * h, col * w + w, row * h + h);
}

void KvOverlay::SetScreenPos(int x, int y) {
    Kernel& k = Kernel::Get();
    const int64_t scrollX = m_inWorld ? k.ScrollX() : 0;
    const int64_t scrollY = m_inWorld ? k.ScrollY() : 0;
    // A screen position becomes an own-space position by adding the scroll, but only in world
    // space.
    int64_t tx = int64_t(x) + scrollX;
    int64_t ty = int64_t(y) + scrollY;
    // The exact position of a PlaceOwn, also when its screen position was held at an end of the int
    // range (the overlay lies farther out than an int can say).
    const auto intended = [](int64_t intent, int screen, int64_t target, int64_t scroll) {
        // The intent counts as meant when its whole pixel equals the target, or when the screen
        // value was clamped and clamping the intent reproduces that value.
        const int64_t whole = FloorDiv(intent, kUnit);
        return whole == target ||
               ((screen == INT32_MIN || screen == INT32_MAX) && ClampInt(whole - scroll) == screen);
    };
    // For an intent of 10*kUnit+3 and a target of 10, the fraction 3 is kept. Otherwise the
    // position is reset to tx*kUnit only when the whole pixel changes, so an unchanged pixel keeps
    // its old fraction.
    if (m_intentValid && intended(m_intentX, x, tx, scrollX))
        m_fx = m_intentX;
    else if (FloorDiv(m_fx, kUnit) != tx)
        m_fx = tx * kUnit;
    if (m_intentValid && intended(m_intentY, y, ty, scrollY))
        m_fy = m_intentY;
    else if (FloorDiv(m_fy, kUnit) != ty)
        m_fy = ty * kUnit;
}

void KvOverlay::PlaceOwn(int64_t fx, int64_t fy) {
    int64_t wx = FloorDiv(fx, kUnit);
    int64_t wy = FloorDiv(fy, kUnit);
    // Within the same whole pixel, only the fraction is stored, bypassing SetScreenPos.
    if (wx == FloorDiv(m_fx, kUnit) && wy == FloorDiv(m_fy, kUnit)) {
        // Same whole pixels: only the fraction changes, nobody needs to hear of it.
        m_fx = fx;
        m_fy = fy;
        return;
    }
    Kernel& k = Kernel::Get();
    // The previous intent is saved and restored, so this intent is visible only during the
    // SetScreenPos call below and any outer intent returns afterwards.
    bool outer = m_intentValid;
    int64_t saveX = m_intentX;
    int64_t saveY = m_intentY;
    m_intentValid = true;
    m_intentX = fx;
    m_intentY = fy;
    int64_t sx = wx - (m_inWorld ? k.ScrollX() : 0);
    int64_t sy = wy - (m_inWorld ? k.ScrollY() : 0);
    // The clamped values are the ones the intent check in SetScreenPos recognises.
    SetScreenPos(static_cast<int>(std::clamp<int64_t>(sx, INT32_MIN, INT32_MAX)),
                 static_cast<int>(std::clamp<int64_t>(sy, INT32_MIN, INT32_MAX)));
    m_intentValid = outer;
    m_intentX = saveX;
    m_intentY = saveY;
}

void KvOverlay::SetWorldPos(int x, int y) {
    Kernel& k = Kernel::Get();
    const int64_t sx = int64_t(x) - k.ScrollX();
    const int64_t sy = int64_t(y) - k.ScrollY();
    // A position that fits an int takes the plain SetScreenPos path.
    if (sx == ClampInt(sx) && sy == ClampInt(sy)) {
        SetScreenPos(static_cast<int>(sx), static_cast<int>(sy));
        return;
    }
    // Farther from the view than a screen position can say: placed in its own space.
    PlaceOwn((m_inWorld ? int64_t(x) : sx) * kUnit, (m_inWorld ? int64_t(y) : sy) * kUnit);
}

void KvOverlay::SetScreenPosCenter(int x, int y) {
    SetScreenPos(ClampInt(int64_t(x) - Width() / 2), ClampInt(int64_t(y) - Height() / 2));
}

void KvOverlay::SetWorldPosCenter(int x, int y) {
    SetWorldPos(ClampInt(int64_t(x) - Width() / 2), ClampInt(int64_t(y) - Height() / 2));
}

void KvOverlay::MoveBy(int dx, int dy) {
    // Adding whole pixels in fixed point keeps the current fraction.
    PlaceOwn(m_fx + int64_t(dx) * kUnit, m_fy + int64_t(dy) * kUnit);
}

namespace {
CRect OrScreen(const RECT& r) {
    CRect c(r);
    // An empty rectangle stands for the whole screen.
    if (c.IsRectEmpty()) return CRect(0, 0, lumen::kScreenWidth, lumen::kScreenHeight);
    return c;
}
} // namespace

void KvOverlay::Center(const RECT& r) {
    CPoint c = OrScreen(r).CenterPoint();
    SetScreenPosCenter(c.x, c.y);
}

void KvOverlay::UpperRight(const RECT& r) {
    CRect c = OrScreen(r);
    SetScreenPos(ClampInt(int64_t(c.right) - Width()), c.top);
}

void KvOverlay::LowerRight(const RECT& r) {
    CRect c = OrScreen(r);
    SetScreenPos(ClampInt(int64_t(c.right) - Width()), ClampInt(int64_t(c.bottom) - Height()));
}

void KvOverlay::LowerCenter(const RECT& r) {
    CRect c = OrScreen(r);
    SetScreenPos(ClampInt(int64_t(c.CenterPoint().x) - Width() / 2), ClampInt(int64_t(c.bottom) - Height()));
}

int KvOverlay::ScreenX() const {
    // FloorDiv rounds toward negative infinity, so a position half a pixel left of 0 reads -1, not
    // 0.
    return ClampInt(FloorDiv(m_fx, kUnit) - (m_inWorld ? Kernel::Get().ScrollX() : 0));
}
int KvOverlay::ScreenY() const {
    return ClampInt(FloorDiv(m_fy, kUnit) - (m_inWorld ? Kernel::Get().ScrollY() : 0));
}
int KvOverlay::WorldX() const {
    return ClampInt(FloorDiv(m_fx, kUnit) + (m_inWorld ? 0 : Kernel::Get().ScrollX()));
}
int KvOverlay::WorldY() const {
    return ClampInt(FloorDiv(m_fy, kUnit) + (m_inWorld ? 0 : Kernel::Get().ScrollY()));
}
int KvOverlay::ScreenXCenter() const {
    return ClampInt(FloorDiv(m_fx, kUnit) - (m_inWorld ? Kernel::Get().ScrollX() : 0) + Width() / 2);
}
int KvOverlay::ScreenYCenter() const {
    return ClampInt(FloorDiv(m_fy, kUnit) - (m_inWorld ? Kernel::Get().ScrollY() : 0) + Height() / 2);
}
int KvOverlay::WorldXCenter() const {
    return ClampInt(FloorDiv(m_fx, kUnit) + (m_inWorld ? 0 : Kernel::Get().ScrollX()) + Width() / 2);
}
int KvOverlay::WorldYCenter() const {
    return ClampInt(FloorDiv(m_fy, kUnit) + (m_inWorld ? 0 : Kernel::Get().ScrollY()) + Height() / 2);
}

// Each side from the whole 64-bit position, then held to the int range.
CRect KvOverlay::ScreenRect() const {
    // Each side is computed in 64 bits before clamping, so a far-off overlay gives a clamped,
    // possibly empty, rectangle rather than an overflowed one.
    const int64_t x = FloorDiv(m_fx, kUnit) - (m_inWorld ? Kernel::Get().ScrollX() : 0);
    const int64_t y = FloorDiv(m_fy, kUnit) - (m_inWorld ? Kernel::Get().ScrollY() : 0);
    return CRect(ClampInt(x), ClampInt(y), ClampInt(x + Width()), ClampInt(y + Height()));
}

CRect KvOverlay::WorldRect() const {
    const int64_t x = FloorDiv(m_fx, kUnit) + (m_inWorld ? 0 : Kernel::Get().ScrollX());
    const int64_t y = FloorDiv(m_fy, kUnit) + (m_inWorld ? 0 : Kernel::Get().ScrollY());
    return CRect(ClampInt(x), ClampInt(y), ClampInt(x + Width()), ClampInt(y + Height()));
}

void KvOverlay::SetAngle(int degrees) {
    // The angle is stored in thousandths of a degree: 90 becomes 90000. Values whose product would
    // overflow are first reduced modulo 360.
    constexpr int kMostDegrees = INT32_MAX / 1000;
    m_angle = (degrees > kMostDegrees || degrees < -kMostDegrees ? degrees % 360 : degrees) * 1000;
}

bool KvOverlay::OffScreen(int margin) const {
    int64_t x = ScreenX();
    int64_t y = ScreenY();
    int64_t w = Width();
    int64_t h = Height();
    int64_t l = -int64_t(margin), t = -int64_t(margin);
    int64_t r = lumen::kScreenWidth + int64_t(margin), b = lumen::kScreenHeight + int64_t(margin);
    // An overlay without size counts as a point.
    if (w <= 0 || h <= 0) return x < l || x >= r || y < t || y >= b;
    // The margin enlarges the screen, so the overlay must clear the enlarged area to count as off
    // screen.
    return x + w <= l || x >= r || y + h <= t || y >= b;
}

bool KvOverlay::FullyOnScreen(int margin) const {
    int64_t x = ScreenX();
    int64_t y = ScreenY();
    int64_t w = Width();
    int64_t h = Height();
    int64_t l = margin, t = margin;
    int64_t r = lumen::kScreenWidth - int64_t(margin), b = lumen::kScreenHeight - int64_t(margin);
    // Here the margin shrinks the screen, so the whole overlay must lie inside the smaller area.
    if (w <= 0 || h <= 0) return x >= l && x < r && y >= t && y < b;
    return x >= l && y >= t && x + w <= r && y + h <= b;
}

bool KvOverlay::Intersects(POINT p) const {
    return ScreenRect().PtInRect(p);
}

bool KvOverlay::IntersectsCursor(bool pixelExact) {
    POINT p = Kernel::Get().Cursor();
    if (!Intersects(p)) return false;
    if (!pixelExact) return true;
    lumen::Picture* pic = GetPicture();
    if (!pic) return false;
    // The pixel-exact test needs the opacity mask; without a picture or mask it reports no hit.
    const uint8_t* mask = pic->Opacity();
    if (!mask) return false;
    CRect frame = GetImageRect(m_frame);
    // The cursor offset inside the frame is mirrored when the image is, then indexed row by row
    // across the full picture width.
    int i = p.x - ScreenX();
    int j = p.y - ScreenY();
    if (m_mirrorX) i = frame.Width() - 1 - i;
    if (m_mirrorY) j = frame.Height() - 1 - j;
    return mask[size_t(frame.top + j) * size_t(pic->Width()) + size_t(frame.left + i)] != 0;
}

bool KvOverlay::Intersects(const KvOverlay& other, ISECT_INFO* info) {
    // PixelContact takes non-const overlays.
    return Kernel::Get().PixelContact(*this, const_cast<KvOverlay&>(other), info, nullptr);
}

void KvOverlay::AddLocalTransform(KvTransform* transform) {
    // A null or already listed transform is ignored.
    if (!transform || std::find(m_transforms.begin(), m_transforms.end(), transform) != m_transforms.end())
        return;
    m_transforms.push_back(transform);
    // The sources list runs parallel to m_transforms, index for index, and is what
    // OnSourceDestroyed compares against.
    m_transformSources.push_back(transform);
    transform->AddListener(this);
}

void KvOverlay::RemoveLocalTransform(KvTransform* transform) {
    auto it = std::find(m_transforms.begin(), m_transforms.end(), transform);
    if (it == m_transforms.end()) return;
    // The same index is erased from both lists to keep them parallel.
    m_transformSources.erase(m_transformSources.begin() + (it - m_transforms.begin()));
    m_transforms.erase(it);
    transform->RemoveListener(this);
}

void KvOverlay::AddLocalLightingEffect(KvLightingEffect* effect) {
    if (!effect || std::find(m_lights.begin(), m_lights.end(), effect) != m_lights.end()) return;
    m_lights.push_back(effect);
    m_lightSources.push_back(effect);
    effect->AddListener(this);
}

void KvOverlay::RemoveLocalLightingEffect(KvLightingEffect* effect) {
    auto it = std::find(m_lights.begin(), m_lights.end(), effect);
    if (it == m_lights.end()) return;
    m_lightSources.erase(m_lightSources.begin() + (it - m_lights.begin()));
    m_lights.erase(it);
    effect->RemoveListener(this);
}

void KvOverlay::OnEvent(KvEvent* source, int) {
    // An effect we draw with moved: redraw.
    OnTranslate(0, 0);
}

void KvOverlay::OnSourceDestroyed(KvEvent* source) {
    // Walking backwards lets erasures not skip entries; every entry matching the source goes. No
    // RemoveListener is called, because the source is the one going away.
    for (size_t i = m_transformSources.size(); i-- > 0;) {
        if (m_transformSources[i] != source) continue;
        m_transformSources.erase(m_transformSources.begin() + long(i));
        m_transforms.erase(m_transforms.begin() + long(i));
    }
    for (size_t i = m_lightSources.size(); i-- > 0;) {
        if (m_lightSources[i] != source) continue;
        m_lightSources.erase(m_lightSources.begin() + long(i));
        m_lights.erase(m_lights.begin() + long(i));
    }
    OnTranslate(0, 0);
}

void KvOverlay::MirrorImage(bool mirrorX, bool mirrorY) {
    m_mirrorX = mirrorX;
    m_mirrorY = mirrorY;
}

void KvOverlay::StartShaking(const POINT* offsets, int count, int msPerOffset, bool restart) {
    // A running shake continues unless restart is asked for.
    if (m_shaking && !restart) return;
    if (!offsets || count <= 0) return;
    m_shakeOffsets.assign(offsets, offsets + count);
    // At least 1 ms, so the division in OwnShakeOffset never divides by zero.
    m_shakeMs = std::max(1, msPerOffset);
    m_shakeTimer.Restart();
    m_shaking = 1;
}

POINT KvOverlay::OwnShakeOffset() {
    if (!m_shaking) return POINT{0, 0};
    // Four offsets at 25 ms each give offset 2 at 60 ms; at 100 ms the shake ends and its flag
    // clears.
    int64_t step = m_shakeTimer.ElapsedMs() / m_shakeMs;
    if (step < 0) step = 0;
    if (step >= int64_t(m_shakeOffsets.size())) {
        m_shaking = 0;
        return POINT{0, 0};
    }
    return m_shakeOffsets[size_t(step)];
}

void KvOverlay::DrawToBack() {
    Kernel::Get().DrawOverlay(*this);
}

void KvOverlay::MoveByX(int step) {
    // m_fy is passed unchanged, fraction included.
    PlaceOwn(m_fx + int64_t(step) * kUnit, m_fy);
}

void KvOverlay::UseScalingWhenWrapping(bool on) {
    g_scalingWhenWrapping = on;
}
