// One frame of a running game and the per-tick spawn schedule.
// STAND-IN until the frame driver lands: presents the screen as it is.
#include "play/frame.h"

#include "shell/game_state.h"

void runFrame() {
    SDL_UpdateRect(game.screen, 0, 0, 320, 240);
    SDL_Delay(10);
}

void runSpawnSchedule() {}
