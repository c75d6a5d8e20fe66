// The zoomed, dithered city picture over its grid backdrop.
#include "view/city_view.h"

#include <cstdint>
#include <cstring>

#include "floor/game_state.h"
#include "floor/rules.h"
#include "floor/saturate.h"

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

// Positions are 20.12 fixed point: 4096 is one city pixel. The picture is
// taken as 800x600 whatever the surface says; rows 0 and 599 never show,
// since the dither offsets reach up to three quarters of a pixel down.
//
// Every sample of a pixel depends only on the parity of its screen row and
// column, so the work splits cleanly:
//  - which columns of a row show the picture depends only on the left edge
//    and the step, so the split is worked out once per frame, not per row;
//  - the source column of every screen column depends only on the column
//    and the row parity, so the two column tables are built once per frame;
//  - per row only the two source rows (even and odd columns) change, and a
//    row whose source rows match those of the row two above (same parity)
//    is a copy of it, which at close zoom is most rows.
// The pixels are exactly those of sampling each pixel on its own.

namespace {

const int screenWidth = ScreenWidth;
const int screenHeight = ScreenHeight;
const int32_t firstRow = 4096;       // 1.0: row 0 is never sampled
const int32_t lastRow = 2449408;     // 598.0
const int64_t pictureWidth = 3276800; // 800.0
const Uint16 backdropFill = 0x01E0;
const Uint16 backdropGrid = 0x0300;

// Arithmetic shift of a 20.12 value to whole city pixels, then the cell
// column within the 32-pixel grid; negative positions fall in the cell
// below them.
inline bool onGridLine(uint32_t position) { return ((static_cast<int32_t>(position) >> 12) & 31) == 0; }

// What a screen row shows; two rows with equal content are pixel-for-pixel
// the same when they also have the same parity.
struct RowContent {
    bool picture;          // the picture run is drawn on this row
    bool gridRow;          // the row's own position lies on a grid line
    const Uint16 *evenRow; // source row of the even columns
    const Uint16 *oddRow;  // source row of the odd columns

