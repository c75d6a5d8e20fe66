// Minimal, deterministic writers for the BMP and WAV files the game reads.
#include "bmp_write.h"

#include <cstdio>

#include "record/checked_output.h"

namespace {

// Appends the low 16 bits, low byte first, whatever the host's byte order; higher bits are
// dropped. 0x0102 becomes 02 01.
void put16(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// File header plus a classic 40-byte info header.
std::vector<uint8_t> bmpHeaders(int width, int height, int bitsPerPixel, uint32_t paletteEntries, uint32_t imageSize) {
    std::vector<uint8_t> out;
    // The pixels start after both headers and the palette: at 54 without a palette, at 1078 with
    // 256 entries of four bytes.
    uint32_t dataOffset = 14 + 40 + paletteEntries * 4;
    out.push_back('B');
    out.push_back('M');
    put32(out, dataOffset + imageSize);
    put32(out, 0);
    put32(out, dataOffset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height)); // positive: rows stored bottom-up
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bitsPerPixel));
    put32(out, 0); // no compression
    put32(out, imageSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, paletteEntries);
    put32(out, 0);
    return out;
}

} // namespace

// The write's own result is not tested, because closeChecked decides whether the whole file
// succeeded.
bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    CheckedOutput out;
    if (!openChecked(&out, path.c_str(), "wb")) return false;
    writeChecked(&out, bytes.data(), bytes.size());
    return closeChecked(&out);
}


bool writeBmp8(const std::string &path, int width, int height, const std::vector<uint8_t> &pixels,
               const std::vector<Rgb> &palette) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8, and 8
    // stays 8.
    int stride = (width + 3) & ~3;
    std::vector<uint8_t> out = bmpHeaders(width, height, 8, 256, static_cast<uint32_t>(stride * height));
    // The header promises 256 entries, so exactly that many are written: a shorter palette is
    // filled up with black, and entries past 256 are ignored. Each is stored as blue, green, red
    // and a zero byte.
    for (int i = 0; i < 256; i++) {
        Rgb c = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // The input is top-down but the positive height in the header means bottom-up, so the last row
    // goes first.
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < stride; x++) out.push_back(x < width ? pixels[static_cast<size_t>(y) * width + x] : 0);
    }
    return writeFile(path, out);
}

bool writeBmp24(const std::string &path, int width, int height, const std::vector<Rgb> &pixels) {
    // Here the padding counts bytes, not pixels: 5 pixels take 15 bytes and get one more to reach
    // 16.
    int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> out = bmpHeaders(width, height, 24, 0, static_cast<uint32_t>(stride * height));
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) {
            Rgb c = pixels[static_cast<size_t>(y) * width + x];
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int pad = width * 3; pad < stride; pad++) out.push_back(0);
    }
    return writeFile(path, out);
}

bool writeWavStereo16(const std::string &path, const std::vector<int16_t> &samples) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);           // PCM
    put16(out, 2);           // stereo
    put32(out, 44100);       // frames per second
    put32(out, 44100 * 4);   // bytes per second
    put16(out, 4);           // bytes per frame
    put16(out, 16);          // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return writeFile(path, out);
}
