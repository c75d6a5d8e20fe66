// The PNG writer: a valid file whose pixels read back as written, at sizes either side of a stored block's limit.
#include <string>

#include <gtest/gtest.h>

#include "desktop/png_file.h"
#include "png_reading.h"

namespace {

struct SizeCase {
    int width, height;
    const char *why;
};

TEST(PngFile, PixelsReadBackAsWritten) {
    const SizeCase cases[] = {
        {1, 1, "one pixel: one short stored block"},
        {28, 771, "exactly 65535 bytes of image data: one full block, nothing after it"},
        {28, 772, "one row past a full block: a second block"},
        {320, 240, "the screen: four blocks"},
        {7, 3, "rows of an odd length"},
    };
    for (const SizeCase &c : cases) {
        std::string rgb;
        for (int i = 0; i < c.width * c.height * 3; i++) rgb.push_back(static_cast<char>((i * 151 + i / 7) & 0xFF));
        ReadPng png = readPng(pngFileBytes(reinterpret_cast<const unsigned char *>(rgb.data()), c.width, c.height));
        ASSERT_EQ(png.problem, "") << c.why;
        EXPECT_EQ(png.width, c.width) << c.why;
        EXPECT_EQ(png.height, c.height) << c.why;
        EXPECT_EQ(png.bitDepth, 8) << c.why;
        EXPECT_EQ(png.colourType, 2) << c.why;
        EXPECT_EQ(png.interlace, 0) << c.why;
        EXPECT_EQ(png.chunkTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << c.why;
        EXPECT_TRUE(png.rgb == rgb) << c.why << ": the pixels came back changed";
    }
}

// The reader above trusts what it checks; a file broken anywhere must not
// pass it, or the test above would prove nothing.
TEST(PngFile, TheReaderNoticesADamagedFile) {
    const unsigned char rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::string good = pngFileBytes(rgb, 2, 2);
    ASSERT_EQ(readPng(good).problem, "");
    for (size_t at = 0; at < good.size(); at++) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        ReadPng png = readPng(bad);
        EXPECT_TRUE(png.problem != "" || png.rgb != std::string(reinterpret_cast<const char *>(rgb), 12) ||
                    png.width != 2 || png.height != 2)
            << "a flipped bit at byte " << at << " went unnoticed";
    }
}

} // namespace
