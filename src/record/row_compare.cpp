// Whether a row of pixels is the same as last time, keeping it if not.
#include "record/row_compare.h"

#include <cstdint>
#include <cstring>

// Alone in its file: the node runner's own (src/record/web/row_compare_simd.cpp),
// linked as an object, takes its place.

#ifdef __EMSCRIPTEN__
namespace {

inline uint64_t load64(const unsigned char *p) {
    uint64_t word;
    memcpy(&word, p, 8);
    return word;
}

} // namespace
#endif

bool sameRowOrKeep(unsigned char *kept, const unsigned char *row, size_t size) {
#ifdef __EMSCRIPTEN__
    // The C library's memcmp is a byte loop in WebAssembly: 64 bits at a time.
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        if (load64(kept + i) != load64(row + i)) break;
    }
    if (i + 8 > size && memcmp(kept + i, row + i, size - i) == 0) return true;
    for (; i + 8 <= size; i += 8) memcpy(kept + i, row + i, 8);
    memcpy(kept + i, row + i, size - i);
    return false;
#else
    if (memcmp(kept, row, size) == 0) return true;
    memcpy(kept, row, size);
    return false;
#endif
}
