#include "hud/up_indicator.h"

#include "tessel/kv_math.h"

#include <cstdint>

UpIndicator::UpIndicator() = default;

UpIndicator::~UpIndicator() = default;

int UpIndicator::Bob(const KvTickCount& timer) {
    // 64-bit, so the swing goes on smoothly past the 3.3 hours after which t x 360 leaves 32 bits.
    const uint64_t degrees = uint64_t(timer.Elapsed()) * 360 / 1000;
    return ASinB(10, int(degrees % 360));
}

void UpIndicator::SetScreenPos(int x, int y) {
    KvSprite::SetScreenPos(x, y + Bob(m_timer));
}
