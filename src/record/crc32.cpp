// CRC-32 as zlib computes it, fast enough for the headless runner to take one of every frame.
#include "record/crc32.h"

#include <cstring>

// The register runs without its inversions inside (the "raw" CRC): a byte b
// updates it as c = T[(c ^ b) & 0xFF] ^ (c >> 8), and every step is linear
// over GF(2) in the register and the bytes together. Two things follow.
//
// Braiding (as zlib's crc32.c does): the bytes are taken as blocks of
// `lanes` little-endian 32-bit words, and lane j owns word j of every block.
// Each lane keeps a register of its own, which is what its words alone
// (every other byte taken as zero) would leave in the real register at the
// start of its next word, a block on. By linearity the real register
// at any point is the sum (XOR) of what every byte alone leaves there, so
// the lanes' registers, folded back in one word after another over the last
// block, give exactly the register of the bytes taken one by one. The lanes
// do not wait for each other, so a processor (or V8's code for WebAssembly)
// works on all of them at once.
//
// A lane's step is linear in its 32-bit word too (its register folded in),
// so it is the XOR of what the word's pieces do alone: pieces of 11, 11 and
// 10 bits, looked up in three tables of 2048 entries. Three lookups for four
// bytes instead of four: in WebAssembly a lookup is most of the cost.
//
// Lanes: more of them keep a wide processor busier, until the registers run
// out; V8's code for WebAssembly runs out sooner (measured on x86-64: four
// lanes fastest under node, six natively; docs/PERFORMANCE.md).

namespace {

#ifdef __EMSCRIPTEN__
constexpr int platformLanes = 4;
#else
constexpr int platformLanes = 6;
#endif

// Slicing by four: byte[k][b] is the raw register after byte b and k zero
// bytes, from zero.
struct ByteTables {
    uint32_t byte[4][256];
};

ByteTables makeByteTables() {
    ByteTables t;
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t.byte[0][n] = c;
    }
    for (int k = 1; k < 4; k++) {
        for (uint32_t n = 0; n < 256; n++) t.byte[k][n] = t.byte[0][t.byte[k - 1][n] & 0xFF] ^ (t.byte[k - 1][n] >> 8);
    }
    return t;
}

const ByteTables &byteTables() {
    static const ByteTables made = makeByteTables();
    return made;
}

// piece[k][v]: a lane's step for the word v << (11 * k), its register zero:
// the register it leaves a block (4 * lanes bytes) on.
template <int lanes>
struct PieceTables {
    uint32_t piece[3][2048];
};

template <int lanes>
PieceTables<lanes> makePieceTables() {
    const ByteTables &t = byteTables();
    // What each bit of a lane's word does alone, then every piece as the sum
    // of its bits.
    uint32_t bit[32];
    for (int i = 0; i < 32; i++) {
        uint32_t c = 0;
        for (int k = 0; k < 4; k++) {
            uint32_t b = (i >> 3) == k ? 1u << (i & 7) : 0;
            c = t.byte[0][(c ^ b) & 0xFF] ^ (c >> 8);
        }
        for (int k = 4; k < 4 * lanes; k++) c = t.byte[0][c & 0xFF] ^ (c >> 8);
        bit[i] = c;
    }
    PieceTables<lanes> p;
    for (int k = 0; k < 3; k++) {
        for (uint32_t v = 0; v < 2048; v++) {
            uint32_t c = 0;
            for (int i = 0; i < 11 && 11 * k + i < 32; i++) {
                if (v & (1u << i)) c ^= bit[11 * k + i];
            }
            p.piece[k][v] = c;
        }
    }
    return p;
}

template <int lanes>
const PieceTables<lanes> &pieceTables() {
    static const PieceTables<lanes> made = makePieceTables<lanes>();
    return made;
}

#ifdef __EMSCRIPTEN__
// The web build's lanes look up tables at a fixed place, made before main()
// runs. A WebAssembly load adds a constant of its own to the address without
// wrapping, which V8 folds into the machine's load; the compiler, unable to
// show that table + index does not wrap at 32 bits, gives the table's address
// as an addition of its own instead: an instruction more for every lookup,
// of about four. Written out, the load takes it (the braid about 13 % faster
// under node).
template <int lanes>
const PieceTables<lanes> webPieces = makePieceTables<lanes>();

// The entry of piece table k at byte offset `offset`.
template <int lanes, int k>
inline uint32_t lookUp(uint32_t offset) {
    uint32_t entry;
    __asm__("local.get %1\n\ti32.load %2\n\tlocal.set %0" : "=r"(entry) : "r"(offset), "i"(webPieces<lanes>.piece[k]));
    return entry;
}
#endif

// A lane's step for its word w (its register folded in): the word's three
// pieces looked up.
template <int lanes>
inline uint32_t laneStep(const PieceTables<lanes> &pieces, uint32_t w) {
#ifdef __EMSCRIPTEN__
    (void)pieces; // webPieces<lanes>, the same tables
    return lookUp<lanes, 0>((w << 2) & 0x1FFC) ^ lookUp<lanes, 1>((w >> 9) & 0x1FFC) ^
           lookUp<lanes, 2>((w >> 20) & 0xFFC);
#else
    return pieces.piece[0][w & 0x7FF] ^ pieces.piece[1][(w >> 11) & 0x7FF] ^ pieces.piece[2][w >> 22];
#endif
}

inline uint32_t loadLittle32(const unsigned char *p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t word;
    memcpy(&word, p, 4);
    return word;
#else
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
#endif
}

// Four bytes into the raw register, the word already XORed with it.
inline uint32_t sliceFour(const ByteTables &t, uint32_t x) {
    return t.byte[3][x & 0xFF] ^ t.byte[2][(x >> 8) & 0xFF] ^ t.byte[1][(x >> 16) & 0xFF] ^ t.byte[0][x >> 24];
}

