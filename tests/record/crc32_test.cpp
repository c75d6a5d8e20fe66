// The frames' CRC-32 (src/record/crc32.h) against the definition, bit by bit: every length,
// alignment and split, and the screen's CRC for each way a screen can be laid out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "floor/game_state.h"
#include "record/crc32.h"
#include "record/run_report.h"
#include "test_support.h"

namespace {

// zlib's CRC-32 as it is defined: one bit at a time, the register starting
// at all ones and given out inverted, continued from `crc`.
uint32_t referenceCrc(uint32_t crc, const unsigned char *p, size_t size) {
    crc = ~crc;
    for (size_t i = 0; i < size; i++) {
        crc ^= p[i];
        for (int k = 0; k < 8; k++) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// Bytes that no pattern of the code could pass by chance (xorshift32).
std::vector<unsigned char> noise(size_t size, uint32_t seed) {
    std::vector<unsigned char> bytes(size);
    for (unsigned char &b : bytes) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

// The CRC as the platform takes it, and with each number of lanes a
// platform may choose (the web build takes another than the desktop's).
using Crc = uint32_t (*)(uint32_t, const unsigned char *, size_t);
struct Taker {
    const char *name;
    Crc crc;
};
void PrintTo(const Taker &taker, std::ostream *out) { *out << taker.name; }

class Crc32Test : public testing::TestWithParam<Taker> {
  protected:
    uint32_t crc(uint32_t crc, const unsigned char *p, size_t size) { return GetParam().crc(crc, p, size); }
};

INSTANTIATE_TEST_SUITE_P(Takers, Crc32Test,
                         testing::Values(Taker{"platform", crc32Update},
                                         Taker{"lanes4", [](uint32_t c, const unsigned char *p, size_t n) {
                                                   return crc32UpdateLanes(4, c, p, n);
                                               }},
                                         Taker{"lanes6", [](uint32_t c, const unsigned char *p, size_t n) {
                                                   return crc32UpdateLanes(6, c, p, n);
                                               }}),
                         [](const testing::TestParamInfo<Taker> &info) { return std::string(info.param.name); });

TEST_P(Crc32Test, TheCheckValue) {
    const char *check = "123456789";
    EXPECT_EQ(crc(0, reinterpret_cast<const unsigned char *>(check), 9), 0xCBF43926u);
    EXPECT_EQ(crc(0, nullptr, 0), 0u);
    EXPECT_EQ(crc(0x12345678u, nullptr, 0), 0x12345678u);
}

// Every length up to well past a few of the lanes' blocks, at every
// alignment of the start, continued from 0 and from another CRC.
TEST_P(Crc32Test, EveryLengthAndAlignmentAsTheDefinition) {
    std::vector<unsigned char> bytes = noise(1100, 1);
    for (size_t offset = 0; offset < 8; offset++) {
        for (size_t size = 0; size + offset <= 1000; size++) {
            const unsigned char *p = bytes.data() + offset;
            ASSERT_EQ(crc(0, p, size), referenceCrc(0, p, size)) << "offset " << offset << " size " << size;
            ASSERT_EQ(crc(0xDEADBEEFu, p, size), referenceCrc(0xDEADBEEFu, p, size))
                << "offset " << offset << " size " << size;
        }
    }
}

// A CRC taken in two parts is the CRC of the whole, wherever it is split.
TEST_P(Crc32Test, SplitAnywhereIsTheWhole) {
    std::vector<unsigned char> bytes = noise(2000, 2);
    const uint32_t whole = referenceCrc(0, bytes.data(), bytes.size());
    for (size_t split = 0; split <= bytes.size(); split++) {
        uint32_t first = crc(0, bytes.data(), split);
        ASSERT_EQ(crc(first, bytes.data() + split, bytes.size() - split), whole) << "split at " << split;
    }
}

// Each bit alone, at every place in a span of several blocks: every entry of
// the lanes' tables that a bit reaches, and each lane's carry into the end.
TEST_P(Crc32Test, EveryBitAloneAsTheDefinition) {
    std::vector<unsigned char> bytes(200, 0);
    for (size_t at = 0; at < bytes.size(); at++) {
        for (int bit = 0; bit < 8; bit++) {
            bytes[at] = static_cast<unsigned char>(1u << bit);
            ASSERT_EQ(crc(0, bytes.data(), bytes.size()), referenceCrc(0, bytes.data(), bytes.size()))
                << "byte " << at << " bit " << bit;
            bytes[at] = 0;
        }
    }
}

// A whole screen's worth of bytes: noise, all zeros and all ones (every
// piece of every word at its largest).
TEST_P(Crc32Test, AScreenOfBytesAsTheDefinition) {
    const size_t size = 320 * 240 * 2;
    std::vector<std::vector<unsigned char>> screens = {noise(size, 3), std::vector<unsigned char>(size, 0),
                                                       std::vector<unsigned char>(size, 0xFF)};
    for (const std::vector<unsigned char> &s : screens) {
        EXPECT_EQ(crc(0, s.data(), size), referenceCrc(0, s.data(), size));
        // And row by row, as a padded screen is taken.
        uint32_t rows = 0;
        for (int y = 0; y < 240; y++) rows = crc(rows, s.data() + y * 640, 640);
        EXPECT_EQ(rows, referenceCrc(0, s.data(), size));
    }
}

// Long runs are folded by a sparse multiple of the polynomial before the
// braid takes what is left. The multiple first: x^(128 k) mod the polynomial
// is the register, from nothing, after a 16-byte word holding the constant
// term (the top bit of its last byte) and k zero words.
TEST(Crc32FoldTest, TheFoldsTermsAreAMultipleOfThePolynomial) {
    std::vector<unsigned char> bytes;
    auto power = [&](int k) {
        bytes.assign(16 * (k + 1), 0);
        bytes[15] = 0x80;
        return ~referenceCrc(0xFFFFFFFFu, bytes.data(), bytes.size());
    };
    EXPECT_EQ(power(300) ^ power(155) ^ power(117) ^ power(89) ^ power(0), 0u);
    EXPECT_NE(power(300) ^ power(155) ^ power(117) ^ power(89), 0u);
}

// Lengths at the fold's edges: where it starts, where its window of pushed
// words is moved on (every 1748 words past the first 300) and where its last
// words cross that, with a tail of loose bytes or none, at each alignment,
// continued from 0 and from another CRC.
TEST(Crc32FoldTest, LongRunsAsTheDefinition) {
    std::vector<unsigned char> bytes = noise(16 * 8500 + 64, 4);
    std::vector<size_t> sizes;
    for (size_t words : {600, 601, 602, 900, 1748, 2047, 2048, 2049, 2348, 2349, 3796, 3797, 4097, 8193})
        for (size_t loose : {0, 1, 15}) sizes.push_back(16 * words + loose);
    sizes.push_back(16 * 600 + 15);
    for (size_t size : sizes) {
        for (size_t offset = 0; offset < 4; offset++) {
            const unsigned char *p = bytes.data() + offset;
            ASSERT_EQ(crc32Update(0, p, size), referenceCrc(0, p, size)) << "offset " << offset << " size " << size;
            ASSERT_EQ(crc32Update(0x5EEDF00Du, p, size), referenceCrc(0x5EEDF00Du, p, size))
                << "offset " << offset << " size " << size;
        }
    }
}

// Each bit alone in a run the fold takes: in the first word (where the
// carried register joins), at each term's reach, and in the last words,
// which are taken with what reaches them.
TEST(Crc32FoldTest, SingleBitsOfALongRunAsTheDefinition) {
    const size_t size = 16 * 700 + 5;
    std::vector<unsigned char> bytes(size, 0);
    const size_t places[] = {0, 3, 4, 15, 16, 16 * 145 - 1, 16 * 145, 16 * 211 + 9, 16 * 300, 16 * 399,
                             16 * 400, 16 * 455 + 7, 16 * 699, size - 1};
    for (size_t at : places) {
        for (int bit = 0; bit < 8; bit++) {
            bytes[at] = static_cast<unsigned char>(1u << bit);
            ASSERT_EQ(crc32Update(0xFFFFFFFFu, bytes.data(), size), referenceCrc(0xFFFFFFFFu, bytes.data(), size))
                << "byte " << at << " bit " << bit;
            bytes[at] = 0;
        }
    }
}

// The screen's CRC as defined: every pixel's RGB565 value, little-endian,
// rows top to bottom, no padding, whatever the surface's layout.
uint32_t referenceScreenCrc(SDL_Surface *screen) {
    std::vector<unsigned char> bytes;
    SDL_LockSurface(screen);
    for (int y = 0; y < 240; y++) {
        const Uint8 *line = static_cast<const Uint8 *>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < 320; x++) {
            Uint32 pixel = 0;
            const Uint8 *at = line + x * screen->format->BytesPerPixel;
            if (screen->format->BytesPerPixel == 2) {
                Uint16 value;
                memcpy(&value, at, 2);
                pixel = value;
            } else {
                memcpy(&pixel, at, 4);
            }
            Uint8 r, g, b;
            SDL_GetRGB(pixel, screen->format, &r, &g, &b);
            Uint16 value = static_cast<Uint16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            bytes.push_back(static_cast<unsigned char>(value & 0xFF));
            bytes.push_back(static_cast<unsigned char>(value >> 8));
        }
    }
    SDL_UnlockSurface(screen);
    return referenceCrc(0, bytes.data(), bytes.size());
}

void fillNoise(SDL_Surface *surface, uint32_t seed) {
    SDL_LockSurface(surface);
    std::vector<unsigned char> bytes = noise(static_cast<size_t>(surface->pitch) * surface->h, seed);
    memcpy(surface->pixels, bytes.data(), bytes.size());
    SDL_UnlockSurface(surface);
}

class ScreenCrcTest : public testing::Test {
  protected:
    void SetUp() override {
        openDummyScreen();
        shown = game.screen;
    }
    void TearDown() override { game.screen = shown; }
    SDL_Surface *shown = nullptr;
};

// The game's own screen: RGB565 with rows of 640 bytes, read in place.
TEST_F(ScreenCrcTest, TheGamesScreenAsDefined) {
    ASSERT_EQ(game.screen->pitch, 640);
    for (uint32_t seed : {4u, 5u}) {
        fillNoise(game.screen, seed);
        EXPECT_EQ(screenCrc32(), referenceScreenCrc(game.screen));
    }
    // One pixel changed changes it.
    uint32_t before = screenCrc32();
    setScreenPixel(319, 239, static_cast<Uint16>(screenPixel(319, 239) ^ 1));
    EXPECT_NE(screenCrc32(), before);
    EXPECT_EQ(screenCrc32(), referenceScreenCrc(game.screen));
}

// Rows with padding after them: the padding is not the screen's.
TEST_F(ScreenCrcTest, PaddedRowsAsDefined) {
    std::vector<unsigned char> pixels(648 * 240);
    SDL_Surface *padded = SDL_CreateRGBSurfaceFrom(pixels.data(), 320, 240, 16, 648, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(padded, nullptr) << SDL_GetError();
    game.screen = padded;
    fillNoise(padded, 6);
    uint32_t crc = screenCrc32();
    EXPECT_EQ(crc, referenceScreenCrc(padded));
    // Whatever lies in the padding.
    for (int y = 0; y < 240; y++) memset(pixels.data() + y * 648 + 640, y, 8);
    EXPECT_EQ(screenCrc32(), crc);
    game.screen = shown;
    SDL_FreeSurface(padded);
}

// A screen of another format is taken through its RGB565 values.
TEST_F(ScreenCrcTest, AnotherFormatThroughRgb565) {
    SDL_Surface *wide = SDL_CreateRGBSurface(0, 320, 240, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    ASSERT_NE(wide, nullptr) << SDL_GetError();
    game.screen = wide;
    fillNoise(wide, 7);
    EXPECT_EQ(screenCrc32(), referenceScreenCrc(wide));
    game.screen = shown;
    SDL_FreeSurface(wide);
}

} // namespace
