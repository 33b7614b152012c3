#pragma once
// Level data is taken as int, but arithmetic on it runs in 64 bits; the result is
// brought back into the int range at its nearest end rather than wrapping round.

#include <algorithm>
#include <climits>
#include <cstdint>

inline int SaturateInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}
