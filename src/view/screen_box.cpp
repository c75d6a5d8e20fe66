// A box filled on the screen, pixel for pixel as SDL_FillRect fills it.
#include "view/screen_box.h"

#include "floor/game_state.h"

// An agent's box, its brackets and lines are each an SDL_FillRect, whose
// call, checks and clipping through the compatibility layer into SDL 2 cost
// far more than the box's 64 pixels when the crowd is drawn: the screen is
// a plain 16-bit surface, so the box is clipped as SDL clips it (the
// rectangle's intersection with the clip rectangle) and written here.
void fillScreenBox(int x, int y, int w, int h, Uint32 colour) {
    SDL_Surface *screen = game.screen;
    SDL_Rect box;
    box.x = static_cast<Sint16>(x);
    box.y = static_cast<Sint16>(y);
    box.w = static_cast<Uint16>(w);
    box.h = static_cast<Uint16>(h);
    // A colour with bits above the 16 drawn SDL spreads over pairs of
    // pixels in ways of its own; the game's colours are SDL_MapRGB's and fit.
    if (screen->format->BytesPerPixel != 2 || screen->pixels == nullptr || SDL_MUSTLOCK(screen) || colour > 0xFFFFu) {
        SDL_FillRect(screen, &box, colour);
        return;
    }
    // The clip rectangle as plain ints: SDL 1.2 keeps it in 16-bit fields,
    // SDL2 (under the builds' compatibility layer) in ints.
    const int clipX = screen->clip_rect.x, clipY = screen->clip_rect.y;
    const int clipW = screen->clip_rect.w, clipH = screen->clip_rect.h;
    if (box.w == 0 || box.h == 0 || clipW <= 0 || clipH <= 0) return;
    const int left = box.x > clipX ? box.x : clipX;
    const int right = box.x + box.w < clipX + clipW ? box.x + box.w : clipX + clipW;
    const int top = box.y > clipY ? box.y : clipY;
    const int bottom = box.y + box.h < clipY + clipH ? box.y + box.h : clipY + clipH;
    if (right <= left || bottom <= top) return;
    const Uint16 value = static_cast<Uint16>(colour);
    const int rowLength = screen->pitch / 2;
    Uint16 *row = static_cast<Uint16 *>(screen->pixels) + top * rowLength + left;
    const int width = right - left;
    for (int r = top; r < bottom; r++, row += rowLength)
        for (int c = 0; c < width; c++) row[c] = value;
}
