// A screen's pixel as RGB565, whatever the screen's own format: what a frame's CRC and a screenshot read.
#include "record/screen_pixels.h"

#include <cstring>

bool storedAsRgb565(const SDL_PixelFormat *format) {
    return format->BytesPerPixel == 2 && format->Rmask == 0xF800 && format->Gmask == 0x07E0 && format->Bmask == 0x001F;
}

Uint16 pixelAsRgb565(const SDL_PixelFormat *format, const Uint8 *line, int x) {
    if (storedAsRgb565(format)) {
        Uint16 value;
        memcpy(&value, line + 2 * x, 2);
        return value;
    }
    Uint32 pixel = 0;
    memcpy(&pixel, line + x * format->BytesPerPixel, format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, const_cast<SDL_PixelFormat *>(format), &r, &g, &b);
    return static_cast<Uint16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
