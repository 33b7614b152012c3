#pragma once
// TaxiProximityDetector (Taxi::ProximityDetector): a blank strip 50 px long beside the cab that
// lights the panel's proximity warning whenever it touches something solid.

#include "lumen/kv_sprite.h"
#include "tessel/kv_point.h"

class TaxiProximityDetector : public KvSprite {
public:
    TaxiProximityDetector();
    ~TaxiProximityDetector() override;

    // One of the four unit directions; the one pointing down has a type of its own, so the pads
    // learn of it.
    void Init(KvPoint direction);

    void OnRestore(bool lost) override;
    void OnCollision(CString otherType, const ISECT_INFO* info) override;

    KvPoint direction;
};
