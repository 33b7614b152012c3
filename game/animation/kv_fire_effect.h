#pragma once
// KvFireEffect: hot-gas puffs of misfiring jets and flying wreckage. Puffs are made on demand
// and recycled through a list of expired ones; their random numbers come from a fixed table.

#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "tessel/kv_point.h"
#include "tessel/kv_tick_count.h"

class KvFireEffect : public KvSprite, public KvTickCount {
public:
    static constexpr int TableSize = 50;

    KvFireEffect();
    ~KvFireEffect() override;

    static void SetLifetime(unsigned lifetime, int spread);
    // Launches count puffs from a screen point: reused ones first, then new ones.
    static void Emit(const KvPoint* point, const KvPoint* direction, int speed, int count);
    // Deletes every puff; the next Emit loads the picture again.
    static void DeleteAll();

    // Expires the puff, or picks its frame by age (slowing it when the frame changes), then
    // draws it.
    void DrawToBack() override;

    // The random table: filled on first use, then read in a cycle.
    static double NextRandom();
    // lo + floor(t * (hi - lo + 1)) with the next table value t.
    static int RandomInt(int lo, int hi);

    static KvTiledOverlay& Image();
    static LIST<KvFireEffect*>& Idle();
    static LIST<KvFireEffect*>& All();
    static unsigned Lifetime();
    static int Spread();

    unsigned life = 0;

private:
    int m_ageFrame = 0; // the frame its age chose last
    void Launch(const KvPoint& point, const KvPoint& direction, int speed);
};
