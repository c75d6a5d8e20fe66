// Picking spawn points and spawning agents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/agents.h"
#include "spawn_fixture.h"

namespace {

TEST_F(SpawnTest, PickSpawnPointCountsWithinTheClass) {
    struct Case {
        int n;
        SpawnClass c;
        int expected;
    };
    const Case cases[] = {{0, VipPoint, 0}, {2, VipPoint, 2}, {0, ThreatSpawn, 4}, {0, PedestrianSpawn, 3},
                          {1, PedestrianSpawn, 5}, {3, VipPoint, 6}, {1, ThreatSpawn, 6}};
    for (const Case &c : cases) EXPECT_EQ(pickSpawnPoint(c.n, c.c), c.expected) << c.n << " of class " << c.c;
    freeNavGraph();
    EXPECT_EQ(pickSpawnPoint(0, VipPoint), 0);
}

TEST_F(SpawnTest, ThreatAndPedestrianDrawOriginThenSpeed) {
    struct Case {
        AgentKind kind;
        SpawnClass c;
        int classCount;
    };
    const Case cases[] = {{Threat, ThreatSpawn, 1}, {Pedestrian, PedestrianSpawn, 2}};
    for (const Case &c : cases) {
        for (unsigned seed = 1; seed <= 6; seed++) {
            makeAgentTable(16);
            game.threatCount = 0;
            srand(seed);
            int r0 = rand(), r1 = rand(), r2 = rand();
            srand(seed);
            ASSERT_EQ(spawnAgent(c.kind), 0);
            EXPECT_EQ(rand(), r2) << "exactly two numbers drawn";
            const Agent &agent = game.agents[0];
            EXPECT_EQ(agent.kind, c.kind);
            expectHeadingForNearestWaypoint(agent, pickSpawnPoint(r0 % c.classCount, c.c));
            EXPECT_EQ(agent.speed, expectedSpeed(r1, c.kind == Pedestrian));
            EXPECT_EQ(game.threatCount, c.kind == Threat ? 1 : 0);
            if (c.kind == Threat) {
                EXPECT_EQ(agent.target, -1);
            }
            EXPECT_EQ(game.vipCount, 0);
        }
    }
}

TEST_F(SpawnTest, VipGetsADestinationAtLeast20Away) {
    for (unsigned seed = 1; seed <= 40; seed++) {
        makeAgentTable(16);
        game.vipCount = 0;
        srand(seed);
        std::vector<int> draws;
        for (int i = 0; i < 40; i++) draws.push_back(rand());
        srand(seed);
        ASSERT_EQ(spawnAgent(Vip), 0);
        const Agent &agent = game.agents[0];
        int origin = pickSpawnPoint(draws[0] % 3, VipPoint);
        // Origins 0 and 1 are only 10 apart: both must travel to point 2.
        size_t used = 1;
        int destination;
        do {
            destination = pickSpawnPoint(draws[used++] % 3, VipPoint);
        } while (std::abs(game.spawnPoints[destination].x - game.spawnPoints[origin].x) < 20);
        EXPECT_EQ(agent.target, destination);
        if (origin != 2) {
            EXPECT_EQ(agent.target, 2);
        }
        EXPECT_GE(std::abs(game.spawnPoints[agent.target].x - game.spawnPoints[origin].x), 20);
        EXPECT_EQ(agent.speed, expectedSpeed(draws[used], false));
        EXPECT_EQ(rand(), draws[used + 1]);
        EXPECT_EQ(agent.kind, Vip);
        expectHeadingForNearestWaypoint(agent, origin);
        EXPECT_EQ(game.vipCount, 1);
    }
}

TEST_F(SpawnTest, FourthVipIsRefusedWithoutATrace) {
    game.vipCount = 2;
    ASSERT_EQ(spawnAgent(Vip), 0);
    EXPECT_EQ(game.vipCount, 3);
    EXPECT_EQ(game.agents[0].kind, Vip);

    srand(9);
    int next = rand();
    srand(9);
    EXPECT_EQ(spawnAgent(Vip), 0);
    EXPECT_EQ(game.vipCount, 3);
    EXPECT_EQ(game.agents[1].kind, Free);
    EXPECT_EQ(rand(), next) << "a refused VIP draws nothing";
}

TEST_F(SpawnTest, FullTableCreatesNothing) {
    makeAgentTable(4);
    for (int slot = 0; slot < 4; slot++) placeAgent(slot, Pedestrian, 10.0f * static_cast<float>(slot), 5.0f);
    std::vector<Agent> before(game.agents, game.agents + 4);
    game.threatCount = 2;
    game.vipCount = 1;
    for (AgentKind kind : {Threat, Vip, Pedestrian}) {
        srand(3);
        int next = rand();
        srand(3);
        EXPECT_EQ(spawnAgent(kind), -1);
        EXPECT_EQ(rand(), next);
    }
    EXPECT_EQ(game.threatCount, 2);
    EXPECT_EQ(game.vipCount, 1);
    EXPECT_EQ(memcmp(before.data(), game.agents, sizeof(Agent) * 4), 0);
}

TEST_F(SpawnTest, LowestFreeSlotWithAFreshRing) {
    for (int slot = 0; slot < 8; slot++) placeAgent(slot, Pedestrian, 1.0f, 1.0f);
    Agent &old = game.agents[5];
    old.kind = Free;
    for (int32_t &entry : old.recent) entry = 17;
    old.recentNext = 4;
    EXPECT_EQ(spawnAgent(Pedestrian), 5);
    for (int32_t entry : game.agents[5].recent) EXPECT_EQ(entry, -1);
    EXPECT_EQ(game.agents[5].recentNext, 0);
    EXPECT_EQ(spawnAgent(Threat), 8);
}

} // namespace
