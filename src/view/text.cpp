// Bitmap text: plain and shadowed text, and the status bar.
#include "view/text.h"

#include <cstdarg>
#include <cstdint>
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

// A font's glyphs as masks of the pixels they draw, learned once when the
// font is loaded: the general loop below reads and tests all 24 pixels of
// every glyph, which on the handheld's emulator cost a quarter of a
// microsecond a glyph, and the HUD draws some 170. A glyph wholly inside the
// font whose drawn pixels all have one palette index is plain: drawn from
// its masks wherever it is not cut by the clip rectangle. Fonts are never
// written to after loading; one that was not learned, or was freed
// (forgetFontGlyphs), takes the general loop for every glyph.
struct GlyphMasks {
    const SDL_Surface *font;
    const void *pixels;
    uint32_t rows[256]; // 4 bits a row, the top row lowest; bit j is column j
    Uint8 ink[256];     // the palette index of a plain glyph's pixels
    bool plain[256];
};

const int learnedFontLimit = 8;
GlyphMasks learned[learnedFontLimit];
int nextLearned = 0;

const GlyphMasks *masksOf(const SDL_Surface *font) {
    for (const GlyphMasks &m : learned)
        if (m.font == font && m.pixels == font->pixels) return &m;
    return nullptr;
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
    auto colourOf = [&](Uint8 index) {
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
        return lastColour;
    };
    const GlyphMasks *masks = masksOf(font);
    // A row of whole glyphs inside the clip rectangle: the same for every glyph.
    const int rowTop = static_cast<Sint16>(y);
    const bool rowInside = rowTop >= clipTop && rowTop + 6 <= clipBottom;
    for (int i = 0; text[i] != '\0'; i++) {
        const unsigned c = static_cast<unsigned char>(text[i]);
        if (masks != nullptr && rowInside && masks->plain[c]) {
            const int left = static_cast<Sint16>(x + 4 * i);
            if (left >= clipLeft && left + 4 <= clipRight) {
                uint32_t rows = masks->rows[c];
                if (rows == 0) continue;
                const Uint16 colour = colourOf(masks->ink[c]);
                Uint16 *to = screenPixels + rowTop * screenRowLength + left;
                for (int row = 0; row < 6; row++, rows >>= 4, to += screenRowLength) {
                    if (rows & 1u) to[0] = colour;
                    if (rows & 2u) to[1] = colour;
                    if (rows & 4u) to[2] = colour;
                    if (rows & 8u) to[3] = colour;
                }
                continue;
            }
        }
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
                to[column] = colourOf(index);
            }
        }
    }
    SDL_UnlockSurface(font);
    SDL_UnlockSurface(screen);
}

} // namespace

void learnFontGlyphs(SDL_Surface *font) {
    if (font == nullptr || font->format->BytesPerPixel != 1) return;
    GlyphMasks *m = nullptr;
    for (GlyphMasks &entry : learned)
        if (entry.font == font) m = &entry;
    if (m == nullptr) {
        m = &learned[nextLearned];
        nextLearned = (nextLearned + 1) % learnedFontLimit;
    }
    m->font = nullptr;
    if (SDL_LockSurface(font) < 0) return;
    const Uint8 *pixels = static_cast<const Uint8 *>(font->pixels);
    for (int c = 0; c < 256; c++) {
        // As drawGlyphs places a code's cell in the font, 16-bit field and all.
        const int top = static_cast<Sint16>(c * 6 - 192);
        m->rows[c] = 0;
        m->ink[c] = 0;
        m->plain[c] = font->w >= 4 && top >= 0 && top + 6 <= font->h;
        if (!m->plain[c]) continue;
        bool inked = false;
        for (int row = 0; row < 6; row++) {
            for (int column = 0; column < 4; column++) {
                const Uint8 index = pixels[(top + row) * font->pitch + column];
                if (index == transparentIndex) continue;
                if (inked && index != m->ink[c]) m->plain[c] = false;
                m->ink[c] = index;
                inked = true;
                m->rows[c] |= 1u << (4 * row + column);
            }
        }
    }
    m->pixels = font->pixels;
    m->font = font;
    SDL_UnlockSurface(font);
}

void forgetFontGlyphs(const SDL_Surface *font) {
    for (GlyphMasks &entry : learned)
        if (entry.font == font) entry.font = nullptr;
}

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
    if (game.screenSeen) game.showScreen(0, 10 * line, 90, 10);
}
