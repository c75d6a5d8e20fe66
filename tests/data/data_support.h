// Helpers for the tests of the generated data files.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

// Path of a generated file in the build's data directory.
inline std::string dataPath(const std::string &name) { return buildDir() + "/data/" + name; }

// Loads a generated picture; fails the test when SDL cannot read it.
inline SDL_Surface *loadData(const std::string &name) {
    SDL_Surface *surface = SDL_LoadBMP(dataPath(name).c_str());
    EXPECT_NE(surface, nullptr) << name << ": " << SDL_GetError();
    return surface;
}

// The red, green and blue bytes of a 24-bit picture's pixel.
struct Bytes {
    int r, g, b;
};

inline Bytes pixel24(SDL_Surface *s, int x, int y) {
    Uint32 value = 0;
    const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * 3;
    value = static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16;
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}
