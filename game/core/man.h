#pragma once
// MAN: a passenger, made from a customer definition.

#include "core/mandef.h"
#include "core/piece.h"
#include "tessel/kv_tick_count.h"

class MAN : public PIECE, public KvTickCount {
public:
    explicit MAN(const MANDEF& definition);
    ~MAN() override;

    MANDEF def;
};
