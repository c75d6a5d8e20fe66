// Pictures and clips written byte by byte in every layout the game may be given, and the generated data to spoil.
#include "file_bytes.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

void put16(std::string &out, uint32_t v) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>((v >> 8) & 255);
}

void put32(std::string &out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

Colour colourAt(const IndexedPicture &p, size_t i) {
    uint8_t k = p.index[i];
    return k < p.palette.size() ? p.palette[k] : Colour{0, 0, 0};
}

// One row of a picture as the layout stores it, padded to 32 bits.
std::string packedRow(const IndexedPicture &p, int y, const BmpLayout &layout) {
    std::string row;
    size_t first = static_cast<size_t>(y) * static_cast<size_t>(p.width);
    if (layout.bits <= 8) {
        int perByte = 8 / layout.bits;
        uint8_t mask = static_cast<uint8_t>((1 << layout.bits) - 1);
        for (int x = 0; x < p.width; x += perByte) {
            uint8_t byte = 0;
            for (int k = 0; k < perByte; k++) {
                uint8_t value = x + k < p.width ? static_cast<uint8_t>(p.index[first + x + k] & mask) : 0;
                byte = static_cast<uint8_t>(byte | value << (8 - layout.bits * (k + 1)));
            }
            row += static_cast<char>(byte);
        }
    } else {
        for (int x = 0; x < p.width; x++) {
            Colour c = colourAt(p, first + x);
            if (layout.bits == 16) {
                put16(row, layout.compression == 3 ? (c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3
                                                   : (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
            } else {
                row += static_cast<char>(c.b);
                row += static_cast<char>(c.g);
                row += static_cast<char>(c.r);
                if (layout.bits == 32) row += '\0';
            }
        }
    }
    while (row.size() % 4 != 0) row += '\0';
    return row;
}

// RLE: runs of one index, at most 255 pixels; an end-of-line after each
// row and an end-of-bitmap at the end. RLE4 repeats the index in both nibbles.
std::string rleRows(const IndexedPicture &p, const BmpLayout &layout) {
    std::string out;
    for (int y = p.height - 1; y >= 0; y--) {
        size_t first = static_cast<size_t>(y) * static_cast<size_t>(p.width);
        int x = 0;
        while (x < p.width) {
            uint8_t value = p.index[first + x];
            int run = 1;
            while (x + run < p.width && run < 255 && p.index[first + x + run] == value) run++;
            out += static_cast<char>(run);
            out += static_cast<char>(layout.compression == 2 ? ((value & 15) << 4 | (value & 15)) : value);
            x += run;
        }
        out += '\0';
        out += '\0';
    }
    out += '\0';
    out += '\1';
    return out;
}

} // namespace

std::string encodeBmp(const IndexedPicture &p, const BmpLayout &layout) {
    std::string info;
    int entries = layout.bits <= 8 ? 1 << layout.bits : 0;
    if (layout.headerSize == 12) {
        put32(info, 12);
        put16(info, static_cast<uint32_t>(p.width));
        put16(info, static_cast<uint32_t>(p.height));
        put16(info, 1);
        put16(info, static_cast<uint32_t>(layout.bits));
    } else {
        put32(info, static_cast<uint32_t>(layout.headerSize));
        put32(info, static_cast<uint32_t>(p.width));
        put32(info, static_cast<uint32_t>(layout.topDown ? -p.height : p.height));
        put16(info, 1);
        put16(info, static_cast<uint32_t>(layout.bits));
        put32(info, static_cast<uint32_t>(layout.compression));
        put32(info, 0); // image size: may be 0 without compression
        put32(info, 2835);
        put32(info, 2835);
        put32(info, static_cast<uint32_t>(entries));
        put32(info, 0);
    }
    std::string masks;
    if (layout.compression == 3) {
        if (layout.bits == 16) {
            put32(masks, 0xf800);
            put32(masks, 0x07e0);
            put32(masks, 0x001f);
        } else {
            put32(masks, 0xff0000);
            put32(masks, 0x00ff00);
            put32(masks, 0x0000ff);
        }
    }
    if (layout.headerSize > 40) {
        // The masks (and an empty alpha mask) live inside the larger headers.
        std::string rest = masks.empty() ? std::string(12, '\0') : masks;
        put32(rest, 0);
        rest.resize(static_cast<size_t>(layout.headerSize - 40), '\0');
        if (layout.headerSize >= 108) rest.replace(16, 4, "BGRs");
        info += rest;
        masks.clear();
    }
    std::string palette;
    for (int i = 0; i < entries; i++) {
        Colour c = i < static_cast<int>(p.palette.size()) ? p.palette[i] : Colour{0, 0, 0};
        palette += static_cast<char>(c.b);
        palette += static_cast<char>(c.g);
        palette += static_cast<char>(c.r);
        if (layout.headerSize != 12) palette += '\0';
    }
    std::string pixels;
    if (layout.compression == 1 || layout.compression == 2) {
        pixels = rleRows(p, layout);
    } else {
        for (int k = 0; k < p.height; k++) pixels += packedRow(p, layout.topDown ? k : p.height - 1 - k, layout);
    }
    uint32_t offset = static_cast<uint32_t>(14 + info.size() + masks.size() + palette.size());
    std::string out = "BM";
    put32(out, offset + static_cast<uint32_t>(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    return out + info + masks + palette + pixels;
}

std::string encodeWav(const WavLayout &layout, const std::string &data) {
    std::string out = "RIFF";
    put32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, static_cast<uint32_t>(layout.format));
    put16(out, static_cast<uint32_t>(layout.channels));
    put32(out, static_cast<uint32_t>(layout.rate));
    uint32_t align = static_cast<uint32_t>(layout.channels * layout.bits / 8);
    put32(out, static_cast<uint32_t>(layout.rate) * align);
    put16(out, align);
    put16(out, static_cast<uint32_t>(layout.bits));
    out += "data";
    put32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

void poke16(std::string &bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 255);
    bytes[at + 1] = static_cast<char>((value >> 8) & 255);
}

void poke32(std::string &bytes, size_t at, uint32_t value) {
    poke16(bytes, at, value & 0xffff);
    poke16(bytes, at + 2, value >> 16);
}

IndexedPicture patternPicture(int width, int height) {
    IndexedPicture p;
    p.width = width;
    p.height = height;
    for (int k = 0; k < 16; k++)
        p.palette.push_back({static_cast<uint8_t>(k * 16), static_cast<uint8_t>(255 - k * 16), static_cast<uint8_t>(k * 40)});
    p.index.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) p.index[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((x / 8 + y / 8) % 16);
    return p;
}

IndexedPicture readIndexedPicture(const std::string &path) {
    IndexedPicture p;
    SDL_Surface *s = SDL_LoadBMP(path.c_str());
    EXPECT_NE(s, nullptr) << path << ": " << SDL_GetError();
    if (s == nullptr) return p;
    EXPECT_EQ(s->format->BitsPerPixel, 8) << path;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) p.index.push_back(static_cast<const uint8_t *>(s->pixels)[y * s->pitch + x]);
    for (int k = 0; k < s->format->palette->ncolors; k++) {
        SDL_Color c = s->format->palette->colors[k];
        p.palette.push_back({c.r, c.g, c.b});
    }
    SDL_FreeSurface(s);
    return p;
}

std::string readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeBytesTo(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    EXPECT_TRUE(out.good()) << path;
}

std::string toneBytes(const WavLayout &layout, int frames) {
    std::string out;
    for (int f = 0; f < frames; f++) {
        double v = std::sin(f * 0.05) * 0.5;
        for (int c = 0; c < layout.channels; c++) {
            if (layout.bits == 8) {
                out += static_cast<char>(static_cast<uint8_t>(128 + v * 127));
            } else if (layout.format == 3) {
                float value = static_cast<float>(v);
                uint32_t word;
                memcpy(&word, &value, 4);
                put32(out, word);
            } else {
                int32_t value = static_cast<int32_t>(v * 2147483647.0);
                // The top bytes of a 32-bit value, little-endian.
                for (int b = 4 - layout.bits / 8; b < 4; b++) out += static_cast<char>((value >> (8 * b)) & 255);
            }
        }
    }
    return out;
}
