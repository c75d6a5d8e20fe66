// The modal screens' wait for the player's release, with the exit rule.
#include "shell/release_wait.h"

#include <cstdlib>

#include "floor/game_state.h"
#include "floor/process_exit.h"
#include "play/control_codes.h"

void waitForRelease(QueueAfterRelease rest) {
    const uint32_t start = ticksNow();
    bool released = false;
    SDL_Event event;
    while (!released) {
        pauseFor(10);
        while (pollInput(&event)) {
            switch (event.type) {
            case SDL_JOYBUTTONUP:
            case SDL_KEYUP:
                if (isExitControl(event)) exitProcess(0);
                // Exactly ReleaseWaitMs is still too soon.
                if (ticksNow() - start > ReleaseWaitMs) released = true;
                if (released && rest == LeaveRest) return;
                break;
            case SDL_QUIT:
                exitProcess(0);
            case SDL_VIDEOEXPOSE:
                // A desktop window was covered: the unchanged screen again.
                presentScreen(0);
                break;
            default:
                break; // presses and everything else
            }
        }
    }
}
