#pragma once
// KvOverlay: a positioned picture that the kernel draws and tests for collisions while it is
// registered. Positions live in the overlay's own space: world coordinates for world overlays
// (m_inWorld = 1), screen coordinates for screen-fixed ones.

#include "lumen/kv_surface.h"
#include "mfc/c_rect.h"
#include "mfc/c_string.h"
#include "tessel/kv_event.h"
#include "tessel/kv_tick_count.h"

#include <cstdint>
#include <vector>

class KvTransform;
class KvLightingEffect;

namespace lumen {
class Kernel;
struct OverlaySlot;
} // namespace lumen

class KvOverlay : public KvEvent, public KvSurface {
public:
    // Opaque overlapping pixels in the receiver's quarters, their count and their centroid
    // relative to the receiver's top-left.
    struct ISECT_INFO {
        int tl, tr, bl, br;
        int impact;
        int x, y;
    };

    explicit KvOverlay(int depth = 480);
    ~KvOverlay() override;

    // Picture loaders; each replaces the picture (a failure leaves the overlay empty).
    // Picture plus 8-bit alpha-mask file.
    bool InitMasked(const char* file, const char* mask, bool reserved = false);
    // Picture; with colorKey the top-left pixel's colour is transparent.
    bool InitKeyed(const char* file, bool colorKey, bool reserved = false);
    // A mask file passed where the flag belongs must not compile.
    bool InitKeyed(const char* file, const char* mask, bool reserved = false) = delete;
    // Shares another overlay's picture and frame grid; null: empty overlay, false.
    bool InitCopy(const KvOverlay* source);
    // Opaque black surface of a size.
    bool InitBlank(int width, int height, bool reserved = false);

    BYTE m_draw = 1;    // paint or not (drawing is still called)
    int m_redraw = 0;   // the kernel counts it down once per frame
    BYTE m_inWorld = 1; // 1 world overlay, 0 screen-fixed
    BYTE m_shaking = 0; // 1 while this overlay's own shake runs; written by the kernel

    virtual void Show();
    virtual void Hide();
    virtual bool IsVisible() const { return m_shown; }
    bool SurfaceFollows() const { return true; }

    void RegisterThis();
    void UnregisterThis();
    bool IsRegistered() const { return m_registered; }

    void SetGroup(int group) { m_group = group; }
    int GetGroup() const { return m_group; }
    void SetZPos(int depth) { m_depth = depth; }
    int GetZPos() const { return m_depth; }

    void SetType(const CString& type);
    CString GetType() const { return m_type; }

    // The one way a position changes: screen coordinates of the top-left.
    virtual void SetScreenPos(int x, int y);
    void SetWorldPos(int x, int y);
    void SetScreenPosCenter(int x, int y);
    void SetWorldPosCenter(int x, int y);
    void MoveBy(int dx, int dy);
    // Centre, top-right, bottom-right or bottom-centre on that point of r (empty r: the screen).
    void Center(const RECT& r);
    void UpperRight(const RECT& r);
    void LowerRight(const RECT& r);
    void LowerCenter(const RECT& r);

    int ScreenX() const;
    int ScreenY() const;
    int WorldX() const;
    int WorldY() const;
    // Positions far out in the world are held to the int range (so are the rectangles' sides).
    int ScreenXCenter() const;
    int ScreenYCenter() const;
    int WorldXCenter() const;
    int WorldYCenter() const;
    CRect ScreenRect() const;
    CRect WorldRect() const;
    CRect InternalRect() const { return CRect(0, 0, Width(), Height()); }

    // Wholly outside the screen grown by margin / wholly inside the screen shrunk by margin.
    bool OffScreen(int margin) const;
    bool FullyOnScreen(int margin) const;
    bool Intersects(POINT screenPoint) const;
    bool IntersectsCursor(bool pixelExact);
    // Opaque pixels in common (registration and types ignored); info seen from this overlay.
    bool Intersects(const KvOverlay& other, ISECT_INFO* info = nullptr);

    void ClipToPlayfield(bool clip) { m_clipToPlayfield = clip; }
    void ClearClipRects() { m_clipRects.clear(); }
    // Own-space rectangle; with any set, only the parts inside one of them are drawn.
    void AddClipRect(const RECT& r) { m_clipRects.push_back(r); }

