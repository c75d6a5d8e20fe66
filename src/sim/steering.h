// One simulation step of one agent.
#pragma once

#include "floor/game_state.h"

void stepAgent(Agent *agent);

// Moves choice on (wrapping) to the first neighbour not in the agent's recent ring.
void avoidRecent(Agent *agent, int *choice);
