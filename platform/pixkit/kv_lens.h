#pragma once
// A magnifier over the circle inscribed in its area: inside, the source of a point p is
// c + (p - c) / (1 + strength (1 - (d / r)^2)^k); outside, the point itself.

#include "lumen/kv_transform.h"

class KvLens : public KvTransform {
public:
    KvLens(const RECT& area, float strength, int exponent);

    bool Transform(int x, int y, CPoint& source) override;

private:
    float m_strength;
    int m_exponent;
};
