// The host's keys and the pause, under the journal's recorder: none of them reaches the game.
#include "desktop/host_input.h"

void startHostInput(const HostInputOptions &options) { (void)options; }

void enableHostEvents() {}
