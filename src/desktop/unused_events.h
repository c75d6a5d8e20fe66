// The SDL events the game never reads, switched off where SDL queues them.
#pragma once

// Tells SDL to drop mouse, joystick axis, ball and hat, window and system
// events as they arrive. Only keys, joystick buttons, quit requests and
// exposures (the window needs drawing again; rare) are queued, so a flood of
// motion cannot fill SDL's queue (128 events) and push out the presses and
// releases that come after it.
void ignoreUnusedEvents();
