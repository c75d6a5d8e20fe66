// The game's start-up sequence and main loop, called by main().
#pragma once

// Start-up, title screen and the endless main loop. Returns 0 when SDL_QUIT
// arrives during play; every other ending goes through exit().
int gameMain(int argc, char **argv);
