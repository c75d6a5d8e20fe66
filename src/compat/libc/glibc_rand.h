// The C library's rand() as glibc computes it, for builds whose C library computes another.
#pragma once

#include <cstdint>

// glibc's default generator (TYPE_3): each value is the sum of the ones 31
// and 3 places back, over a ring of 34 words seeded through the Park-Miller
// "minimal standard" sequence, with the first 310 sums thrown away; rand()
// gives a sum's top 31 bits. The game's agents, spawns and verdict screen are
// drawn from it, so every build must draw the same numbers.
struct GlibcRand {
    uint32_t ring[34];
    int next; // the slot the next sum goes into
};

inline uint32_t glibcStep(GlibcRand *g) {
    uint32_t sum = g->ring[(g->next + 34 - 31) % 34] + g->ring[(g->next + 34 - 3) % 34];
    g->ring[g->next] = sum;
    g->next = (g->next + 1) % 34;
    return sum;
}

inline void glibcSrand(GlibcRand *g, unsigned seed) {
    int32_t r = seed == 0 ? 1 : static_cast<int32_t>(seed);
    g->ring[0] = static_cast<uint32_t>(r);
    for (int i = 1; i < 31; i++) {
        // 16807 * r mod (2^31 - 1) without overflow (Schrage's method), in
        // signed 32-bit words as glibc does it, negative seeds included.
        int32_t hi = r / 127773;
        int32_t lo = r % 127773;
        r = 16807 * lo - 2836 * hi;
        if (r < 0) r += 2147483647;
        g->ring[i] = static_cast<uint32_t>(r);
    }
    for (int i = 31; i < 34; i++) g->ring[i] = g->ring[i - 31];
    g->next = 0;
    for (int i = 0; i < 310; i++) glibcStep(g);
}

inline int glibcRand(GlibcRand *g) { return static_cast<int>(glibcStep(g) >> 1); }
