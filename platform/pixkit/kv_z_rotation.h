#pragma once
// A turn about the vertical axis through the area's centre: source x = cx + (x - cx) / cos(angle),
// y unchanged; nothing shows while |cos| < 0.05; 180 degrees mirrors.

#include "lumen/kv_transform.h"

class KvZRotation : public KvTransform {
public:
    KvZRotation(int left, int top, int right, int bottom);

    void SetAngle(int degrees);
    int GetAngle() const { return m_angle; }
    bool Transform(int x, int y, CPoint& source) override;

private:
    int m_angle = 0;
    double m_cos = 1.0;
};
