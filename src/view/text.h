// Bitmap text from the 4x6 font in five ink colours.
#pragma once

#include "floor/game_state.h"

using FontSet = SDL_Surface *[5];

// The font's colour key: its transparent palette index (0 is the ink).
const int FontTransparentIndex = 1;

// Learns a loaded font's glyphs as masks, so that text in it is drawn from
// them; learned again after its pixels change. Forgetting it (before it is
// freed) sends it back to the general drawing, as for a font never learned.
void learnFontGlyphs(SDL_Surface *font);
void forgetFontGlyphs(const SDL_Surface *font);

int drawText(int x, int y, int colour, const char *format, ...) __attribute__((format(printf, 4, 5)));
int drawShadowText(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
void showStatus(const char *text, int number, int line);
