// Checking a BMP file's headers against its real size before SDL decodes it.
#include "loading/bmp_header.h"

#include <cstdint>

namespace {

const size_t FileHeaderBytes = 14;

uint32_t read16(const Uint8 *p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t read32(const Uint8 *p) { return read16(p) | read16(p + 2) << 16; }

bool supportedDepth(uint32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

} // namespace

int checkBmpHeader(const Uint8 *bytes, size_t size, BmpInfo *info, LoadProblem *problem) {
    if (size == 0) {
        setProblem(problem, "the file is empty");
        return -1;
    }
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        setProblem(problem, "it is not a BMP picture");
        return -1;
    }
    if (size < FileHeaderBytes + 4) {
        setProblem(problem, "it ends inside its BMP header, after %zu bytes", size);
        return -1;
    }
    uint32_t dataOffset = read32(bytes + 10);
    uint32_t infoSize = read32(bytes + 14);
    // 12 is the OS/2 header; 40 and the later Windows versions up to 124
    // share their first 40 bytes.
    if (infoSize != 12 && (infoSize < 40 || infoSize > 124)) {
        setProblem(problem, "its BMP info header claims %u bytes; it must be 12, or 40 to 124", infoSize);
        return -1;
    }
    if (size < FileHeaderBytes + infoSize) {
        setProblem(problem, "it ends inside its BMP header, after %zu of %zu bytes", size, FileHeaderBytes + infoSize);
        return -1;
    }
    const Uint8 *header = bytes + FileHeaderBytes;
    int64_t width;
    int64_t height;
    uint32_t planes;
    uint32_t bits;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    if (infoSize == 12) {
        width = read16(header + 4);
        height = read16(header + 6);
        planes = read16(header + 8);
        bits = read16(header + 10);
    } else {
        width = static_cast<int32_t>(read32(header + 4));
        height = static_cast<int32_t>(read32(header + 8));
        planes = read16(header + 12);
        bits = read16(header + 14);
        compression = read32(header + 16);
        coloursUsed = read32(header + 32);
    }
    if (planes != 1) {
        setProblem(problem, "its BMP header gives %u colour planes; a BMP picture has 1", planes);
        return -1;
    }
    int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || height == 0) {
        setProblem(problem, "its BMP header gives %lldx%lld pixels", static_cast<long long>(width), static_cast<long long>(height));
        return -1;
    }
    if (width > MaxPictureSide || rows > MaxPictureSide || width * rows > MaxPicturePixels) {
        setProblem(problem, "it is %lldx%lld pixels; a picture may be at most %d on a side and %d pixels in all",
                   static_cast<long long>(width), static_cast<long long>(rows), MaxPictureSide, MaxPicturePixels);
        return -1;
    }
    if (!supportedDepth(bits)) {
        setProblem(problem, "it has %u bits per pixel; a BMP picture has 1, 4, 8, 16, 24 or 32", bits);
        return -1;
    }
    bool rle = compression == 1 || compression == 2;
    if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
        (compression == 3 && bits != 16 && bits != 32)) {
        setProblem(problem, "its %u-bit pixels are stored with compression %u, which the game does not read", bits, compression);
        return -1;
    }
    if (rle && height < 0) {
        setProblem(problem, "it is RLE-compressed and stored top-down, which BMP does not allow");
        return -1;
    }

    // The colour masks of a 40-byte header with bit fields follow it.
    size_t tablesAt = FileHeaderBytes + infoSize + (infoSize == 40 && compression == 3 ? 12 : 0);
    size_t tablesEnd = tablesAt;
    if (bits <= 8) {
        uint32_t most = 1u << bits;
        if (coloursUsed > most) {
            setProblem(problem, "its BMP header claims %u palette colours; a %u-bit picture has at most %u", coloursUsed, bits, most);
            return -1;
        }
        uint32_t colours = coloursUsed == 0 ? most : coloursUsed;
        tablesEnd += static_cast<size_t>(colours) * (infoSize == 12 ? 3 : 4);
    }
    if (tablesEnd > size) {
        setProblem(problem, "it ends inside its %s, after %zu of %zu bytes", bits <= 8 ? "palette" : "colour masks", size, tablesEnd);
        return -1;
    }
    if (dataOffset >= size) {
        setProblem(problem, "its BMP header puts the pixels at byte %u, but the file ends at byte %zu", dataOffset, size);
        return -1;
    }
    // Pixels that overlap the headers or the palette would be read as garbage.
    if (dataOffset < tablesEnd) {
        setProblem(problem, "its BMP header puts the pixels at byte %u, inside its headers (which end at byte %zu)", dataOffset,
                   tablesEnd);
        return -1;
    }
    if (!rle) {
        // Rows are padded to whole 32-bit words.
        uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(rows);
        if (dataOffset + pixelBytes > size) {
            setProblem(problem, "its %lldx%lld %u-bit pixels need %llu bytes from byte %u, but the file ends at byte %zu",
                       static_cast<long long>(width), static_cast<long long>(rows), bits,
                       static_cast<unsigned long long>(pixelBytes), dataOffset, size);
            return -1;
        }
    }
    info->width = static_cast<int>(width);
    info->height = static_cast<int>(height);
    info->bitsPerPixel = static_cast<int>(bits);
    info->compression = static_cast<int>(compression);
    return 0;
}
