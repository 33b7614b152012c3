#pragma once
// A level's "Scaling": the factor its Gravity and Thrust are multiplied by. Header only, like
// game_rules.h: the level checker judges a level by the forces the game plays it with.

#include <climits>
#include <cmath>
#include <cstdio>

// The factor as "%f" reads the level's text; text that is not a number, or is not finite, leaves
// 1.0, and `result` says why.
struct ScalingRead {
    enum Result { kNumber, kNotANumber, kNotFinite };
    float factor = 1.0f;
    Result result = kNumber;
};

inline ScalingRead ReadLevelScaling(const char* text) {
    float scaling = 1.0f;
    if (std::sscanf(text, "%f", &scaling) != 1) return {1.0f, ScalingRead::kNotANumber};
    if (!std::isfinite(scaling)) return {1.0f, ScalingRead::kNotFinite};
    return {scaling, ScalingRead::kNumber};
}

// value x scaling, truncated toward zero and clamped to int; a result that is not finite is 0.
inline int ScaleByLevel(int value, float scaling) {
    const double scaled = static_cast<double>(value) * static_cast<double>(scaling);
    if (!std::isfinite(scaled)) return 0;
    const double truncated = std::trunc(scaled);
    if (truncated >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (truncated <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(truncated);
}
