// A seeded player that plays like a person, on a virtual clock, for the headless runner.
#pragma once

#include <cstdint>

struct RandomPlayerSettings {
    uint64_t seed = 1;
    uint32_t frameMs = 16;      // virtual time one frame of play takes
    uint64_t gameTimeMs = 0;    // stop (SDL_QUIT) once this much game time has been played
    bool shoots = true;         // without: pans and zooms only, and never leaves its post
};

// Installs the player as the game's clock, event queue and pause, and as a
// present observer (a frame of play advances the clock by frameMs). Install
// it before a recorder or a run report, which then wrap and watch it.
void startRandomPlayer(const RandomPlayerSettings &settings);
