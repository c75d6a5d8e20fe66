// Helpers for the drawing tests: surfaces in the screen's format and reading text back off the screen.
#pragma once

#include <SDL.h>

#include <string>

#include "test_support.h"

// A software surface in the screen's 16-bit format (openDummyScreen first).
inline SDL_Surface *makeScreenFormatSurface(int width, int height) {
    const SDL_PixelFormat *f = game.screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, f->Rmask, f->Gmask, f->Bmask, 0);
}

inline Uint16 &surfacePixel(SDL_Surface *surface, int x, int y) {
    return static_cast<Uint16 *>(surface->pixels)[y * (surface->pitch / 2) + x];
}

// Packs RGB565 components (red and blue 0..31, green 0..63).
inline Uint16 pack565(int r, int g, int b) { return static_cast<Uint16>(r * 2048 + g * 32 + b); }

// Reads `count` characters of text drawn at (x, y) in `ink`: in each 4x6
// cell exactly the glyph's ink pixels must have the ink colour (a shadow or
// other colours may lie around them); '?' marks a cell that matches no glyph.
inline std::string readText(int x, int y, int count, Uint16 ink) {
    SDL_Surface *font = game.fonts[Black];
    const Uint8 *glyphs = static_cast<const Uint8 *>(font->pixels);
    std::string text;
    for (int i = 0; i < count; i++) {
        char found = '?';
        for (int code = 32; code <= 126 && found == '?'; code++) {
            bool match = true;
            for (int row = 0; row < 6 && match; row++) {
                for (int column = 0; column < 4 && match; column++) {
                    int px = x + 4 * i + column;
                    if (px > 319) continue;
                    bool isInk = glyphs[((code - 32) * 6 + row) * font->pitch + column] == 0;
                    match = (screenPixel(px, y + row) == ink) == isInk;
                }
            }
            if (match) found = static_cast<char>(code);
        }
        text += found;
    }
    return text;
}
