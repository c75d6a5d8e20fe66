// Colours with room for lighting maths, and their exact RGB565 steps on output.
#pragma once

#include <algorithm>
#include <cmath>

#include "bmp_write.h"

struct Colour {
    double r, g, b;
};

// 4x4 ordered dither, then the exact RGB565 steps: red and blue by 8, green by
// 4, so the game's conversion to its 16-bit screen format loses nothing.
inline Rgb quantise(Colour c, int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    double t = (bayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
    auto q = [&](double v, int step, int top) {
        int s = static_cast<int>(std::floor(v / step + 0.5 + t));
        return static_cast<uint8_t>(std::clamp(s * step, 0, top));
    };
    return {q(c.r, 8, 248), q(c.g, 4, 252), q(c.b, 8, 248)};
}
