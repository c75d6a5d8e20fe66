// Ten minutes of game time on the city fixture with a fixed seed: the
// counters, the VIP limit and the positions hold after every step.
#include <gtest/gtest.h>

#include <cstdlib>

#include "play/frame.h"
#include "sim/agents.h"
#include "sim/steering.h"
#include "shell/new_game.h"
#include "../sim/sim_fixture.h"

namespace {

class CityRun : public SimTest {
protected:
    SDL_Surface *city = nullptr;

    void SetUp() override {
        SimTest::SetUp();
        city = makeCityMap();
        game.aiMap = city;
        build();
        makeAgentTable(1024);
    }

    void TearDown() override {
        SimTest::TearDown();
        SDL_FreeSurface(city);
    }

    // The frame driver's own spawn schedule, tick by tick, plus extra requests
    // that push the VIP limit and the threat numbers harder than play does.
    static void spawnTick(int tick) {
        runSpawnSchedule();
        game.simClock += 10;
        if (tick % 700 == 350) spawnAgent(Vip);
        if (tick % 250 == 100) spawnAgent(Threat);
    }
};

TEST_F(CityRun, TenMinutesKeepTheInvariants) {
    useFakeClock(0, 600);
    srand(20240611);
    startNewGame();
    int gameTick = 0;
    int games = 1;
    int arrivals = 0;
    int mostThreats = 0;
    int fullTables = 0;
    for (int tick = 0; tick < 60000; tick++) {
        for (int slot = 0; slot < game.agentCapacity; slot++) {
            Agent &agent = game.agents[slot];
            stepAgent(&agent);
            if (game.gameRunning == 0) break;
            if (agent.kind == Threat || agent.kind == Vip || agent.kind == Pedestrian) {
                ASSERT_TRUE(agent.x >= 0.0f && agent.x < 800.0f && agent.y >= 0.0f && agent.y < 600.0f)
                    << "slot " << slot << " kind " << agent.kind << " at " << agent.x << ", " << agent.y << " on tick " << tick;
            }
        }
        if (game.gameRunning == 0) {
            arrivals += game.vipSafeTrips;
            ASSERT_EQ(game.verdict, VipKilled) << "tick " << tick;
            startNewGame();
            games++;
            gameTick = 0;
        } else {
            spawnTick(gameTick++);
        }

        int threats = 0;
        int vips = 0;
        int free = 0;
        for (int slot = 0; slot < game.agentCapacity; slot++) {
            threats += game.agents[slot].kind == Threat;
            vips += game.agents[slot].kind == Vip;
            free += game.agents[slot].kind == Free;
        }
        ASSERT_EQ(game.threatCount, threats) << "tick " << tick;
        ASSERT_EQ(game.vipCount, vips) << "tick " << tick;
        ASSERT_LE(vips, 3) << "tick " << tick;
        if (threats > mostThreats) mostThreats = threats;
        fullTables += free == 0;
    }
    arrivals += game.vipSafeTrips;
    // The run went through the interesting paths: games ended by catches,
    // VIPs that arrived and a crowd of threats.
    EXPECT_GT(games, 1);
    EXPECT_GT(arrivals, 0);
    EXPECT_GT(mostThreats, 10);
    RecordProperty("games", games);
    RecordProperty("arrivals", arrivals);
    RecordProperty("mostThreats", mostThreats);
    RecordProperty("fullTableTicks", fullTables);
}

} // namespace
