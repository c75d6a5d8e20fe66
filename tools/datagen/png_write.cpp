// A minimal, deterministic PNG writer for the desktop icons: truecolour, stored (uncompressed) deflate blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "bmp_write.h"

namespace {

// Encodes RGB pixels as a PNG built wholly in memory and written in one call. Rows gain a filter
// byte, the result is wrapped in a zlib stream, and chunk() frames that stream with its length and
// the CRC computed here. All multi-byte PNG fields go through putBig32, as the format is
// big-endian.
uint32_t crcOf(const uint8_t *bytes, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; i++) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; k++) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

void putBig32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length field, because the CRC covers the type and data but not the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crcOf(out.data() + start, out.size() - start));
}

} // namespace

bool writePngRgb(const std::string &path, int width, int height, const std::vector<Rgb> &pixels) {
    // Each row: filter byte 0, then the pixels.
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; y++) {
        raw.push_back(0);
        for (int x = 0; x < width; x++) {
            const Rgb &p = pixels[static_cast<size_t>(y * width + x)];
            raw.insert(raw.end(), {p.r, p.g, p.b});
        }
    }
    // zlib stream of stored blocks: no compression, so nothing to get wrong.
    std::vector<uint8_t> z = {0x78, 0x01};
    // The at == 0 case lets empty input still emit one final block, which deflate requires.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465.
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Length, then its complement, low byte first, unlike the PNG fields.
        z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (last) break;
    }
    // Adler-32 of the unpacked bytes, which zlib expects after the last block.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit truecolour, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return writeFile(path, out);
}
