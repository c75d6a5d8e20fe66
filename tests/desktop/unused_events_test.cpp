// The event types switched off at start-up: never one the game reads.
#include <gtest/gtest.h>

#include "desktop/unused_events.h"
#include "test_support.h"

namespace {

TEST(UnusedEvents, OnlyWhatNoScreenReadsIsDropped) {
    openDummyScreen();
    ignoreUnusedEvents();
    // Read by the title screen, the main loop and the game-over screen.
    for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDL_QUIT})
        EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_ENABLE) << "type " << int(type);
    // A flood of these can no longer fill the queue.
    for (Uint8 type : {SDL_MOUSEMOTION, SDL_JOYAXISMOTION, SDL_JOYHATMOTION, SDL_MOUSEBUTTONDOWN})
        EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_IGNORE) << "type " << int(type);
    for (Uint8 type : {SDL_MOUSEMOTION, SDL_JOYAXISMOTION, SDL_JOYHATMOTION, SDL_MOUSEBUTTONDOWN, SDL_ACTIVEEVENT,
                       SDL_JOYBALLMOTION, SDL_SYSWMEVENT, SDL_VIDEORESIZE, SDL_VIDEOEXPOSE, SDL_MOUSEBUTTONUP})
        SDL_EventState(type, SDL_ENABLE);
}

} // namespace
