// One simulation step of one agent.
// STAND-IN until the simulation lands: agents stand still.
#include "sim/steering.h"

void stepAgent(Agent *) {}

void avoidRecent(Agent *, int *) {}
