// A box filled on the screen, pixel for pixel as SDL_FillRect fills it.
#include "view/screen_box.h"

#include "shell/game_state.h"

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
    const SDL_Rect &clip = screen->clip_rect;
    if (box.w == 0 || box.h == 0 || clip.w == 0 || clip.h == 0) return;
    const int left = box.x > clip.x ? box.x : clip.x;
    const int right = box.x + box.w < clip.x + clip.w ? box.x + box.w : clip.x + clip.w;
    const int top = box.y > clip.y ? box.y : clip.y;
    const int bottom = box.y + box.h < clip.y + clip.h ? box.y + box.h : clip.y + clip.h;
    if (right <= left || bottom <= top) return;
    const Uint16 value = static_cast<Uint16>(colour);
    const int rowLength = screen->pitch / 2;
    Uint16 *row = static_cast<Uint16 *>(screen->pixels) + top * rowLength + left;
    const int width = right - left;
    for (int r = top; r < bottom; r++, row += rowLength)
        for (int c = 0; c < width; c++) row[c] = value;
}