    bool operator==(const RowContent &other) const {
        return picture == other.picture && gridRow == other.gridRow &&
               (!picture || (evenRow == other.evenRow && oddRow == other.oddRow));
    }
};

// The screen columns [start, end) of every row that show the picture.
struct ColumnSplit {
    int start;
    int end;
};

// Worked out from the left edge and the step alone, 20.12. Widened to 64
// bits so that views far outside the picture cannot overflow; inside the
// game's range the values are the same.
// Kept as the game has always drawn it: the right-edge rule counts from the
// second-last screen column (screenWidth - 2), so near the picture's right
// edge picture columns can sample column 800, one past the row, which is
// the next row's first pixel: at zoom 0.25 the last column of odd rows, at
// 0.05 many columns of even and odd rows, and row 599's first pixel can
// show there. Rows stop at 598, so the read stays inside the picture.
inline ColumnSplit splitColumns(int32_t leftEdge, int32_t step, int32_t rowWidth) {
    int64_t pictureStart = 0;
    int64_t pictureEnd = screenWidth;
    if (leftEdge < 4096) {
        int64_t firstPictureColumn = 1 - leftEdge / step;
        if (firstPictureColumn < 0) firstPictureColumn = 0;
        if (firstPictureColumn > screenWidth) firstPictureColumn = screenWidth;
        pictureStart = firstPictureColumn;
    } else if (static_cast<int64_t>(rowWidth) + leftEdge > pictureWidth) {
        int64_t columnsPast = (static_cast<int64_t>(rowWidth) + leftEdge - pictureWidth) / step;
        int64_t count = (screenWidth - 2) - columnsPast;
        pictureEnd = count > 0 ? count : 0;
    }
    if (pictureEnd < pictureStart) pictureEnd = pictureStart;
    return {static_cast<int>(pictureStart), static_cast<int>(pictureEnd)};
}

// The tables of one frame: the backdrop of a row off the grid's horizontal
// lines, and the source column of every picture column for even rows [0]
// and odd rows [1]. Even and odd screen columns take their own offset of
// the row's pair.
struct ColumnTables {
    Uint16 backdropLine[screenWidth];
    int32_t columns[2][screenWidth];
    // The same as byte offsets into a row: WebAssembly has no scaled
    // addressing, so a pixel's address costs a shift less this way.
    int32_t offsets[2][screenWidth];
    // Whether the picture columns of a row parity follow the step's own
    // period: with a step of 4096 / k city pixels (k = 1, 2, 4: 100x, 200x,
    // 400x) the source column advances by exactly two every 2k screen
    // columns, so column c reads source column 2 * (c / period) +
    // base[c % period] of the even or odd row by its own parity, and the
    // row needs no table. 0: the row goes through the table.
    int period[2];
    int32_t base[2][8];
};

// The backdrop shows vertical grid lines where the undithered column
// position is on one. The position keeps advancing across picture columns
// too; it wraps like the 32-bit value it is.
inline void buildColumnTables(ColumnTables &tables, int32_t leftEdge, int32_t step, ColumnSplit split, const int32_t *dither) {
    uint32_t position = static_cast<uint32_t>(leftEdge);
    for (int c = 0; c < screenWidth; c++) {
        tables.backdropLine[c] = onGridLine(position) ? backdropGrid : backdropFill;
        if (c >= split.start && c < split.end) {
            int k = 2 * (c & 1);
            tables.columns[0][c] = static_cast<int32_t>(position + static_cast<uint32_t>(dither[2 * k + 1])) >> 12;
            tables.columns[1][c] = static_cast<int32_t>(position + static_cast<uint32_t>(dither[2 * (k + 1) + 1])) >> 12;
            tables.offsets[0][c] = tables.columns[0][c] * static_cast<int32_t>(sizeof(Uint16));
            tables.offsets[1][c] = tables.columns[1][c] * static_cast<int32_t>(sizeof(Uint16));
        }
        position += static_cast<uint32_t>(step);
    }
    // Checked against the tables themselves rather than worked out from the
    // step, so a wrap or a rounding the formula missed keeps the tables.
    // The period is a power of two, so c / period is a shift (no division
    // instruction on the handheld).
    const int shift = step == 4096 ? 1 : (step == 2048 ? 2 : (step == 1024 ? 3 : 0));
    const int period = 1 << shift;
    for (int p = 0; p < 2; p++) {
        tables.period[p] = 0;
        if (shift == 0 || split.end - split.start < period) continue;
        for (int c = split.start; c < split.start + period; c++)
            tables.base[p][c & (period - 1)] = tables.columns[p][c] - 2 * (c >> shift);
        bool regular = true;
        for (int c = split.start; c < split.end && regular; c++)
            regular = static_cast<int64_t>(tables.columns[p][c]) ==
                      2 * static_cast<int64_t>(c >> shift) + tables.base[p][c & (period - 1)];
        if (regular) tables.period[p] = period;
    }
}

// A row at a step of half a city pixel from column c (a multiple of four)
// in WebAssembly's SIMD, sixteen columns at a time while column c + 19 is
// drawn too: columns c + 4k + r take pixel 2k of `from[r]` moved on by c / 2,
// so eight pixels read from each of the four rows give four columns each
// (its even lanes). An odd lane's pixel lies between two that the row uses
// (the last before pixel 8, which columns c + 16..c + 19 take), so no read
// leaves the picture. Returns the first column not drawn; elsewhere the
// plain loop draws them all.
inline int copyHalfStepRun(Uint16 *out, const Uint16 *const *from, int c, int end) {
#ifdef __wasm_simd128__
    for (; c + 20 <= end; c += 16) {
        const int s = c / 2;
        const v128_t first = wasm_i16x8_shuffle(wasm_v128_load(from[0] + s), wasm_v128_load(from[1] + s),
                                                0, 8, 2, 10, 4, 12, 6, 14);
        const v128_t second = wasm_i16x8_shuffle(wasm_v128_load(from[2] + s), wasm_v128_load(from[3] + s),
                                                 0, 8, 2, 10, 4, 12, 6, 14);
        wasm_v128_store(out + c, wasm_i16x8_shuffle(first, second, 0, 1, 8, 9, 2, 3, 10, 11));
        wasm_v128_store(out + c + 8, wasm_i16x8_shuffle(first, second, 4, 5, 12, 13, 6, 7, 14, 15));
    }
#else
    (void)out, (void)from, (void)end;
#endif
    return c;
}

// The picture columns [start, end) of a row whose parity follows the step's
// period: column c is source column 2 * (c / Period) + base[c % Period] of
// the even row (even c) or the odd row (odd c), as the tables say.
template <int Period>
inline void drawPeriodicRow(Uint16 *out, int start, int end, const Uint16 *evenRow, const Uint16 *oddRow,
                            const int32_t *base) {
    const Uint16 *from[Period];
    for (int r = 0; r < Period; r++) from[r] = ((r & 1) ? oddRow : evenRow) + base[r];
    int c = start;
    for (; c < end && c % Period != 0; c++) out[c] = from[c % Period][2 * (c / Period)];
    if constexpr (Period == 4) c = copyHalfStepRun(out, from, c, end);
    for (; c + Period <= end; c += Period) {
        const int s = 2 * (c / Period);
        for (int r = 0; r < Period; r++) out[c + r] = from[r][s];
    }
    for (; c < end; c++) out[c] = from[c % Period][2 * (c / Period)];
}

// The pixel at an even byte offset into a row of pixels: a plain 16-bit
// read (a copy of two bytes would be a call or two byte reads on the
// handheld, which knows no unaligned reads).
inline Uint16 pixelAt(const unsigned char *row, int32_t offset) {
    return *reinterpret_cast<const Uint16 *>(row + offset);
}

// A row at a step of one city pixel from column c (even, past the row's
// first pair) in WebAssembly's SIMD, eight columns at a time while column
// c + 8 is drawn too: columns c..c+7 are the even lanes of eight pixels of
// `even` (the row moved by the even columns' base) and the odd lanes of
// eight of `odd`. The pixels read and not used lie between pixels the row
// does use (column c - 1's and c + 8's among them), so no read leaves the
// picture. Returns the first column not drawn; elsewhere the plain loop
// draws them all.
inline int copyUnitRun(Uint16 *out, const Uint16 *even, const Uint16 *odd, int c, int end) {
#ifdef __wasm_simd128__
    const v128_t evenLanes = wasm_i32x4_splat(0x0000FFFF);
    for (; c + 8 < end; c += 8)
        wasm_v128_store(out + c, wasm_v128_bitselect(wasm_v128_load(even + c), wasm_v128_load(odd + c), evenLanes));
#else
    (void)out, (void)even, (void)odd, (void)end;
#endif
    return c;
}

} // namespace

