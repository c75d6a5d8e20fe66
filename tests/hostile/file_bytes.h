// Pictures and clips written byte by byte in every layout the game may be given, and the generated data to spoil.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    uint8_t r, g, b;
};

// A picture as palette indices and the colours they stand for; true-colour
// layouts are written from the colours, palettised ones keep the indices.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index; // rows top-down
    std::vector<Colour> palette;
};

// How a picture is laid out in its BMP file.
struct BmpLayout {
    int bits = 8;         // 1, 4, 8, 16, 24 or 32
    int compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields (RGB565 or XRGB8888)
    int headerSize = 40;  // 12 (OS/2), 40, 108 or 124
    bool topDown = false; // rows stored top-down, negative height
};

std::string encodeBmp(const IndexedPicture &picture, const BmpLayout &layout);

// Offsets in a BMP file with a 40-byte or larger header.
enum BmpField : int {
    BmpDataOffset = 10,
    BmpInfoSize = 14,
    BmpWidth = 18,
    BmpHeight = 22,
    BmpPlanes = 26,
    BmpBits = 28,
    BmpCompression = 30,
    BmpColoursUsed = 46,
};

// How a clip is laid out in its WAV file: a canonical 44-byte header.
struct WavLayout {
    int format = 1; // 1 PCM, 3 float, 6 A-law, 7 mu-law
    int channels = 2;
    int rate = 44100;
    int bits = 16;
};

std::string encodeWav(const WavLayout &layout, const std::string &data);

// Offsets in a canonical WAV file.
enum WavField : int {
    WavRiffSize = 4,
    WavFormatSize = 16,
    WavFormatTag = 20,
    WavChannels = 22,
    WavRate = 24,
    WavBlockAlign = 32,
    WavBits = 34,
    WavDataSize = 40,
    WavData = 44,
};

void poke16(std::string &bytes, size_t at, uint32_t value);
void poke32(std::string &bytes, size_t at, uint32_t value);

// A 16-colour pattern of the given size, every colour in use.
IndexedPicture patternPicture(int width, int height);
// An 8-bit generated picture (the font, the AI map) as indices and palette.
IndexedPicture readIndexedPicture(const std::string &path);

std::string readBytes(const std::string &path);
void writeBytesTo(const std::string &path, const std::string &bytes);

// `frames` frames of a half-scale sine tone in the layout (8-bit values for
// A-law and mu-law are written uncompanded).
std::string toneBytes(const WavLayout &layout, int frames);
