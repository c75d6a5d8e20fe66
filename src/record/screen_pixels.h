// A screen's pixel as RGB565, whatever the screen's own format: what a frame's CRC and a screenshot read.
#pragma once

#include <SDL.h>

// Whether the pixels are stored as RGB565 already (16 bits, the usual masks).
bool storedAsRgb565(const SDL_PixelFormat *format);

// Pixel `x` of `line` (a row of a locked surface of that format) as RGB565:
// its own value when stored so, else its colour narrowed to 5, 6 and 5 bits.
Uint16 pixelAsRgb565(const SDL_PixelFormat *format, const Uint8 *line, int x);
