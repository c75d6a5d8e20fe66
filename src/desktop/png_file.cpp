// Our own PNG writer: 8-bit RGB, the image data in zlib's stored blocks, no library.
#include "desktop/png_file.h"

#include <cstddef>
#include <cstdint>

#include "record/crc32.h"

namespace {

void putBigEndian(std::string *out, uint32_t value) {
    out->push_back(static_cast<char>(value >> 24));
    out->push_back(static_cast<char>(value >> 16));
    out->push_back(static_cast<char>(value >> 8));
    out->push_back(static_cast<char>(value));
}

// A chunk: its length, its type, its data, and the CRC of type and data.
void putChunk(std::string *out, const char type[4], const std::string &data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out->append(typed);
    putBigEndian(out, crc32Update(0, reinterpret_cast<const unsigned char *>(typed.data()), typed.size()));
}

// zlib's checksum of the uncompressed bytes, which ends the zlib stream.
uint32_t adler32(const std::string &bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A zlib stream of stored (uncompressed) deflate blocks: each holds at most
// 65535 bytes, its length and the length's complement in little-endian order.
std::string storedZlib(const std::string &raw) {
    std::string out;
    out.push_back(static_cast<char>(0x78)); // deflate, a 32 KiB window
    out.push_back(static_cast<char>(0x01)); // no dictionary; 0x7801 is a multiple of 31
    size_t at = 0;
    do {
        size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + length == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0)); // BFINAL, BTYPE 00
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    putBigEndian(&out, adler32(raw));
    return out;
}

} // namespace

std::string pngFileBytes(const unsigned char *rgb, int width, int height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(&header, static_cast<uint32_t>(width));
    putBigEndian(&header, static_cast<uint32_t>(height));
    header.push_back(8); // bits a channel
    header.push_back(2); // truecolour: red, green, blue
    header.push_back(0); // deflate
    header.push_back(0); // the one filter method
    header.push_back(0); // no interlace
    putChunk(&png, "IHDR", header);
    // Every row opens with its filter type, 0: the bytes as they are.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; y++) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char *>(rgb) + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    putChunk(&png, "IDAT", storedZlib(raw));
    putChunk(&png, "IEND", std::string());
    return png;
}
