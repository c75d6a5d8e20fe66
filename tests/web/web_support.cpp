// The test helpers the web build's suites need, whose SDL layer lacks what the whole support uses.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "test_support.h"

// As tests/support/test_support.cpp and screen_support.cpp do it; those also
// start processes and push SDL 1.2 events, which the web build has no use for.
void resetGameState() {
    game.~GameState();
    new (&game) GameState{};
}

void openDummyScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
    }
    static SDL_Surface *open = nullptr;
    if (open == nullptr) open = SDL_SetVideoMode(320, 240, 16, 0);
    ASSERT_NE(open, nullptr) << SDL_GetError();
    game.screen = open;
}

namespace {

Uint16 &pixelOf(int x, int y) {
    return static_cast<Uint16 *>(game.screen->pixels)[y * (game.screen->pitch / 2) + x];
}

} // namespace

Uint16 screenPixel(int x, int y) { return pixelOf(x, y); }

void setScreenPixel(int x, int y, Uint16 value) { pixelOf(x, y) = value; }

void fillScreen(Uint16 value) {
    for (int y = 0; y < game.screen->h; y++)
        for (int x = 0; x < game.screen->w; x++) pixelOf(x, y) = value;
}
