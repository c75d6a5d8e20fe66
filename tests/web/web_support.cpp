// The web build's dummy screen for its suites: its SDL layer has no SDL_GetVideoSurface to reuse one.
#include <cstdlib>

#include <gtest/gtest.h>

#include "test_support.h"

// As tests/support/screen_support.cpp opens it, the mode set once.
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
