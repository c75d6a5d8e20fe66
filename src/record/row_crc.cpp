// A picture's CRC-32 taken again only over the rows that changed since the last picture.
#include "record/row_crc.h"

#include <cstdlib>
#include <cstring>

#include "record/crc32.h"
#include "record/row_compare.h"

// The register without its inversions (the "raw" CRC) is linear over GF(2)
// in the register and the bytes together: the register a row leaves is the
// register it found moved on by the row's length of zero bytes (A, a linear
// map), XORed with what the row leaves from zero (its share, which depends on
// the row alone). So a row the same as last time, its share kept, moves the
// register on by four lookups (A a byte at a time) and one XOR:
//     c = A(c) ^ share(row)
// and the rows between such rows are taken as ever, the register carried
// through them, all at once where nothing pads them (crc32Update is much
// faster over one long run than over many rows). The register starts at all
// ones and is given out inverted, exactly as crc32Update takes it.
//
// A row's share is taken only when the row is the same as last time and its
// share is not known yet: the rows that change at every frame never need one.
//
// A row is the same as last time when its bytes are (record/row_compare.h).

namespace {

enum Known : unsigned char { Nothing = 0, Bytes = 1, BytesAndShare = 2 };

// A's tables for rows of `bytes` bytes: what each bit of the register
// becomes after that many zero bytes, then every byte value as the sum of
// its bits.
void makeAdvance(uint32_t advance[4][256], size_t bytes) {
    uint32_t bit[32];
    for (int i = 0; i < 32; i++) {
        uint32_t c = 1u << i;
        for (size_t n = 0; n < 8 * bytes; n++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        bit[i] = c;
    }
    for (int k = 0; k < 4; k++) {
        for (uint32_t v = 0; v < 256; v++) {
            uint32_t c = 0;
            for (int i = 0; i < 8; i++) {
                if (v & (1u << i)) c ^= bit[8 * k + i];
            }
            advance[k][v] = c;
        }
    }
}

// The raw register carried through rows [from, to).
uint32_t carry(uint32_t c, const unsigned char *pixels, size_t pitch, size_t rowBytes, int from, int to) {
    if (from == to) return c;
    if (pitch == rowBytes) return ~crc32Update(~c, pixels + from * pitch, static_cast<size_t>(to - from) * rowBytes);
    for (int y = from; y < to; y++) c = ~crc32Update(~c, pixels + y * pitch, rowBytes);
    return c;
}

} // namespace

uint32_t rowCrc32(RowCrcs *held, const unsigned char *pixels, size_t pitch, int rows, size_t rowBytes) {
    if (rows <= 0) return 0;
    if (held->rows != rows || held->rowBytes != rowBytes) {
        releaseRowCrcs(held);
        held->kept = static_cast<unsigned char *>(malloc(static_cast<size_t>(rows) * rowBytes + 1));
        held->share = static_cast<uint32_t *>(malloc(static_cast<size_t>(rows) * sizeof(uint32_t)));
        held->known = static_cast<unsigned char *>(calloc(static_cast<size_t>(rows), 1));
        if (held->kept == nullptr || held->share == nullptr || held->known == nullptr) {
            // Without the memory to keep rows, every row is taken afresh:
            // the same CRC, only slower.
            releaseRowCrcs(held);
            return ~carry(0xFFFFFFFFu, pixels, pitch, rowBytes, 0, rows);
        }
        held->rows = rows;
        held->rowBytes = rowBytes;
        makeAdvance(held->advance, rowBytes);
    }
    const uint32_t(*a)[256] = held->advance;
    uint32_t c = 0xFFFFFFFFu;
    int changedFrom = 0; // the rows since the last unchanged one, not taken yet
    for (int y = 0; y < rows; y++) {
        const unsigned char *row = pixels + y * pitch;
        unsigned char *kept = held->kept + y * rowBytes;
        if (held->known[y] == Nothing) {
            memcpy(kept, row, rowBytes);
            held->known[y] = Bytes;
            continue;
        }
        if (!sameRowOrKeep(kept, row, rowBytes)) {
            held->known[y] = Bytes;
            continue;
        }
        c = carry(c, pixels, pitch, rowBytes, changedFrom, y);
        changedFrom = y + 1;
        if (held->known[y] == Bytes) {
            held->share[y] = ~crc32Update(0xFFFFFFFFu, row, rowBytes);
            held->known[y] = BytesAndShare;
        }
        c = a[0][c & 0xFF] ^ a[1][(c >> 8) & 0xFF] ^ a[2][(c >> 16) & 0xFF] ^ a[3][c >> 24] ^ held->share[y];
    }
    return ~carry(c, pixels, pitch, rowBytes, changedFrom, rows);
}

void releaseRowCrcs(RowCrcs *held) {
    free(held->kept);
    free(held->share);
    free(held->known);
    *held = RowCrcs{};
}
