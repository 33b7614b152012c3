#pragma once
// EnergyBeam: a deadly beam of travelling bits between two world points (the level door, the
// mine triggers). The beam itself draws nothing; its bits travel from one end to the other and
// start over until the beam is turned off.

#include "lumen/kv_overlay.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_string.h"
#include "tessel/kv_point.h"

class EnergyBeam;

// One travelling bit of a beam (type "DeadlySubstance").
class BEAMBIT : public KvSprite {
public:
    BEAMBIT() : KvSprite(1, true, true) {}
    // Keeps the bit moving along the beam and picks its frame by how far it has come.
    void DrawToBack() override;
    // A wrap shift moves the bit and its start alike.
    void MoveByX(int step) override;

    EnergyBeam* beam = nullptr;
    double heading = 0; // radians
    int startX = 0;
    int startY = 0;
};

class EnergyBeam : public KvOverlay {
public:
    static constexpr int NumBits = 15;

    EnergyBeam();
    ~EnergyBeam() override;
    EnergyBeam(const EnergyBeam&) = delete;
    EnergyBeam& operator=(const EnergyBeam&) = delete;

    // The bits' picture: file, alpha mask, columns, rows, frames.
    void Init(const CString& picture, const CString& mask, int columns, int rows, int frames);
    // World centres of the two ends.
    void SetEndpoints(int x1, int y1, int x2, int y2);
    void TurnOn();
    void TurnOff();
    // Once per simulation step while the owner plays: perhaps one more bit.
    void Update();
    // The distance between the ends; below 1 the beam is too short to show.
    double Length() const;

    // Shown while any bit is.
    bool IsVisible() const override;
    void MoveByX(int step) override;

    bool initialised = false;
    bool on = false;
    int nextBit = -1;
    float speed = 1.0f;     // bits travel at speed x 225 px/s
    float intensity = 1.0f; // a bit leaves with probability intensity x 0.25 per update
    KvPoint endA;
    KvPoint endB;
    KvTiledOverlay image{480};
    BEAMBIT* bits; // owned, NumBits of them
};
