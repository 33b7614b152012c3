// The seed of the game's random numbers for the test cases: the one the caller gave in
// HOVERFARE_SEED when the binary started, else 1 (the entry point then sets HOVERFARE_SEED=1 for
// what the binary starts, so the variable alone no longer tells whether the caller chose it).
#pragma once

#include <cstdint>
#include <optional>

namespace testsupport {

// Read once, from the environment as the binary found it (the entry point calls this first).
std::optional<uint64_t> CallerSeed();
// The caller's seed, else 1.
uint64_t TestSeed();

} // namespace testsupport
