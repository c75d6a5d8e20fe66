// The host's keys and the pause, under the journal's recorder: none of them reaches the game.
#pragma once

struct HostInputOptions {
    bool pauseOnFocusLoss = false; // the window losing focus pauses the game
};

// From now on the game's events and clock come through the host: Alt+Enter
// and F11 toggle full screen, Pause and P pause, F12 saves a screenshot, a
// resized window is shown again; those events never reach the game. While
// paused the game's clock stands still: a frame after the pause is as far
// in game time from the one before it as any two frames in a row. Put in
// place below the recorder, so a journal holds neither the host's keys nor
// the paused time, and replays the same.
void startHostInput(const HostInputOptions &options);

// Queues the window's focus and resize events again (start-up switches off
// the events the game never reads); the host reads them.
void enableHostEvents();