    void UseGlobalTransforms(bool on) { m_globalTransforms = on; }
    void UseGlobalLightingEffects(bool on) { m_globalLights = on; }
    // Effects drawn with this overlay (the most recent of each kind); not owned.
    void AddLocalTransform(KvTransform* transform);
    void RemoveLocalTransform(KvTransform* transform);
    void AddLocalLightingEffect(KvLightingEffect* effect);
    void RemoveLocalLightingEffect(KvLightingEffect* effect);

    virtual void MirrorImage(bool mirrorX, bool mirrorY);
    bool IsMirroredX() const { return m_mirrorX; }
    bool IsMirroredY() const { return m_mirrorY; }
    // Rotation about the frame centre, counter-clockwise on screen. Degrees beyond what thousandths
    // can hold are taken modulo a whole turn, which shows the same.
    void SetAngle(int degrees);
    void Set1000Angle(int millidegrees) { m_angle = millidegrees; }
    int Get1000Angle() const { return m_angle; }

    // This overlay's own shake: offsets one after another, ms each, on the kernel clock.
    void StartShaking(const POINT* offsets, int count, int msPerOffset, bool restart);

    // Draws into the back buffer; game classes override it and may call the base.
    virtual void DrawToBack();
    // An attached effect announced a move.
    virtual void OnTranslate(int dx, int dy) { m_redraw = 2; }
    // Wrap shift: the default moves the overlay by step (its fraction kept).
    virtual void MoveByX(int step);
    virtual bool NeedsRedraw() const { return m_redraw != 0; }

    static void UseScalingWhenWrapping(bool on);
    void Optimize() {}

    int Width() const override;
    int Height() const override;
    void OnRestore(bool) override { m_redraw = 2; }
    void OnEvent(KvEvent* source, int code) override;
    // An effect destroyed before the overlay is forgotten, never drawn with again.
    void OnSourceDestroyed(KvEvent* source) override;

    // Frame geometry (a plain overlay is one frame, the whole picture).
    int GetImageCount() const { return m_count; }
    int GetCurrentImage() const { return m_frame; }
    CRect GetImageRect(int index) const;

protected:
    friend class lumen::Kernel;

    // Sets the frame grid; a zero or negative grid empties the overlay (with a warning).
    bool SetGrid(int cols, int rows, int count, const char* what);
    void CopyGridFrom(const KvOverlay& other);
    // Replaces the picture keeping position, flags and registration; frame 0.
    bool TakePicture(lumen::Picture* picture, int cols, int rows, int count, const char* what);

    // Position in millionths of a pixel, own space.
    int64_t m_fx = 0;
    int64_t m_fy = 0;
    int m_frame = 0;
    int m_cols = 1;
    int m_rows = 1;
    int m_count = 0;
    // Advanced by the kernel for registered sprites; at most once per frame.
    uint64_t m_animatedFrame = 0;
    bool m_isSprite = false;
    bool m_isTiled = false;
    bool m_isButton = false;

    // Moves to a fine own-space position through the virtual SetScreenPos (only when the whole
    // pixel changes; the base keeps the fraction given here).
    void PlaceOwn(int64_t fx, int64_t fy);
    // This overlay's shake offset now; clears m_shaking when the shake has run out.
    POINT OwnShakeOffset();

private:
    bool m_shown = true;
    bool m_registered = false;
    uint64_t m_regSeq = 0;
    // Where the kernel's registration and draw-order lists hold it while registered.
    size_t m_regSlot = 0;
    size_t m_drawSlot = 0;
    int m_group = 1;
    int m_depth = 480;
    CString m_type;
    int m_typeId = -1;
    uint32_t m_typeEpoch = 0;

    bool m_clipToPlayfield = false;
    std::vector<RECT> m_clipRects;
    bool m_globalTransforms = false;
    bool m_globalLights = false;
    std::vector<KvTransform*> m_transforms;
    std::vector<KvLightingEffect*> m_lights;
    // The same effects as event sources, kept from when they were added: a dying effect can
    // only be recognised by this address.
    std::vector<KvEvent*> m_transformSources;
    std::vector<KvEvent*> m_lightSources;

    bool m_mirrorX = false;
    bool m_mirrorY = false;
    int m_angle = 0;

    std::vector<POINT> m_shakeOffsets;
    int m_shakeMs = 0;
    KvTickCount m_shakeTimer{false};

    // The fine position the kernel is about to set through SetScreenPos (per axis).
    bool m_intentValid = false;
    int64_t m_intentX = 0;
    int64_t m_intentY = 0;
};
