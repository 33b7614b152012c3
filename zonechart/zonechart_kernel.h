#pragma once
// Every call the level map makes into the graphics kernel goes through this one
// object. The default forwards straight to LUMEN and the overlays; tests install
// a subclass that records each call (and usually forwards it too), which is how
// the order of a tile's set-up and the world calls of a load are checked.
// Nothing here runs per pixel or per frame: only while levels load and clear.

#include "tessel/kv_string.h"
#include "win32/windows_types.h"

class KvOverlay;
class KvTiledOverlay;

class ZonechartKernel {
public:
    virtual ~ZonechartKernel();

    // The world.
    virtual bool Initialized();
    virtual void SetWrap(int width, int height);
    virtual void UseScalingWhenWrapping(bool on);
    virtual void SetScrollLimits(const RECT& limits);
    virtual void ResetWorld();
    virtual void Scroll(int dx, int dy);
    virtual void ForceRedrawAll();

    // Shared pictures. An empty mask means "use the colour-key flag".
    virtual void LoadPlain(KvOverlay& overlay, const KvString& file, const KvString& mask, bool colorKey);
    virtual void LoadTiled(KvTiledOverlay& overlay, const KvString& file, const KvString& mask, bool colorKey,
                           int cols, int rows, int count);
    virtual void SetAnimationSet(KvTiledOverlay& overlay, const int* frames, int count);
    virtual void SetAnimationDelay(KvTiledOverlay& overlay, int ms);
    virtual void Show(KvOverlay& overlay);
    virtual void Hide(KvOverlay& overlay);

    // Copies and the set-up of a tile.
    virtual void CopyPlain(KvOverlay& overlay, const KvOverlay* source);
    virtual void CopyTiled(KvTiledOverlay& overlay, const KvTiledOverlay* source);
    virtual void SetCurrentImage(KvTiledOverlay& overlay, int frame);
    virtual void StartAnimation(KvTiledOverlay& overlay, bool oneShot, bool reverse);
    virtual void SetZPos(KvOverlay& overlay, int z);
    virtual void SetWorldPos(KvOverlay& overlay, int x, int y);
    virtual void SetType(KvOverlay& overlay, const KvString& type);
    virtual void RegisterThis(KvOverlay& overlay);
    virtual void UnregisterThis(KvOverlay& overlay);
    virtual void ClipToPlayfield(KvOverlay& overlay, bool on);
    virtual void SetGroup(KvOverlay& overlay, int group);
    virtual void UseGlobalTransforms(KvOverlay& overlay, bool on);
    virtual void UseGlobalLightingEffects(KvOverlay& overlay, bool on);
    virtual void ReadPixel(KvOverlay& overlay);
    virtual void SetDraw(KvOverlay& overlay, bool on);
    virtual void MirrorImage(KvOverlay& overlay, bool x, bool y);
    virtual void SetAngle(KvOverlay& overlay, int degrees);
    virtual void Set1000Angle(KvOverlay& overlay, int thousandths);

    // The kernel in use: the installed one, else the plain forwarding one.
    static ZonechartKernel& Current();
    // Installs a kernel (null restores the default); answers the previous one.
    static ZonechartKernel* Install(ZonechartKernel* kernel);
};
