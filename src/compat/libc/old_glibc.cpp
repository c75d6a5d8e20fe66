// What Debian 12's libstdc++ calls that Debian 11's C library (glibc 2.31, the handhelds' build) lacks.
#include <cstddef>
#include <cstdint>

extern "C" {

// glibc 2.32 says here whether the process has one thread, and libstdc++ then
// skips atomic reference counts. 0: never known to be single, so they stay
// atomic, which is always right (the game has a sound thread).
char __libc_single_threaded = 0;

} // extern "C"

#include <sys/random.h>

extern "C" {

// glibc 2.36's: libstdc++'s std::random_device draws from it when it can
// (nothing the game computes does). getrandom() is glibc 2.25's, like the
// getentropy() the same code falls back on.
uint32_t arc4random(void) {
    uint32_t value = 0;
    while (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    }
    return value;
}

} // extern "C"
