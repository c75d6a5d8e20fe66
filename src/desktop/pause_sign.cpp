// The host's "Paused" sign, drawn over a copy of the game's picture while the game stands still.
#include "desktop/pause_sign.h"

#include <cstdint>

namespace {

// The sign's six letters, 5 by 7, a row a byte with the leftmost pixel in
// bit 4: the game's own 4x6 font lives in its data and belongs to the game's
// screens, and the host draws nothing through the game.
struct Glyph {
    uint8_t rows[7];
};
const Glyph paused[] = {
    {{0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, // P
    {{0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, // a
    {{0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}}, // u
    {{0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}}, // s
    {{0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, // e
    {{0x01, 0x01, 0x0F, 0x11, 0x11, 0x11, 0x0F}}, // d
};
const int glyphCount = static_cast<int>(sizeof paused / sizeof paused[0]);
const int glyphWidth = 5, glyphHeight = 7;
const int dot = 2;            // each glyph pixel a 2x2 block: readable at 1x, crisp when scaled
const int letterGap = 1;      // glyph pixels between letters
const int padX = 8, padY = 6; // dark space around the word, in screen pixels

void fill(SDL_Surface *picture, int x, int y, int w, int h, Uint32 colour) {
    SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_FillRect(picture, &rect, colour);
}

} // namespace

void drawPausedSign(SDL_Surface *picture) {
    if (picture == nullptr) return;
    const int textW = (glyphCount * glyphWidth + (glyphCount - 1) * letterGap) * dot;
    const int textH = glyphHeight * dot;
    // A black outline, a light border, a dark field: the sign stands out
    // the same over the dark streets, the pale roofs and the crosshair.
    const int boxW = textW + 2 * padX + 4, boxH = textH + 2 * padY + 4;
    const int left = (picture->w - boxW) / 2, top = (picture->h - boxH) / 2;
    const Uint32 outline = SDL_MapRGB(picture->format, 0, 0, 0);
    const Uint32 border = SDL_MapRGB(picture->format, 224, 224, 224);
    const Uint32 field = SDL_MapRGB(picture->format, 24, 28, 40);
    const Uint32 ink = SDL_MapRGB(picture->format, 255, 255, 255);
    // SDL_FillRect clips to the picture: a smaller one is never written past.
    fill(picture, left, top, boxW, boxH, outline);
    fill(picture, left + 1, top + 1, boxW - 2, boxH - 2, border);
    fill(picture, left + 2, top + 2, boxW - 4, boxH - 4, field);
    const int textLeft = left + 2 + padX, textTop = top + 2 + padY;
    for (int g = 0; g < glyphCount; g++) {
        const int glyphLeft = textLeft + g * (glyphWidth + letterGap) * dot;
        for (int row = 0; row < glyphHeight; row++) {
            for (int column = 0; column < glyphWidth; column++) {
                if ((paused[g].rows[row] >> (glyphWidth - 1 - column)) & 1) {
                    fill(picture, glyphLeft + column * dot, textTop + row * dot, dot, dot, ink);
                }
            }
        }
    }
}
