/*
 * A process-wide xoshiro256** generator feeds RandomRange and RandomProb. It is seeded lazily on
 * the first draw, from HOVERFARE_SEED or from the clocks. Tests can reseed it or replace its draws
 * with a scripted source.
 */
#include "tessel/kv_random.h"

#include "win32/tick_clock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Generator {
    uint64_t s[4] = {};
    bool seeded = false;
    std::function<uint64_t()> script;

    void Seed(uint64_t seed) {
        // Fills the four state words with successive SplitMix64 outputs of the seed.
        for (uint64_t& word : s) word = SplitMix(seed);
        seeded = true;
    }
    void SeedOnce() {
        if (seeded) return;
        const char* env = std::getenv("HOVERFARE_SEED");
        if (env && *env) {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(env, &end, 10);
            // The value is used as the seed only when strtoull consumes the whole text; otherwise
            // the clocks seed the generator.
            if (end && *end == '\0') {
                Seed(v);
                return;
            }
        }
        Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    }
    uint64_t Next() {
        // A scripted source replaces the generator entirely and leaves its state untouched.
        if (script) return script();
        SeedOnce();
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& Gen() {
    static Generator* g = new Generator;
    return *g;
}

} // namespace

int RandomRange(int lo, int hi) {
    if (lo > hi) {
        const int t = lo;
        lo = hi;
        hi = t;
    }
    // Computed in 64 bits so that the full int range, 2^32 values, fits.
    const uint64_t range = uint64_t(int64_t(hi) - int64_t(lo)) + 1; // at most 2^32
    // Multiply-high with rejection: uniform without modulo bias.
    const unsigned __int128 threshold = (unsigned __int128)(-range % range);
    for (;;) {
        const uint64_t x = Gen().Next();
        const unsigned __int128 m = (unsigned __int128)x * range;
        // Scripted draws are never rejected. The high half is floor(x * range / 2^64), so a draw
        // of 0 gives lo and UINT64_MAX gives lo + range - 1, which is hi.
        if ((uint64_t)m >= threshold || Gen().script) {
            return static_cast<int>(int64_t(lo) + int64_t(m >> 64));
        }
    }
}

double RandomProb() {
    // The top 53 bits are scaled by 2^-53, so UINT64_MAX gives a value just below 1.0.
    return double(Gen().Next() >> 11) * (1.0 / 9007199254740992.0);
}

void KvRandomSeed(uint64_t seed) {
    Gen().Seed(seed);
}

void KvSetRandomSource(std::function<uint64_t()> source) {
    Gen().script = std::move(source);
}
