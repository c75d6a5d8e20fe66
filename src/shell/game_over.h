// The modal verdict screen that ends a game.
#pragma once

#include "floor/game_state.h"

// Ends the running game, shows the verdict and waits; returns for another
// game or exits the process on an exit input.
void showGameOver(GameOverReason reason);

// Shows the verdict recorded by endGame, if any, and clears it: true when
// a verdict was shown.
bool showPendingVerdict();

// Fills [x1, x2) x [y1, y2) of the screen with 0xRRGGBB.
void fillRect(int x1, int y1, int x2, int y2, uint32_t rgb);
