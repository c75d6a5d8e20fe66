// The SDL events the game never reads, switched off where SDL queues them.
#include "desktop/unused_events.h"

#include <SDL.h>

void ignoreUnusedEvents() {
    // Every screen and the main loop pass over these types; dropping them at
    // the source changes nothing they do. SDL_VIDEOEXPOSE stays: the title
    // and game-over screens show themselves again when a desktop window that
    // covered them moves away.
    const Uint8 unused[] = {SDL_ACTIVEEVENT,   SDL_MOUSEMOTION,   SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                            SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION,    SDL_SYSWMEVENT,
                            SDL_VIDEORESIZE};
    for (Uint8 type : unused) SDL_EventState(type, SDL_IGNORE);
}
