// The generator's private random numbers: a seeded sequence and position hashes.
// Never the C library's rand(), so the data is the same on every build.
#pragma once

#include <cstdint>

// SplitMix64: small, fast, and fully determined by its seed.
struct Rng {
    uint64_t state;

    explicit Rng(uint64_t seed) : state(seed) {}

    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Uniform in [lo, hi].
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
};

// A value in [0, 1) that depends only on (x, y, salt): texture noise without state.
inline double hashUnit(int x, int y, uint32_t salt) {
    uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B1ull ^
                 static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0x85EBCA77C2B2AE63ull ^
                 static_cast<uint64_t>(salt) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// Smooth value noise with cells of `cell` pixels, in [0, 1).
inline double valueNoise(double x, double y, double cell, uint32_t salt) {
    double fx = x / cell, fy = y / cell;
    int ix = static_cast<int>(fx < 0 ? fx - 1 : fx), iy = static_cast<int>(fy < 0 ? fy - 1 : fy);
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = hashUnit(ix, iy, salt), b = hashUnit(ix + 1, iy, salt);
    double c = hashUnit(ix, iy + 1, salt), d = hashUnit(ix + 1, iy + 1, salt);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}
