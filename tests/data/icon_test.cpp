// The desktop icons: well-formed PNGs at every size, each the same picture as the window's icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data_support.h"

namespace {

// Unpacks each PNG by hand into plain RGB rows and compares them pixel by pixel with icon.bmp. The
// reader walks the chunks, checks their CRCs, joins the IDAT data into one zlib stream, copies out
// its stored blocks and strips the filter byte from each row. The test confirms the decoded
// dimensions and byte count first, because its pixel loop indexes the rows directly.
uint32_t big32(const std::string &s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint8_t>(s[at + 3]);
}

// Bitwise CRC-32 with the reflected polynomial, low bit first, starting from all ones and
// complemented at the end as PNG requires. The cast keeps a char above 127 from being
// sign-extended into the upper bits.
uint32_t crc32Of(const std::string &s, size_t at, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = at; i < at + size; i++) {
        crc ^= static_cast<uint8_t>(s[i]);
        for (int k = 0; k < 8; k++) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // top-down rows
};

// Reads the PNGs the generator writes (truecolour, filter 0, stored
// deflate blocks), checking every CRC and the zlib checksum on the way.
Png readPng(const std::string &path) {
    Png png;
    std::string s = readFile(path);
    EXPECT_EQ(s.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
    std::string z;
    // A chunk is a 4-byte length, 4-byte type, the data and a 4-byte CRC, so 12 bytes surround the
    // data. With 13 bytes of IHDR data at offset 8, the CRC sits at 29 and the next chunk starts
    // at 33.
    for (size_t at = 8; at + 12 <= s.size();) {
        uint32_t length = big32(s, at);
        std::string type = s.substr(at + 4, 4);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the size length + 4.
        EXPECT_EQ(big32(s, at + 8 + length), crc32Of(s, at + 4, length + 4)) << path << " " << type;
        if (type == "IHDR") {
            png.width = static_cast<int>(big32(s, at + 8));
            png.height = static_cast<int>(big32(s, at + 12));
            // Eight bits per channel, colour type 2, then zero for compression, filter method and
            // interlace: the row arithmetic below holds for this layout only.
            EXPECT_EQ(s.substr(at + 16, 5), std::string("\x08\x02\x00\x00\x00", 5)) << path;
        }
        if (type == "IDAT") z += s.substr(at + 8, length);
        at += 12 + length;
    }
    std::vector<uint8_t> raw;
    // Skips the two-byte zlib header.
    size_t at = 2;
    // A stored block opens with five bytes: a flag byte whose lowest bit marks the last block, the
    // little-endian length, and that length's complement.
    for (bool last = false; !last && at + 5 <= z.size();) {
        last = z[at] & 1;
        size_t n = static_cast<uint8_t>(z[at + 1]) | static_cast<size_t>(static_cast<uint8_t>(z[at + 2])) << 8;
        raw.insert(raw.end(), z.begin() + static_cast<long>(at + 5), z.begin() + static_cast<long>(at + 5 + n));
        at += 5 + n;
    }
    // Adler-32 over the unpacked bytes, filter bytes included; the stream stores it big-endian
    // right after the last block, where at now points.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(big32(z, at), (b << 16) | a) << path;
    // One filter byte precedes each row's pixels, so a 16-pixel row takes 49 bytes.
    const size_t row = static_cast<size_t>(png.width) * 3 + 1;
    EXPECT_EQ(raw.size(), row * static_cast<size_t>(png.height)) << path;
    for (int y = 0; y < png.height && (y + 1) * row <= raw.size(); y++) {
        EXPECT_EQ(raw[y * row], 0) << path << ": filter of row " << y;
        png.rgb.insert(png.rgb.end(), raw.begin() + static_cast<long>(y * row + 1), raw.begin() + static_cast<long>((y + 1) * row));
    }
    return png;
}

TEST(Icons, EverySizeIsTheWindowIconEnlarged) {
    SDL_Surface *window = loadData("icon.bmp");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->w, 32);
    ASSERT_EQ(window->h, 32);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        Png png = readPng(dataPath("icon-" + std::to_string(size) + ".png"));
        ASSERT_EQ(png.width, size);
        ASSERT_EQ(png.height, size);
        ASSERT_EQ(png.rgb.size(), static_cast<size_t>(size * size * 3));
        for (int y = 0; y < size; y++) {
            // Multiplying before dividing keeps the integer scaling exact: at size 48, x = 47
            // gives 752 / 48 = 15, which is column 30 of icon.bmp.
            for (int x = 0; x < size; x++) {
                // Each icon pixel is a pixel of the 16x16 drawing, as is each 2x2 block of icon.bmp.
                Bytes want = pixel24(window, x * 16 / size * 2, y * 16 / size * 2);
                const uint8_t *got = &png.rgb[static_cast<size_t>((y * size + x) * 3)];
                ASSERT_EQ(got[0], want.r) << size << " at " << x << "," << y;
                ASSERT_EQ(got[1], want.g) << size << " at " << x << "," << y;
                ASSERT_EQ(got[2], want.b) << size << " at " << x << "," << y;
            }
        }
    }
    // The scope's ring leaves the corners black and the crosshair is the HUD's yellow.
    Bytes corner = pixel24(window, 0, 0);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    Bytes cross = pixel24(window, 2 * 7, 2 * 3);
    EXPECT_EQ(cross.r, 255);
    EXPECT_EQ(cross.g, 224);
    EXPECT_EQ(cross.b, 0);
    SDL_FreeSurface(window);
}

} // namespace