void renderCityView(SDL_Surface *source, float left, float top, float step) {
    if (SDL_LockSurface(source) < 0) return;
    SDL_Surface *screen = game.screen;
    if (SDL_LockSurface(screen) < 0) {
        SDL_UnlockSurface(source);
        return;
    }

    // Set-up values from the floats, each truncated once: the row width is
    // not 320 times the truncated step.
    const int32_t rowWidth = truncSat(step * (screenWidth * 4096.0f));
    const int32_t stepFixed = truncSat(step * 4096.0f);
    const int32_t topFixed = truncSat(top * 4096.0f);
    const int32_t leftFixed = truncSat(left * 4096.0f);

    // A step below 1/4096 of a city pixel (or a negative one) cannot walk the
    // picture; the camera never asks for one, and nothing is drawn for it.
    if (stepFixed > 0) {
        const int32_t *dither = game.ditherOffsets;
        const Uint16 *sourcePixels = static_cast<const Uint16 *>(source->pixels);
        const int sourceRowLength = source->pitch / 2;
        const int screenRowLength = screen->pitch / 2;

        const ColumnSplit split = splitColumns(leftFixed, stepFixed, rowWidth);
        const int start = split.start;
        const int end = split.end;
        ColumnTables tables;
        buildColumnTables(tables, leftFixed, stepFixed, split, dither);

        Uint16 *out = static_cast<Uint16 *>(screen->pixels);
        RowContent previous[2] = {};
        bool havePrevious[2] = {false, false};
        uint32_t rowPosition = static_cast<uint32_t>(topFixed);
        for (int i = 0; i < screenHeight; i++, out += screenRowLength, rowPosition += static_cast<uint32_t>(stepFixed)) {
            const int parity = i & 1;
            const int32_t position = static_cast<int32_t>(rowPosition);
            RowContent row;
            row.picture = position >= firstRow && position <= lastRow && end > start;
            row.gridRow = onGridLine(rowPosition);
            row.evenRow = nullptr;
            row.oddRow = nullptr;
            if (row.picture) {
                // Pair k = parity + 2 * column parity gives (row offset, column offset).
                int32_t evenSource = (position + dither[2 * parity]) >> 12;
                int32_t oddSource = (position + dither[2 * (parity + 2)]) >> 12;
                row.evenRow = sourcePixels + evenSource * sourceRowLength;
                row.oddRow = sourcePixels + oddSource * sourceRowLength;
            }

            if (havePrevious[parity] && previous[parity] == row) {
                memcpy(out, out - 2 * screenRowLength, screenWidth * sizeof(Uint16));
                continue;
            }
            previous[parity] = row;
            havePrevious[parity] = true;

            // Backdrop runs: a row on a horizontal grid line is grid colour
            // all along, any other row shows the vertical lines.
            int backdropLeft = row.picture ? start : screenWidth;
            int backdropRight = row.picture ? end : screenWidth;
            if (row.gridRow) {
                for (int c = 0; c < backdropLeft; c++) out[c] = backdropGrid;
                for (int c = backdropRight; c < screenWidth; c++) out[c] = backdropGrid;
            } else {
                memcpy(out, tables.backdropLine, static_cast<size_t>(backdropLeft) * sizeof(Uint16));
                memcpy(out + backdropRight, tables.backdropLine + backdropRight,
                       static_cast<size_t>(screenWidth - backdropRight) * sizeof(Uint16));
            }
            if (!row.picture) continue;

            const Uint16 *evenRow = row.evenRow;
            const Uint16 *oddRow = row.oddRow;
            const int32_t *base = tables.base[parity];
            if (tables.period[parity] == 2) {
                // One source column per screen column: c plus a base of its
                // parity, a loop compilers turn into vector code.
                const int32_t evenBase = base[0];
                const int32_t oddBase = base[1] - 1;
                int c = start;
                if (c & 1) {
                    out[c] = oddRow[c + oddBase];
                    c++;
                }
                if (c + 1 < end) {
                    out[c] = evenRow[c + evenBase];
                    out[c + 1] = oddRow[c + 1 + oddBase];
                    c += 2;
                }
                c = copyUnitRun(out, evenRow + evenBase, oddRow + oddBase, c, end);
                for (; c + 1 < end; c += 2) {
                    out[c] = evenRow[c + evenBase];
                    out[c + 1] = oddRow[c + 1 + oddBase];
                }
                if (c < end) out[c] = evenRow[c + evenBase];
                continue;
            }
            if (tables.period[parity] == 4) {
                drawPeriodicRow<4>(out, start, end, evenRow, oddRow, base);
                continue;
            }
            if (tables.period[parity] == 8) {
                drawPeriodicRow<8>(out, start, end, evenRow, oddRow, base);
                continue;
            }
            const int32_t *column = tables.columns[parity];
            int c = start;
            if (c & 1) {
                out[c] = oddRow[column[c]];
                c++;
            }
            // Pointers stepped along, not indexes: the web build's compiler
            // does not turn one into the other by itself.
            const unsigned char *evenBytes = reinterpret_cast<const unsigned char *>(evenRow);
            const unsigned char *oddBytes = reinterpret_cast<const unsigned char *>(oddRow);
            const int32_t *offset = tables.offsets[parity] + c;
            Uint16 *to = out + c;
            const int pairs = (end - c) / 2;
            for (const int32_t *stop = offset + 2 * pairs; offset != stop; offset += 2, to += 2) {
                to[0] = pixelAt(evenBytes, offset[0]);
                to[1] = pixelAt(oddBytes, offset[1]);
            }
            c += 2 * pairs;
            if (c < end) out[c] = evenRow[column[c]];
        }
    }

    SDL_UnlockSurface(source);
    SDL_UnlockSurface(screen);
}
