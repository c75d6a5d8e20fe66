// A small PNG reader of the tests' own, for what the screenshot writer makes: every chunk's CRC, stored blocks, Adler-32.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a PNG held, or `problem` naming the first thing wrong with it.
struct ReadPng {
    // Empty when the whole file was read. Test it first: after a failure the fields below may be
    // partly filled or still at their defaults.
    std::string problem;
    int width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<std::string> chunkTypes; // in file order
    std::string rgb;                     // the unfiltered pixels, three bytes each
};

namespace png_reading {

// Written bit by bit from the PNG book's definition, not the game's table-driven CRC.
inline uint32_t slowCrc32(const std::string &bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction gives all ones when the low bit is set and zero when it is not, so the
        // polynomial is mixed in only when a 1 is shifted out. The constant is in reversed bit
        // order because the bits go through lowest first.
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Bytes 00 00 01 40 give 320. The cast to unsigned char comes first because a signed char of 0x80
// or more would spread its sign over the higher bits. The caller makes sure four bytes are there.
inline uint32_t bigEndian(const std::string &s, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// A zlib stream of stored blocks only (what the writer makes), its header and Adler-32 checked.
inline bool inflateStored(const std::string &z, std::string *raw, std::string *problem) {
    // Two header bytes and four of Adler-32 are the least a stream can have.
    if (z.size() < 6) return *problem = "the zlib stream is cut short", false;
    unsigned cmf = static_cast<unsigned char>(z[0]), flg = static_cast<unsigned char>(z[1]);
    // The low four bits must name deflate (8), the two bytes as one number must divide by 31, and
    // a preset dictionary is refused. 78 01 passes: 120 * 256 + 1 = 30721 = 31 * 991.
    if ((cmf & 0x0F) != 8 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20) != 0) return *problem = "a bad zlib header", false;
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) return *problem = "a block header past the stream's end", false;
        unsigned head = static_cast<unsigned char>(z[at]);
        // Bit 0 marks the last block and the next two hold the type, 0 for stored. The padding
        // bits above them must be zero here too.
        if ((head >> 1) != 0) return *problem = "a block that is not stored", false;
        last = (head & 1) != 0;
        // Lengths are low byte first, unlike the PNG's own numbers. A full block of 65535 bytes
        // has FF FF here and 00 00 as its complement.
        unsigned len = static_cast<unsigned char>(z[at + 1]) | (static_cast<unsigned char>(z[at + 2]) << 8);
        unsigned nlen = static_cast<unsigned char>(z[at + 3]) | (static_cast<unsigned char>(z[at + 4]) << 8);
        if ((len ^ 0xFFFFu) != nlen) return *problem = "a stored block's length and its complement disagree", false;
        at += 5;
        // Checked before the append, which would quietly take fewer bytes at the end of the
        // string.
        if (at + len > z.size()) return *problem = "a stored block past the stream's end", false;
        raw->append(z, at, len);
        at += len;
    }
    if (at + 4 != z.size()) return *problem = "the Adler-32 is not where the stream ends", false;
    // The sum runs over the unpacked bytes, not the stream. Reducing at each step keeps both
    // halves under 65521, so b fits in the upper 16 bits.
    uint32_t a = 1, b = 0;
    for (unsigned char c : *raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    if (bigEndian(z, at) != ((b << 16) | a)) return *problem = "the Adler-32 is wrong", false;
    return true;
}

} // namespace png_reading

inline ReadPng readPng(const std::string &file) {
    using namespace png_reading;
    ReadPng png;
    if (file.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return png.problem = "no PNG signature", png;
    std::string idat;
    size_t at = 8;
    while (at < file.size()) {
        // Length, type and CRC take 12 bytes even in a chunk without data; this check lets the
        // length be read.
        if (at + 12 > file.size()) return png.problem = "a chunk cut short", png;
        uint32_t length = bigEndian(file, at);
        if (at + 12 + length > file.size()) return png.problem = "a chunk longer than the file", png;
        // The CRC covers the type and the data but not the length, so the two are cut out
        // together.
        std::string typed = file.substr(at + 4, 4 + length);
        if (slowCrc32(typed) != bigEndian(file, at + 8 + length)) return png.problem = "chunk " + typed.substr(0, 4) + "'s CRC is wrong", png;
        std::string type = typed.substr(0, 4), data = typed.substr(4);
        png.chunkTypes.push_back(type);
        if (type == "IHDR" && data.size() == 13) {
            png.width = static_cast<int>(bigEndian(data, 0));
            png.height = static_cast<int>(bigEndian(data, 4));
            png.bitDepth = static_cast<unsigned char>(data[8]);
            png.colourType = static_cast<unsigned char>(data[9]);
            png.interlace = static_cast<unsigned char>(data[12]);
        } else if (type == "IDAT") {
            // The chunks' data is joined before unpacking, because one zlib stream may run across
            // several IDATs.
            idat += data;
        }
        at += 12 + length;
        if (type == "IEND") break;
    }
    if (at != file.size()) return png.problem = "bytes after IEND", png;
    std::string raw;
    if (!inflateStored(idat, &raw, &png.problem)) return png;
    const size_t row = static_cast<size_t>(png.width) * 3;
    // Each row is a filter byte and three bytes a pixel: 28 x 772 needs 85 * 772 = 65620. Once
    // this holds, the row reads below stay inside raw.
    if (raw.size() != (row + 1) * static_cast<size_t>(png.height)) return png.problem = "the image data is not width x height", png;
    for (int y = 0; y < png.height; y++) {
        const size_t start = static_cast<size_t>(y) * (row + 1);
        if (raw[start] != 0) return png.problem = "a row filtered (the reader takes filter 0 only)", png;
        png.rgb.append(raw, start + 1, row);
    }
    return png;
}
