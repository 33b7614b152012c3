// Seeded random numbers: every generated file draws from its own stream, seeded
// from its name, so adding a file never changes the bytes of another.
#pragma once

#include <cstdint>
#include <string>

namespace datagen {

inline uint64_t HashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed ^ 0x9e3779b97f4a7c15ull) {}
    explicit Rng(const std::string& name) : Rng(HashName(name)) {}

    uint64_t Next() {
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ull); // splitmix64
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Signed() { return Unit() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Integer in [lo, hi], both inclusive.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

private:
    uint64_t m_state;
};

} // namespace datagen
