// The one GameState instance, and whether its screen can be seen.
#include "floor/game_state.h"

#include <cstdlib>
#include <cstring>

GameState game;

void updateSdlScreen(int x, int y, int w, int h) {
    SDL_UpdateRect(game.screen, x, y, static_cast<Uint32>(w), static_cast<Uint32>(h));
}

bool screenIsSeen() {
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr) return true;
    // The dummy driver asked to save every presented frame as a picture is
    // watched after all, through those pictures.
    const char *saved = getenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    if (strcmp(driver, "dummy") == 0 && saved != nullptr && saved[0] != '\0' && strcmp(saved, "0") != 0) return true;
    return strcmp(driver, "dummy") != 0 && strcmp(driver, "offscreen") != 0;
}
