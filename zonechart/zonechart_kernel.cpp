#include "zonechart/zonechart_kernel.h"

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"
#include "lumen/lumen.h"

namespace {
ZonechartKernel g_direct;
ZonechartKernel* g_installed = nullptr;
} // namespace

ZonechartKernel::~ZonechartKernel() = default;

ZonechartKernel& ZonechartKernel::Current() {
    return g_installed ? *g_installed : g_direct;
}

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
    overlay.StartAnimation(oneShot, reverse);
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
