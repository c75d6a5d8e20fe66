// The desktop pace: no frame sooner than one simulation tick after the last, presents in step with the display.
#include "desktop/frame_pace.h"

#include <cstdlib>

#include "desktop/environment.h"
#include "floor/game_state.h"

Uint32 (*paceClock)(void) = SDL_GetTicks;

namespace {

int (*innerEvents)(SDL_Event *event) = nullptr;
bool drainStarts = true; // the next look at the queue begins a drain
Uint32 lastDrain = 0;
bool drained = false;    // a drain has begun before

int pacedEvents(SDL_Event *event) {
    if (drainStarts) {
        // The main loop drains the queue once a frame, the title and
        // game-over screens once a pause: waiting here spaces the frames and
        // leaves the inputs to be read fresh after the wait.
        Uint32 now = paceClock();
        if (drained && now - lastDrain < framePeriodMs) {
            pauseFor(framePeriodMs - (now - lastDrain));
            now = paceClock();
        }
        lastDrain = now;
        drained = true;
        drainStarts = false;
    }
    int got = innerEvents(event);
    if (!got) drainStarts = true;
    return got;
}

} // namespace

void startFramePace() {
    // Read by sdl12-compat when the window is made: the present waits for
    // the display's refresh where the video driver can.
    setEnvironment("SDL12COMPAT_SYNC_TO_VBLANK", "1", 0);
    innerEvents = game.eventSource;
    drainStarts = true;
    drained = false;
    game.eventSource = pacedEvents;
}
