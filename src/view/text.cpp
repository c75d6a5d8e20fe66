// Bitmap text: plain and shadowed text, and the status bar.
#include "view/text.h"

#include <cstdarg>
#include <cstdio>

namespace {

const int textBufferSize = 4096;

// One blit per glyph; SDL clips each one to the screen and to the font, so
// codes outside the font draw nothing but still advance the pen.
void drawGlyphs(int x, int y, SDL_Surface *font, const char *text) {
    SDL_Rect source;
    SDL_Rect dest;
    for (int i = 0; text[i] != '\0'; i++) {
        unsigned c = static_cast<unsigned char>(text[i]);
        // SDL writes the clipped rectangles back, so both are set afresh.
        source.x = 0;
        source.y = static_cast<Sint16>(static_cast<int>(c) * 6 - 192);
        source.w = 4;
        source.h = 6;
        dest.x = static_cast<Sint16>(x + 4 * i);
        dest.y = static_cast<Sint16>(y);
        dest.w = 4;
        dest.h = 6;
        SDL_BlitSurface(font, &source, game.screen, &dest);
    }
}

} // namespace

int drawText(int x, int y, int colour, const char *format, ...) {
    char text[textBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    drawGlyphs(x, y, game.fonts[colour], text);
    return 0;
}

int drawShadowText(int x, int y, const char *format, ...) {
    char text[textBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    drawGlyphs(x + 1, y + 1, game.fonts[Black], text);
    drawGlyphs(x, y, game.fonts[White], text);
    return 0;
}

void showStatus(const char *text, int number, int line) {
    if (game.fonts[Black] == nullptr) return;
    SDL_Rect bar;
    bar.x = 0;
    bar.y = static_cast<Sint16>(10 * line);
    bar.w = 90;
    bar.h = 10;
    SDL_FillRect(game.screen, &bar, SDL_MapRGB(game.screen->format, 255, 255, 255));
    if (number != 0) {
        drawText(1, 10 * line + 1, Black, "%s (%d)", text, number);
    } else {
        drawText(1, 10 * line + 1, Black, "%s", text);
    }
    if (game.screenSeen) SDL_UpdateRect(game.screen, 0, 10 * line, 90, 10);
}
