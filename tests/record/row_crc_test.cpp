// The frame CRC that takes again only the changed rows (src/record/row_crc.h), against the
// definition bit by bit over every picture of a sequence, and the row comparison under it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "record/crc32.h"
#include "record/row_compare.h"
#include "record/row_crc.h"
#include "record/run_report.h"
#include "shell/game_state.h"
#include "test_support.h"

namespace {

// zlib's CRC-32 one bit at a time, from nothing, over each row's bytes in turn.
uint32_t referenceRows(const std::vector<unsigned char> &pixels, size_t pitch, int rows, size_t rowBytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (int y = 0; y < rows; y++) {
        for (size_t i = 0; i < rowBytes; i++) {
            crc ^= pixels[y * pitch + i];
            for (int k = 0; k < 8; k++) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    return ~crc;
}

uint32_t nextNoise(uint32_t *seed) {
    *seed ^= *seed << 13;
    *seed ^= *seed >> 17;
    *seed ^= *seed << 5;
    return *seed;
}

void fill(std::vector<unsigned char> *bytes, uint32_t seed) {
    for (unsigned char &b : *bytes) b = static_cast<unsigned char>(nextNoise(&seed) >> 24);
}

// What one picture of a sequence does to the last one.
enum Change { Same, OneRow, OnePixelInEveryRow, EveryOtherRow, BackToTheOneBefore, AllNew, Uniform };

struct Layout {
    const char *name;
    int rows;
    size_t rowBytes;
    size_t pitch;
};

// Layouts: the screen's rows, rows with padding after them (whose bytes are
// no part of the picture), and rows whose length no 8- or 64-byte piece of
// the comparison divides.
const Layout layouts[] = {
    {"screen", 240, 640, 640},  {"padded", 240, 640, 648}, {"odd rows", 37, 203, 203},
    {"odd padded", 19, 77, 80}, {"one row", 1, 640, 640},  {"short rows", 9, 5, 7},
};

// A sequence of pictures through every kind of change, each of whose CRC
// must be the definition's: what a row kept from an earlier picture, or
// its share, holds stale must show.
TEST(RowCrc, EveryPictureOfASequenceAsTheDefinition) {
    const std::vector<Change> changes = {Same, OneRow, Same, OnePixelInEveryRow, EveryOtherRow, BackToTheOneBefore,
                                         OneRow, Same, AllNew, Same, Uniform, Same, OneRow, BackToTheOneBefore,
                                         OnePixelInEveryRow, Same};
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        RowCrcs held;
        std::vector<unsigned char> pixels(layout.pitch * layout.rows), before;
        fill(&pixels, 1);
        uint32_t seed = 2;
        // The first picture, with nothing held.
        ASSERT_EQ(rowCrc32(&held, pixels.data(), layout.pitch, layout.rows, layout.rowBytes),
                  referenceRows(pixels, layout.pitch, layout.rows, layout.rowBytes));
        for (size_t n = 0; n < changes.size(); n++) {
            std::vector<unsigned char> last = pixels;
            auto at = [&](int y, size_t x) -> unsigned char & { return pixels[y * layout.pitch + x]; };
            switch (changes[n]) {
            case Same:
                break;
            case OneRow:
                for (size_t x = 0; x < layout.rowBytes; x++) at(static_cast<int>(n) % layout.rows, x) ^= 0x5A;
                break;
            case OnePixelInEveryRow:
                // A different place in each row, the last byte among them.
                for (int y = 0; y < layout.rows; y++) at(y, (y * 131 + n) % layout.rowBytes) ^= 1u << (y % 8);
                at(layout.rows - 1, layout.rowBytes - 1) ^= 0x80;
                break;
            case EveryOtherRow:
                for (int y = 0; y < layout.rows; y += 2) at(y, nextNoise(&seed) % layout.rowBytes) ^= 0xFF;
                break;
            case BackToTheOneBefore:
                pixels = before;
                break;
            case AllNew:
                fill(&pixels, nextNoise(&seed));
                break;
            case Uniform:
                std::fill(pixels.begin(), pixels.end(), 0xA5);
                break;
            }
            // Whatever lies in the padding.
            for (int y = 0; y < layout.rows; y++) {
                for (size_t x = layout.rowBytes; x < layout.pitch; x++)
                    at(y, x) = static_cast<unsigned char>(nextNoise(&seed));
            }
            before = last;
            ASSERT_EQ(rowCrc32(&held, pixels.data(), layout.pitch, layout.rows, layout.rowBytes),
                      referenceRows(pixels, layout.pitch, layout.rows, layout.rowBytes))
                << "picture " << n + 1;
        }
        releaseRowCrcs(&held);
    }
}

// Each row unchanged for a few pictures (its share known), then one bit of
// it changed, one bit at every place of the row in turn, then back.
TEST(RowCrc, EveryBitOfARowKeptAsTheDefinition) {
    const int rows = 5;
    const size_t rowBytes = 72;
    std::vector<unsigned char> pixels(rows * rowBytes);
    fill(&pixels, 3);
    RowCrcs held;
    for (int y = 0; y < rows; y++) {
        for (size_t bit = 0; bit < 8 * rowBytes; bit++) {
            for (int turn = 0; turn < 3; turn++) {
                if (turn == 1) pixels[y * rowBytes + bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
                if (turn == 2) pixels[y * rowBytes + bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
                ASSERT_EQ(rowCrc32(&held, pixels.data(), rowBytes, rows, rowBytes),
                          referenceRows(pixels, rowBytes, rows, rowBytes))
                    << "row " << y << " bit " << bit << " turn " << turn;
            }
        }
    }
    releaseRowCrcs(&held);
}

// Pictures of another size than the last start again, and none is empty's CRC but 0.
TEST(RowCrc, AnotherSizeStartsAgain) {
    std::vector<unsigned char> pixels(640 * 240);
    fill(&pixels, 4);
    RowCrcs held;
    const Layout sizes[] = {{"", 240, 640, 640}, {"", 120, 640, 640}, {"", 120, 320, 640},
                            {"", 240, 320, 640}, {"", 0, 640, 640},   {"", 240, 640, 640}};
    for (const Layout &size : sizes) {
        EXPECT_EQ(rowCrc32(&held, pixels.data(), size.pitch, size.rows, size.rowBytes),
                  referenceRows(pixels, size.pitch, size.rows, size.rowBytes))
            << size.rows << " rows of " << size.rowBytes;
    }
    releaseRowCrcs(&held);
}

// The comparison: equal rows are said to be and left alone; a row differing
// in any one byte is not, and is kept. Lengths around its 8-, 16- and
// 64-byte pieces.
TEST(RowCompare, AnyByteDifferingIsSeenAndKept) {
    for (size_t size = 0; size <= 200; size++) {
        // A byte more than the row, never compared, so no row is empty memory.
        std::vector<unsigned char> row(size + 1), kept;
        fill(&row, static_cast<uint32_t>(size + 10));
        kept = row;
        ASSERT_TRUE(sameRowOrKeep(kept.data(), row.data(), size)) << "size " << size;
        ASSERT_EQ(kept, row);
        for (size_t at = 0; at < size; at++) {
            kept = row;
            kept[at] ^= 0x10;
            ASSERT_FALSE(sameRowOrKeep(kept.data(), row.data(), size)) << "size " << size << " at " << at;
            ASSERT_EQ(kept, row) << "size " << size << " at " << at;
        }
    }
}

// The game's screen over frames: one pixel changed at a time, in every row
// in turn, each frame's CRC that of its bytes taken at once (crc32Update,
// itself checked against the definition in crc32_test.cpp).
TEST(RowCrc, TheScreenFrameByFrame) {
    openDummyScreen();
    ASSERT_EQ(game.screen->pitch, 640);
    fillScreen(rgb565(40, 80, 120));
    std::vector<unsigned char> bytes(640 * 240);
    auto screenBytes = [&] {
        SDL_LockSurface(game.screen);
        memcpy(bytes.data(), game.screen->pixels, bytes.size());
        SDL_UnlockSurface(game.screen);
        return crc32Update(0, bytes.data(), bytes.size());
    };
    EXPECT_EQ(screenCrc32(), screenBytes());
    for (int y = 0; y < 240; y++) {
        int x = (y * 7) % 320;
        setScreenPixel(x, y, static_cast<Uint16>(screenPixel(x, y) ^ (1u << (y % 16))));
        ASSERT_EQ(screenCrc32(), screenBytes()) << "row " << y;
        ASSERT_EQ(screenCrc32(), screenBytes()) << "row " << y << ", again";
    }
}

} // namespace
