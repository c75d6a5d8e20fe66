// Minimal, deterministic writers for the BMP and WAV files the game reads, and the PNG icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

// 8 bits per pixel with a 256-entry palette; pixels top-down, one byte each.
bool writeBmp8(const std::string &path, int width, int height, const std::vector<uint8_t> &pixels,
               const std::vector<Rgb> &palette);

// 24 bits per pixel; pixels top-down.
bool writeBmp24(const std::string &path, int width, int height, const std::vector<Rgb> &pixels);

// 16-bit signed PCM, 44100 Hz, interleaved stereo.
bool writeWavStereo16(const std::string &path, const std::vector<int16_t> &samples);

// 8-bit truecolour PNG; pixels top-down.
bool writePngRgb(const std::string &path, int width, int height, const std::vector<Rgb> &pixels);

// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes);
