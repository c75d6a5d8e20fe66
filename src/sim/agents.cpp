// The agent table: picking spawn points and spawning agents.
// STAND-IN until the simulation lands: nothing is ever spawned.
#include "sim/agents.h"

int pickSpawnPoint(int, SpawnClass) { return 0; }

int spawnAgent(AgentKind) { return -1; }
