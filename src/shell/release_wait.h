// The modal screens' wait for the player's release, with the exit rule.
#pragma once

#include <cstdint>

// Releases this soon after a modal screen appears are still from whatever
// the player was doing before it: only a release more than this many
// milliseconds later counts.
const uint32_t ReleaseWaitMs = 500;

// What a modal screen leaves of the queue once a release counts.
enum QueueAfterRelease {
    ExamineRest, // looks at the rest of the queue too: an exit input behind the release still quits
    LeaveRest,   // returns at once and leaves the rest to the main loop
};

// Waits, looking at the queue every 10 ms, for a release that counts; an
// exit input or SDL_QUIT ends the process through exit(0). The wait starts
// from a reading of the clock taken on entry.
void waitForRelease(QueueAfterRelease rest);