template <int lanes>
uint32_t braided(uint32_t crc, const unsigned char *p, size_t size) {
    constexpr size_t stride = 4 * lanes; // the bytes of one block
    const ByteTables &t = byteTables();
    uint32_t c = ~crc;
    if (size >= 2 * stride) {
#ifdef __EMSCRIPTEN__
        const PieceTables<lanes> &pieces = webPieces<lanes>;
#else
        const PieceTables<lanes> &pieces = pieceTables<lanes>();
#endif
        const size_t blocks = size / stride;
        // Lane 0 carries the register in; the others start from nothing.
        uint32_t lane[lanes] = {c};
        for (size_t b = 1; b < blocks; b++, p += stride) {
            for (int j = 0; j < lanes; j++) {
                const uint32_t w = lane[j] ^ loadLittle32(p + 4 * j);
                lane[j] = laneStep<lanes>(pieces, w);
            }
        }
        // The last block word by word, each lane's register joining its word.
        c = 0;
        for (int j = 0; j < lanes; j++, p += 4) c = sliceFour(t, c ^ lane[j] ^ loadLittle32(p));
        size -= blocks * stride;
    }
    for (; size >= 4; size -= 4, p += 4) c = sliceFour(t, c ^ loadLittle32(p));
    for (; size > 0; size--) c = t.byte[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

// Folding, for long runs of bytes (a whole screen, 9600 words): the bytes as
// 16-byte words W_0, W_1, ... from the start, the word i places from the
// end standing for x^(128 i) times its own polynomial. The polynomial has
// a sparse multiple
//
//     x^(128*300) + x^(128*155) + x^(128*117) + x^(128*89) + 1,
//
// found by a search over x^(128 k) mod the polynomial for the smallest top
// power with five terms (tests/record/crc32_test.cpp checks it by the
// definition). Modulo it, a word at least 300 words from the end of the
// bytes counts the same as itself moved on by 145, 183, 211 and 300 words,
// all four XORed in there; so every word but the last 300 can be pushed on
// by XORs alone, and the CRC of the bytes is that of their last 300 words so
// changed (and the bytes after the last whole word), taken by the braid.
// Taken the other way round, each word is its own bytes and the pushed words
// 145, 183, 211 and 300 before it: four 16-byte reads, XORs and a write a
// word, against twelve table lookups for the braid. A screen's bytes: in
// WebAssembly's SIMD about 3.2 times as fast as the braid under node, 2.4
// times natively.
constexpr int foldReach = 300;
constexpr int foldTaps[4] = {145, 183, 211, 300};
// The words pushed on are kept in a window of this many on the stack (32 KiB),
// the last foldReach of them moved to its start when it is full.
constexpr int foldWindow = 2048;

// Sixteen bytes as one value (two 64-bit halves where the processor has no
// wider registers); only XORed, so the order of its bytes does not matter.
typedef uint64_t FoldWord __attribute__((vector_size(16)));

inline FoldWord loadFoldWord(const unsigned char *p) {
    FoldWord w;
    memcpy(&w, p, sizeof w);
    return w;
}

uint32_t folded(uint32_t crc, const unsigned char *p, size_t size) {
    const size_t words = size / 16;
    FoldWord pushed[foldWindow];
    // Words before the first are nothing.
    memset(pushed, 0, sizeof(FoldWord) * foldReach);
    FoldWord *at = pushed + foldReach; // the place of the word being pushed

    // The register carried in is the same as its four bytes XORed into the
    // first four of the bytes, with nothing carried.
    unsigned char first[16];
    memcpy(first, p, sizeof first);
    const uint32_t carried = ~crc;
    for (int k = 0; k < 4; k++) first[k] = static_cast<unsigned char>(first[k] ^ (carried >> (8 * k)));

    // The window moved on: the last foldReach words pushed to its start.
    auto moveOn = [&] {
        memmove(pushed, at - foldReach, sizeof(FoldWord) * foldReach);
        at = pushed + foldReach;
    };
    const size_t pushedWords = words - foldReach; // more than foldReach: see crc32Update
    *at++ = loadFoldWord(first);
    const unsigned char *in = p + 16;
    for (size_t i = 1; i < pushedWords; i++, in += 16, at++) {
        if (at == pushed + foldWindow) moveOn();
        at[0] = loadFoldWord(in) ^ at[-foldTaps[0]] ^ at[-foldTaps[1]] ^ at[-foldTaps[2]] ^ at[-foldTaps[3]];
    }
    if (at + foldReach > pushed + foldWindow) moveOn();
    // The last foldReach words, each with the pushed words that reach it
    // (those before the first of them).
    for (int t = 0; t < foldReach; t++, in += 16) {
        FoldWord w = loadFoldWord(in);
        for (int tap : foldTaps) {
            if (t < tap) w ^= at[t - tap];
        }
        at[t] = w;
    }
    const unsigned char *lastWords = reinterpret_cast<const unsigned char *>(at);
    const uint32_t last = braided<platformLanes>(0xFFFFFFFFu, lastWords, 16 * foldReach);
    return braided<platformLanes>(last, p + 16 * words, size - 16 * words);
}

} // namespace

uint32_t crc32Update(uint32_t crc, const unsigned char *data, size_t size) {
    // Past twice its reach the fold is the faster by far (measured under
    // node and natively); shorter runs are the braid's.
    if (size / 16 > 2 * foldReach) return folded(crc, data, size);
    return braided<platformLanes>(crc, data, size);
}

uint32_t crc32UpdateLanes(int lanes, uint32_t crc, const unsigned char *data, size_t size) {
    return lanes == 4 ? braided<4>(crc, data, size) : braided<6>(crc, data, size);
}
