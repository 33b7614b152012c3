// The process-wide random generator (xoshiro256**), seeded from HOVERFARE_SEED or the clock.
#pragma once

#include <cstdint>
#include <functional>

// Uniform over lo..hi, both included; lo > hi are swapped; no modulo bias.
int RandomRange(int lo, int hi);
// Uniform in [0, 1).
double RandomProb();

// Tests: reseed, or script the raw 64-bit draws (an empty function restores the
// generator). A raw draw of 0 gives the low bound and 0.0; UINT64_MAX the high bound.
void KvRandomSeed(uint64_t seed);
void KvSetRandomSource(std::function<uint64_t()> source);
