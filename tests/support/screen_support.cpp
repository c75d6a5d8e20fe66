// The test helpers that open the game's screen, read its fonts and answer its verdicts: they need
// the shell (or SDL 1.2's own events), so they sit apart from test_support.cpp, which a simulation
// test links with the floor alone and the web build's suites link too.
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "shell/assets.h"
#include "test_support.h"
#include "view/text.h"

void openDummyScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
    }
    // Setting the mode again leaks inside SDL, so a screen already open is reused.
    SDL_Surface *open = SDL_GetVideoSurface();
    if (open != nullptr && open->w == 320 && open->h == 240 && open->format->BitsPerPixel == 16) {
        game.screen = open;
        game.screenSeen = screenIsSeen();
        return;
    }
    game.screen = SDL_SetVideoMode(320, 240, 16, 0);
    ASSERT_NE(game.screen, nullptr) << SDL_GetError();
    game.screenSeen = screenIsSeen();
}

void loadTestFonts() {
    std::string cwd = buildDir();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    loadFontSet();
}

void freeTestFonts() {
    for (SDL_Surface *&font : game.fonts) {
        forgetFontGlyphs(font);
        SDL_FreeSurface(font);
        font = nullptr;
    }
}

void dismissNextVerdict() {
    SDL_Event release{};
    release.type = SDL_KEYUP;
    release.key.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    release.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&release), 0) << SDL_GetError();
    useFakeClock(fakeTicks(), 600);
}
