// The new-game reset: every per-game field, what survives, and when the clock is read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "floor/game_state.h"
#include "shell/new_game.h"
#include "sim/nav_graph.h"
#include "test_support.h"

namespace {

// What the game looked like when startNewGame first read the clock.
int clockReads = 0;
int pedestriansAtRead = -1;
int runningAtRead = -1;

Uint32 recordingClock() {
    if (clockReads++ > 0) return 70000;
    pedestriansAtRead = 0;
    for (int slot = 0; slot < game.agentCapacity; slot++) pedestriansAtRead += game.agents[slot].kind == Pedestrian;
    runningAtRead = game.gameRunning;
    return 70000;
}

TEST(NewGame, ResetsEveryPerGameFieldAndReadsTheClockAfterTheCrowdWalked) {
    resetGameState();
    // Open ground with two waypoints and one pedestrian spawn point.
    SDL_Surface *map = make8BitSurface(800, 600, 0);
    setPixel8(map, 150, 150, MapWaypoint);
    setPixel8(map, 400, 150, MapWaypoint);
    setPixel8(map, 200, 200, MapPedestrianSpawn);
    game.aiMap = map;
    buildNavGraph();
    makeAgentTable(1024);
    srand(7);

    // The end of a finished game: everything per-game is dirty.
    game.gameRunning = 0;
    game.gameStartTicks = game.fpsStartTicks = 11;
    game.simClock = 12;
    game.frameCount = 99;
    game.score = -5000;
    game.threatsNeutralized = game.pedestriansWasted = game.vipSafeTrips = 3;
    game.shotCooldown = 1500;
    game.threatCount = 2;
    game.vipCount = 1;
    game.threatSpawnInterval = game.nextThreatSpawn = game.vipSpawnInterval = game.nextVipSpawn = 1.5f;
    game.inputFlags = PanLeft | ZoomInHeld;
    game.cameraX = game.cameraY = game.panVelocityX = game.panVelocityY = 3.0f;
    game.zoom = game.targetZoom = 0.25f;
    game.viewOffsetX = game.viewOffsetY = game.swayX = game.swayY = 4.0f;
    game.swayClock = 2048;
    game.profiledAgent = &game.agents[1000];
    game.agents[1000].kind = Threat;
    game.agents[1023].kind = Vip;
    // What carries over from game to game.
    game.volumeDivisor.store(32);
    game.lastVipCount = 1;
    game.lastThreatCount = 2;
    game.vipCountChangedAt = 123;
    game.threatCountChangedAt = 456;

    clockReads = 0;
    game.tickSource = recordingClock;
    startNewGame();

    // The pre-population runs before the game is marked running and before
    // the clock is read, so its cost is not game time.
    EXPECT_EQ(clockReads, 1);
    EXPECT_EQ(pedestriansAtRead, 768);
    EXPECT_EQ(runningAtRead, 0);

    EXPECT_EQ(game.gameRunning, 1);
    EXPECT_EQ(game.gameStartTicks, 70000u);
    EXPECT_EQ(game.fpsStartTicks, 70000u);
    EXPECT_EQ(game.simClock, 70000);
    EXPECT_EQ(game.frameCount, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.threatsNeutralized, 0);
    EXPECT_EQ(game.pedestriansWasted, 0);
    EXPECT_EQ(game.vipSafeTrips, 0);
    EXPECT_EQ(game.shotCooldown, 0);
    EXPECT_EQ(game.threatCount, 0);
    EXPECT_EQ(game.vipCount, 0);
    EXPECT_EQ(game.threatSpawnInterval, 8000.0f);
    EXPECT_EQ(game.nextThreatSpawn, 3000.0f);
    EXPECT_EQ(game.vipSpawnInterval, 20000.0f);
    EXPECT_EQ(game.nextVipSpawn, 2000.0f);
    EXPECT_EQ(game.inputFlags, 0u);
    for (float value : {game.cameraX, game.cameraY, game.panVelocityX, game.panVelocityY, game.viewOffsetX,
                        game.viewOffsetY, game.swayX, game.swayY})
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(game.zoom, 1.0f);
    EXPECT_EQ(game.targetZoom, 1.0f);
    EXPECT_EQ(game.swayClock, 0);
    EXPECT_EQ(game.profiledAgent, nullptr);
    EXPECT_EQ(game.agents[1000].kind, Free);
    EXPECT_EQ(game.agents[1023].kind, Free);

    EXPECT_EQ(game.volumeDivisor.load(), 32);
    EXPECT_EQ(game.lastVipCount, 1);
    EXPECT_EQ(game.lastThreatCount, 2);
    EXPECT_EQ(game.vipCountChangedAt, 123u);
    EXPECT_EQ(game.threatCountChangedAt, 456u);
    EXPECT_EQ(game.aiMap, map);
    EXPECT_EQ(game.waypointCount, 2);

    freeNavGraph();
    game.aiMap = nullptr;
    SDL_FreeSurface(map);
    resetGameState();
}

} // namespace
