// The agent table: picking spawn points and spawning agents.
#pragma once

#include "floor/game_state.h"

// Index in spawnPoints of the n-th point (from 0) of class c.
int pickSpawnPoint(int n, SpawnClass c);

// Creates a Threat, Vip or Pedestrian in the lowest free slot; returns its
// slot, 0 for a refused VIP, -1 when the table is full.
int spawnAgent(AgentKind kind);
