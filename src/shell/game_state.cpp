// The one GameState instance, and whether its screen can be seen.
#include "shell/game_state.h"

#include <cstring>

GameState game;

bool screenIsSeen() {
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr) return true;
    return strcmp(driver, "dummy") != 0 && strcmp(driver, "offscreen") != 0;
}
