// Sounds of level objects, louder near the cab and panned to the side they come from.
#include "app/hoverfare.h"

#include "tessel/kv_math.h"

#include <cmath>
#include <cstdint>

PositionalMix PositionalSoundMix(const KvPoint& listener, const KvPoint& source, int range) {
    const int64_t dx = static_cast<int64_t>(listener.x) - source.x;
    const int64_t dy = static_cast<int64_t>(listener.y) - source.y;
    // Squares in 64 bits: wide and wrapping worlds put sources beyond 46340 px.
    const uint64_t ax = static_cast<uint64_t>(dx < 0 ? -dx : dx);
    const uint64_t ay = static_cast<uint64_t>(dy < 0 ? -dy : dy);
    const double squares = static_cast<double>(ax * ax) + static_cast<double>(ay * ay);
    const float d = std::sqrt(static_cast<float>(squares));

    PositionalMix mix{0, 0};
    if (dx != 0) {
        // Full pan beside the cab, about 5 % at 45 degrees, nearly centred above or below.
        const float side = dx > 0 ? -1.0f : 1.0f;
        const float pan = side * 10000.0f * std::exp(-10.0f * std::fabs(1.0f - static_cast<float>(ax) / d));
        int p = KvRound(pan);
        if (p < -10000) p = -10000;
        if (p > 10000) p = 10000;
        mix.pan = p;
    }
    const double volume = -3333.0 * static_cast<double>(d) / range;
    mix.volume = volume < -10000.0 ? -10000 : static_cast<int>(volume);
    return mix;
}

void Hoverfare::PlayPositional(KvWave* wave, const KvPoint source, int range) {
    if (!wave) return;
    if (!m_useStereoEffects) {
        wave->Play();
        return;
    }
    if (range <= 0) return;
    const KvPoint cab(m_taxi.WorldXCenter(), m_taxi.WorldYCenter());
    const PositionalMix mix = PositionalSoundMix(cab, source, range);
    wave->Play(mix.volume, mix.pan, 0);
}
