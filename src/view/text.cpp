// Bitmap text: plain and shadowed text, and the status bar.
#include "view/text.h"

#include <cstdarg>
#include <cstdio>

namespace {

const int textBufferSize = 4096;

// The font's transparent palette index (its colour key); 0 is ink.
const Uint8 transparentIndex = FontTransparentIndex;

// One glyph through SDL: the way any font is drawn when it is not an 8-bit
// palettised picture going onto the 16-bit screen. SDL clips each glyph to
// the screen and to the font, so codes outside the font draw nothing but
// still advance the pen.
void blitGlyphs(int x, int y, SDL_Surface *font, const char *text) {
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

// The same pixels as blitGlyphs, written straight into the screen. A blit
// through SDL costs far more than its 24 pixels (the call, the clipping,
// the colour map's checks), and the HUD draws some 170 glyphs a frame: on
// a machine without an FPU that was most of a frame's time outside the
// city view. Each glyph is clipped as SDL clips it (to the font, moving the
// destination with it, then to the screen's clip rectangle), every pixel
// but the colour key takes its palette colour mapped into the screen's
// format, as SDL's colour map does.
void drawGlyphs(int x, int y, SDL_Surface *font, const char *text) {
    SDL_Surface *screen = game.screen;
    const SDL_Palette *palette = font->format->palette;
    if (font->format->BytesPerPixel != 1 || palette == nullptr || screen->format->BytesPerPixel != 2) {
        blitGlyphs(x, y, font, text);
        return;
    }
    if (text[0] == '\0') return;
    if (SDL_LockSurface(screen) < 0) return;
    if (SDL_LockSurface(font) < 0) {
        SDL_UnlockSurface(screen);
        return;
    }
    // The last palette entry mapped: the font's glyphs use one ink.
    int lastIndex = -1;
    Uint16 lastColour = 0;
    const int clipLeft = screen->clip_rect.x;
    const int clipTop = screen->clip_rect.y;
    const int clipRight = clipLeft + screen->clip_rect.w;
    const int clipBottom = clipTop + screen->clip_rect.h;
    const Uint8 *fontPixels = static_cast<const Uint8 *>(font->pixels);
    Uint16 *screenPixels = static_cast<Uint16 *>(screen->pixels);
    const int screenRowLength = screen->pitch / 2;
    for (int i = 0; text[i] != '\0'; i++) {
        const unsigned c = static_cast<unsigned char>(text[i]);
        // The rectangles as blitGlyphs hands them to SDL, 16-bit fields and all.
        int sourceX = 0;
        int sourceY = static_cast<Sint16>(static_cast<int>(c) * 6 - 192);
        int w = 4;
        int h = 6;
        int destX = static_cast<Sint16>(x + 4 * i);
        int destY = static_cast<Sint16>(y);
        // To the font.
        if (sourceX < 0) {
            w += sourceX;
            destX -= sourceX;
            sourceX = 0;
        }
        if (font->w - sourceX < w) w = font->w - sourceX;
        if (sourceY < 0) {
            h += sourceY;
            destY -= sourceY;
            sourceY = 0;
        }
        if (font->h - sourceY < h) h = font->h - sourceY;
        // To the screen's clip rectangle.
        if (clipLeft > destX) {
            w -= clipLeft - destX;
            sourceX += clipLeft - destX;
            destX = clipLeft;
        }
        if (destX + w > clipRight) w = clipRight - destX;
        if (clipTop > destY) {
            h -= clipTop - destY;
            sourceY += clipTop - destY;
            destY = clipTop;
        }
        if (destY + h > clipBottom) h = clipBottom - destY;
        if (w <= 0 || h <= 0) continue;

        for (int row = 0; row < h; row++) {
            const Uint8 *from = fontPixels + (sourceY + row) * font->pitch + sourceX;
            Uint16 *to = screenPixels + (destY + row) * screenRowLength + destX;
            for (int column = 0; column < w; column++) {
                const Uint8 index = from[column];
                if (index == transparentIndex) continue;
                if (index != lastIndex) {
                    // An index past the palette maps to 0, as in SDL's own map.
                    if (index < palette->ncolors) {
                        const SDL_Color colour = palette->colors[index];
                        lastColour = static_cast<Uint16>(SDL_MapRGB(screen->format, colour.r, colour.g, colour.b));
                    } else {
                        lastColour = 0;
                    }
                    lastIndex = index;
                }
                to[column] = lastColour;
            }
        }
    }
    SDL_UnlockSurface(font);
    SDL_UnlockSurface(screen);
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
