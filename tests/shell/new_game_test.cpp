// Filling the city for a new game, on the spawning tests' small map.
#include <gtest/gtest.h>

#include "shell/new_game.h"
#include "sim/agents.h"
#include "../sim/spawn_fixture.h"

namespace {

TEST_F(SpawnTest, NewGameFillsThreeQuartersOfTheCityWithWalkers) {
    makeAgentTable(1024);
    placeAgent(900, Threat, 1.0f, 1.0f);
    game.threatCount = 1;
    game.vipCount = 2;
    game.score = 1234;
    useFakeClock(5000);
    startNewGame();

    EXPECT_EQ(fakeClockReads(), 1);
    EXPECT_EQ(game.gameStartTicks, 5000u);
    EXPECT_EQ(game.gameRunning, 1);
    EXPECT_EQ(game.threatCount, 0);
    EXPECT_EQ(game.vipCount, 0);
    EXPECT_EQ(game.score, 0);
    for (int slot = 0; slot < 1024; slot++) {
        const Agent &agent = game.agents[slot];
        if (slot >= 768) {
            EXPECT_EQ(agent.kind, Free) << slot;
            continue;
        }
        ASSERT_EQ(agent.kind, Pedestrian) << slot;
        // Every waypoint is at least 20 from the pedestrian spawn points and a
        // pedestrian walks under 0.04 per step, so each one has taken 100
        // straight steps from its spawn point without a turn.
        const SpawnPoint &origin = game.spawnPoints[agent.x < 300 ? 3 : 5];
        float x = static_cast<float>(origin.x);
        float y = static_cast<float>(origin.y);
        for (int step = 0; step < 100; step++) {
            x = x + agent.vx;
            y = y + agent.vy;
        }
        EXPECT_EQ(agent.x, x) << slot;
        EXPECT_EQ(agent.y, y) << slot;
    }
}

} // namespace
