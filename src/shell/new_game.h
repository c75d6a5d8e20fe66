// The reset that starts a new game.
#pragma once

// Resets every per-game field and fills the city with pedestrians.
void startNewGame();
