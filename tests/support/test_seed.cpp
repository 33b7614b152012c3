/*
 * Reads the caller's seed once, with 1 as the fallback.
 */
#include "test_seed.h"

#include <cstdlib>

namespace testsupport {

std::optional<uint64_t> CallerSeed() {
    // A static initialised on the first call, so a later setenv of HOVERFARE_SEED does not change
    // it.
    static const std::optional<uint64_t> seed = []() -> std::optional<uint64_t> {
        const char* text = std::getenv("HOVERFARE_SEED");
        if (!text || !*text) return std::nullopt;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(text, &end, 10);
        // Trailing text invalidates the whole value: "42" gives 42 and "42x" gives none.
        if (!end || *end != '\0') return std::nullopt;
        return uint64_t(value);
    }();
    return seed;
}

uint64_t TestSeed() {
    return CallerSeed().value_or(1);
}

} // namespace testsupport
