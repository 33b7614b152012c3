// KvLightingEffect: a pixel effect that changes colours inside its area.
#pragma once

#include "tessel/pixel_op.h"
#include "win32/windows_types.h"

class KvLightingEffect : public virtual PIXEL_OP<int> {
public:
    // Every derived class names the area for the virtual base too.
    explicit KvLightingEffect(const RECT& area) : PIXEL_OP<int>(area) {}
    ~KvLightingEffect() override = default;

    // Called before and after each drawing pass.
    virtual void OnPassBegin() {}
    virtual void OnPassEnd() {}
    // Lights one pixel; the colour is a COLORREF (0x00BBGGRR). Default: unchanged.
    virtual void LightPixel(int x, int y, COLORREF& colour) {}
    // Whether the light values handed out by GetValue are scaled by a percentage.
    virtual bool GetIntensity(int x, int y, int& percent) { return false; }
};
