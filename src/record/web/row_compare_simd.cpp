// Whether a row of pixels is the same as last time, for the node runner: 128 bits at a time.
#include "record/row_compare.h"

#include <wasm_simd128.h>

#include <cstring>

// Compiled with WebAssembly's SIMD and bulk memory for the node runner alone
// (only it takes frame CRCs) and linked as an object, so it takes the place
// of src/record/row_compare.cpp's. The
// frame's CRC compares every row of the screen with the last frame's: in
// 16-byte pieces, 64 bytes a turn, that costs about a third of what 8-byte
// pieces do under node.
bool sameRowOrKeep(unsigned char *kept, const unsigned char *row, size_t size) {
    size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        v128_t d = wasm_v128_xor(wasm_v128_load(kept + i), wasm_v128_load(row + i));
        d = wasm_v128_or(d, wasm_v128_xor(wasm_v128_load(kept + i + 16), wasm_v128_load(row + i + 16)));
        d = wasm_v128_or(d, wasm_v128_xor(wasm_v128_load(kept + i + 32), wasm_v128_load(row + i + 32)));
        d = wasm_v128_or(d, wasm_v128_xor(wasm_v128_load(kept + i + 48), wasm_v128_load(row + i + 48)));
        if (wasm_v128_any_true(d)) break;
    }
    if (i + 64 > size && memcmp(kept + i, row + i, size - i) == 0) return true;
    memcpy(kept + i, row + i, size - i);
    return false;
}
