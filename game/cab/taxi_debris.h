#pragma once
// TaxiDebris (Taxi::Debris): one fragment of the exploded cab. It falls, puffs hot gas now and
// then and hides two seconds after its launch.

#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class TaxiDebris : public KvSprite, public KvTickCount {
public:
    TaxiDebris();
    ~TaxiDebris() override;

    void DrawToBack() override;
};
