// The one GameState instance.
#include "shell/game_state.h"

GameState game;
