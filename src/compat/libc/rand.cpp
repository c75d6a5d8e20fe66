// rand() and srand() for builds on another C library (the web's musl): glibc's numbers, so a
// game draws what it draws on the desktop and the handheld.
#include <cstdlib>

#include "glibc_rand.h"

namespace {
GlibcRand generator;
bool seeded = false;
} // namespace

extern "C" void srand(unsigned seed) {
    glibcSrand(&generator, seed);
    seeded = true;
}

extern "C" int rand(void) {
    if (!seeded) srand(1); // as if seeded with 1, like every C library
    return glibcRand(&generator);
}
