#pragma once
// Gravity: the sources of force that pull on everything that falls (the flying cab, the debris of
// shooting stars, dust clouds), and the level's wind. Forces are thousandths of the kernel's
// velocity unit added on every simulation step.

#include "engine_headers/list.h"
#include "tessel/kv_tick_count.h"

// One source: the force it exerts at a world point.
class Gravity {
public:
    virtual ~Gravity() = default;
    virtual void GetForce(int x, int y, int* fx, int* fy) = 0;
};

// The same force everywhere.
class GT_CONSTANT : public Gravity {
public:
    GT_CONSTANT(int fx_, int fy_) : fx(fx_), fy(fy_) {}
    void GetForce(int x, int y, int* outFx, int* outFy) override;

    int fx;
    int fy;
};

// A pull towards a world point that falls off with the inverse of the distance.
class GT_WELL : public Gravity {
public:
    GT_WELL(int x_, int y_, int strength_) : x(x_), y(y_), strength(strength_) {}
    // Computed wide, so far points and strong wells do not overflow; the result is clamped.
    void GetForce(int px, int py, int* outFx, int* outFy) override;

    int x;
    int y;
    int strength;
};

// What gravity and wind keep between steps; one for the run (GravityField::Get).
struct GravityField {
    // Owned, in the order added.
    LIST<Gravity*> sources;
    // The extra force added everywhere (the wind's gust).
    int globalFx = 0;
    int globalFy = 0;
    // The level's scaling factor; the play step sets it before the level's gravity is read.
    float scaling = 1.0f;
    // Wind: the level asks for it; a gust blows now; ms until the next change; since the last one.
    bool windyLevel = false;
    bool windOn = false;
    int windInterval = 0;
    KvTickCount windTimer{true};

    static GravityField& Get();
    // Deletes every source.
    void ClearSources();
    // As at the start of a run: no source, no gust, no wind, the scaling 1 (a new application).
    void Reset();
};
