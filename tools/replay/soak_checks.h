// The soak's checks: what must hold of the game state after every tick of a long run.
#pragma once

#include <cstdint>

struct SoakFigures {
    uint64_t ticksChecked;  // frames of play checked; at 10 ms a frame, one tick each
    uint64_t screensChecked; // title, loading and verdict screens checked
    int peakThreats;        // most live threats seen at once
    int peakAgents;         // most slots in use at once
};

// Checks the game state at every present from now on, after whatever
// observer is installed. A breach prints one line naming it, with the game
// time, and ends the process with status 3. With `crowd`, every new game
// has its free slots filled with threats at its first frame, so the table
// is full from the start (in play a VIP is caught long before threats
// pile up that far).
void startSoakChecks(bool crowd);

SoakFigures soakFigures();
