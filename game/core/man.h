#pragma once
// MAN: a passenger, made from a customer definition.

#include "core/mandef.h"
#include "core/piece.h"
#include "tessel/kv_tick_count.h"

class MAN : public PIECE, public KvTickCount {
public:
    explicit MAN(const MANDEF& definition);
    ~MAN() override;

    // The level's passenger kinds, once the level file is loaded and the pads shuffled.
    static void PrepareLevel();
    // The pictures kept for the level's kinds go.
    static void ReleaseLevelGraphics();
    // Every passenger but the current one goes with the level.
    static void DeleteAllButCurrent();

    MANDEF def;
};
