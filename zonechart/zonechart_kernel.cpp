/*
 * Default implementation of the kernel seam. Each method forwards one call to LUMEN or to the
 * overlay it is given; StartAnimation alone adds its own work by moving the animation clock.
 * Current returns the installed subclass when there is one, else the file-static default, so
 * Install redirects every caller at once.
 */
#include "zonechart/zonechart_kernel.h"

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"
#include "lumen/lumen.h"

#include <algorithm>
#include <vector>

namespace {
// The default kernel lives for the whole program, so Current always has an object to return.
ZonechartKernel g_direct;
// Not owned: Install never deletes a kernel, so the caller keeps an installed one alive until it
// is replaced.
ZonechartKernel* g_installed = nullptr;
} // namespace

ZonechartKernel::~ZonechartKernel() = default;

ZonechartKernel& ZonechartKernel::Current() {
    return g_installed ? *g_installed : g_direct;
}

// Passing the returned pointer back to Install restores the earlier kernel.
ZonechartKernel* ZonechartKernel::Install(ZonechartKernel* kernel) {
    ZonechartKernel* previous = g_installed;
    g_installed = kernel;
    return previous;
}

bool ZonechartKernel::Initialized() {
    return LUMEN::Initialized();
}
void ZonechartKernel::SetWrap(int width, int height) {
    LUMEN::SetWrap(width, height);
}
void ZonechartKernel::UseScalingWhenWrapping(bool on) {
    KvOverlay::UseScalingWhenWrapping(on);
}
void ZonechartKernel::SetScrollLimits(const RECT& limits) {
    LUMEN::SetScrollLimits(limits);
}
void ZonechartKernel::ResetWorld() {
    LUMEN::ResetWorld();
}
void ZonechartKernel::Scroll(int dx, int dy) {
    LUMEN::Scroll(dx, dy);
}
void ZonechartKernel::ForceRedrawAll() {
    LUMEN::ForceRedrawAll();
}

// A non-empty mask wins, and colorKey is then ignored. The same rule holds for tiled pictures.
void ZonechartKernel::LoadPlain(KvOverlay& overlay, const KvString& file, const KvString& mask,
                                bool colorKey) {
    if (!mask.IsEmpty())
        overlay.InitMasked(file, mask, false);
    else
        overlay.InitKeyed(file, colorKey, false);
}

void ZonechartKernel::LoadTiled(KvTiledOverlay& overlay, const KvString& file, const KvString& mask,
                                bool colorKey, int cols, int rows, int count) {
    if (!mask.IsEmpty())
        overlay.InitMasked(file, mask, cols, rows, count);
    else
        overlay.InitKeyed(file, colorKey, cols, rows, count);
}

void ZonechartKernel::SetAnimationSet(KvTiledOverlay& overlay, const int* frames, int count) {
    overlay.SetAnimationSet(frames, count);
}
void ZonechartKernel::SetAnimationDelay(KvTiledOverlay& overlay, int ms) {
    overlay.SetAnimationDelay(ms);
}
void ZonechartKernel::Show(KvOverlay& overlay) {
    overlay.Show();
}
void ZonechartKernel::Hide(KvOverlay& overlay) {
    overlay.Hide();
}

