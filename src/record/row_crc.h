// A picture's CRC-32 taken again only over the rows that changed since the last picture.
#pragma once

#include <cstddef>
#include <cstdint>

// What the last picture left: a copy of each row and each row's own share
// of the CRC. The runner's frames keep most of their rows from one frame to
// the next (the HUD, the still parts of the view), and a row the same as
// last time costs a comparison instead of its CRC.
struct RowCrcs {
    int rows = 0;         // rows held; 0 before the first picture
    size_t rowBytes = 0;  // the bytes of one row, as held
    unsigned char *kept = nullptr; // rows * rowBytes bytes: the last picture's rows
    uint32_t *share = nullptr;     // per row: the register the row leaves from zero, no inversions
    unsigned char *known = nullptr; // per row: 0 kept holds nothing yet, 1 kept holds the row, 2 and its share too
    uint32_t advance[4][256] = {}; // the register moved on by rowBytes zero bytes, a byte of it at a time
};

// The CRC-32 (crc32Update's, from 0) of `rows` rows of `rowBytes` bytes, row y
// at pixels + y * pitch, exactly as if taken over their bytes one after
// another; the rows' bytes and shares are kept in `held` for the next call.
// A picture of another size than the last starts again from nothing.
uint32_t rowCrc32(RowCrcs *held, const unsigned char *pixels, size_t pitch, int rows, size_t rowBytes);

// Gives back what `held` holds; it is then as new.
void releaseRowCrcs(RowCrcs *held);
