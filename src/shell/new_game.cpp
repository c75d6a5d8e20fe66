// The reset that starts a new game.
#include "shell/new_game.h"

#include "floor/game_state.h"
#include "floor/rules.h"
#include "floor/saturate.h"
#include "sim/agents.h"
#include "sim/steering.h"

void startNewGame() {
    game.zoom = 1.0f;
    game.targetZoom = 1.0f;
    game.cameraX = game.cameraY = 0;
    game.panVelocityX = game.panVelocityY = 0;
    game.viewOffsetX = game.viewOffsetY = 0;
    game.swayX = game.swayY = 0;
    game.inputFlags = 0;

    game.shotCooldown = 0;
    game.score = 0;
    game.vipCount = 0;
    game.threatCount = 0;
    game.vipSafeTrips = 0;
    game.pedestriansWasted = 0;
    game.threatsNeutralized = 0;
    game.profiledAgent = nullptr;
    game.swayClock = 0;
    game.verdict = NoVerdict;

    for (int i = 0; i < game.agentCapacity; i++) game.agents[i].kind = Free;

    // Pre-walk every pedestrian for one second before the next one appears,
    // so the city does not start with crowds standing on the spawn points.
    int pedestrians = truncSat(static_cast<float>(game.agentCapacity) * PedestrianShare);
    for (int p = 0; p < pedestrians; p++) {
        int slot = spawnAgent(Pedestrian);
        if (slot < 0) break; // table full: nothing was created
        for (int s = 0; s < 100; s++) stepAgent(&game.agents[slot]);
    }

    game.nextVipSpawn = FirstVipDueMs;
    game.vipSpawnInterval = VipIntervalMs;
    game.nextThreatSpawn = FirstThreatDueMs;
    game.threatSpawnInterval = ThreatIntervalMs;

    uint32_t t = ticksNow();
    game.frameCount = 0;
    game.gameRunning = 1;
    game.gameStartTicks = t;
    game.fpsStartTicks = t;
    game.simClock = static_cast<int32_t>(t);
}