void ZonechartKernel::CopyPlain(KvOverlay& overlay, const KvOverlay* source) {
    overlay.InitCopy(source);
}
void ZonechartKernel::CopyTiled(KvTiledOverlay& overlay, const KvTiledOverlay* source) {
    overlay.InitCopy(source, true);
}
void ZonechartKernel::SetCurrentImage(KvTiledOverlay& overlay, int frame) {
    overlay.SetCurrentImage(frame);
}
void ZonechartKernel::StartAnimation(KvTiledOverlay& overlay, bool oneShot, bool reverse) {
    // A tile animates on from the frame its section shows ("Image"), so that tiles of one picture can
    // be set out of step. The kernel starts at the first entry; the clock is moved to the shown one.
    int shown = overlay.GetCurrentImage();
    overlay.StartAnimation(oneShot, reverse);
    KvAnimationInfo info = overlay.GetAnimationInfo();
    // When the kernel reports the animation as not running, there is nothing to adjust.
    if (!info.running) return;
    // The frames in the order the animation will show them. Indices outside 0..count-1 are
    // dropped.
    std::vector<int> entries;
    int count = overlay.GetImageCount();
    if (info.useRange) {
        int step = info.last >= info.first ? 1 : -1;
        // The loop stops at last, and the size test caps the list at count + 1 entries. For
        // example, first 2, last 5 and count 4 give 2, 3, since 4 and 5 are skipped and the loop
        // breaks at 5.
        for (int f = info.first; entries.size() <= size_t(count); f += step) {
            if (f >= 0 && f < count) entries.push_back(f);
            if (f == info.last) break;
        }
    } else if (!info.set.empty()) {
        // An explicit set keeps its own order and any duplicates; only out-of-range frames are
        // removed.
        for (int f : info.set)
            if (f >= 0 && f < count) entries.push_back(f);
    } else {
        // With neither a range nor a set, every frame plays in index order.
        for (int f = 0; f < count; ++f) entries.push_back(f);
    }
    // Reversing first means the position found below counts steps in the direction actually
    // played.
    if (reverse) std::reverse(entries.begin(), entries.end());
    auto it = std::find(entries.begin(), entries.end(), shown);
    // If the shown frame is not in the sequence, or is already its first entry, the kernel's own
    // start stands.
    if (it == entries.end() || it == entries.begin()) return;
    // A zero or negative delay is replaced by 10 here. For example, the shown frame at position 3
    // with delay 50 gives an elapsed time of 150; with delay 0 it gives 30.
    int64_t delay = info.delay > 0 ? info.delay : 10;
    info.elapsed = int64_t(it - entries.begin()) * delay;
    // The frame is set to the shown one so that the picture on screen agrees with the moved clock.
    info.frame = shown;
    overlay.SetAnimationInfo(info);
}
void ZonechartKernel::SetZPos(KvOverlay& overlay, int z) {
    overlay.SetZPos(z);
}
void ZonechartKernel::SetWorldPos(KvOverlay& overlay, int x, int y) {
    overlay.SetWorldPos(x, y);
}
void ZonechartKernel::SetType(KvOverlay& overlay, const KvString& type) {
    overlay.SetType(type);
}
void ZonechartKernel::RegisterThis(KvOverlay& overlay) {
    overlay.RegisterThis();
}
void ZonechartKernel::UnregisterThis(KvOverlay& overlay) {
    overlay.UnregisterThis();
}
void ZonechartKernel::ClipToPlayfield(KvOverlay& overlay, bool on) {
    overlay.ClipToPlayfield(on);
}
void ZonechartKernel::SetGroup(KvOverlay& overlay, int group) {
    overlay.SetGroup(group);
}
void ZonechartKernel::UseGlobalTransforms(KvOverlay& overlay, bool on) {
    overlay.UseGlobalTransforms(on);
}
void ZonechartKernel::UseGlobalLightingEffects(KvOverlay& overlay, bool on) {
    overlay.UseGlobalLightingEffects(on);
}
// Reading one pixel makes the picture's pixels ready now rather than on the first
// frame that needs them (transforms, lighting).
void ZonechartKernel::ReadPixel(KvOverlay& overlay) {
    overlay.GetPixel(0, 0, false, false);
}
void ZonechartKernel::SetDraw(KvOverlay& overlay, bool on) {
    // The flag is written directly, as 1 or 0, rather than through an overlay method.
    overlay.m_draw = on ? 1 : 0;
}
void ZonechartKernel::MirrorImage(KvOverlay& overlay, bool x, bool y) {
    overlay.MirrorImage(x, y);
}
void ZonechartKernel::SetAngle(KvOverlay& overlay, int degrees) {
    overlay.SetAngle(degrees);
}
void ZonechartKernel::Set1000Angle(KvOverlay& overlay, int thousandths) {
    overlay.Set1000Angle(thousandths);
}
