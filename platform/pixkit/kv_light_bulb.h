#pragma once
// A round light: adds colour x intensity / 100 x (1 - d / radius) to each channel inside the
// radius (capped at 255). Its area is centre +- radius.

#include "lumen/kv_lighting_effect.h"

class KvLightBulb : public KvLightingEffect {
public:
    KvLightBulb(POINT centre, int radius, int intensity, COLORREF colour);

    void LightPixel(int x, int y, COLORREF& colour) override;
    bool GetIntensity(int x, int y, int& percent) override { return false; }

private:
    int m_radius;
    int m_intensity;
    COLORREF m_colour;
};
