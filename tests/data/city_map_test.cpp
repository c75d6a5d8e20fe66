// The generated AI map as the game uses it: it passes the load-time check,
// its waypoint graph is one connected whole, and VIPs steered by the real
// steering get from every VIP point to every other without wandering.
#include <gtest/gtest.h>

#include <cstdlib>
#include <queue>
#include <string>
#include <vector>

#include "data_support.h"
#include "sim/agents.h"
#include "sim/nav_graph.h"
#include "sim/steering.h"

namespace {

class CityMap : public testing::Test {
protected:
    SDL_Surface *map = nullptr;

    void SetUp() override {
        resetGameState();
        map = loadData("aimap.bmp");
        ASSERT_NE(map, nullptr);
        game.aiMap = map;
        buildNavGraph();
        makeAgentTable(4);
    }
    void TearDown() override {
        freeNavGraph();
        game.aiMap = nullptr;
        SDL_FreeSurface(map);
        resetGameState();
    }
};

TEST_F(CityMap, PassesTheGamesCheckWithPointsAllOverTheCity) {
    char report[4096];
    EXPECT_EQ(validateAiMap(map, report, sizeof report, true), 0) << report;
    EXPECT_GE(game.vipPointCount, 6);
    EXPECT_GE(game.threatPointCount, 4);
    EXPECT_GE(game.pedestrianPointCount, 30);
    // Points in every quarter of the city.
    int quarters[4] = {0, 0, 0, 0};
    for (int k = 0; k < game.spawnPointCount; k++)
        quarters[(game.spawnPoints[k].x >= 400) + 2 * (game.spawnPoints[k].y >= 300)]++;
    for (int q : quarters) EXPECT_GE(q, 10);
}

TEST_F(CityMap, EveryWaypointReachesEveryOther) {
    ASSERT_GT(game.waypointCount, 0);
    for (int from = 0; from < game.waypointCount; from++) {
        std::vector<bool> seen(game.waypointCount, false);
        std::queue<int> open;
        open.push(from);
        seen[from] = true;
        while (!open.empty()) {
            const Waypoint &w = game.waypoints[open.front()];
            open.pop();
            for (int j = 0; j < w.neighbourCount; j++)
                if (!seen[w.neighbours[j]]) {
                    seen[w.neighbours[j]] = true;
                    open.push(w.neighbours[j]);
                }
        }
        for (int to = 0; to < game.waypointCount; to++)
            ASSERT_TRUE(seen[to]) << "no way from waypoint (" << game.waypoints[from].x << ", " << game.waypoints[from].y
                                  << ") to (" << game.waypoints[to].x << ", " << game.waypoints[to].y << ")";
    }
}

// A VIP sent from each VIP point to each other one at least 20.0 away walks
// at most three times the straight line plus 100 city pixels.
TEST_F(CityMap, VipsTakePurposefulRoutesBetweenAllVipPoints) {
    srand(4242);
    std::vector<int> vipPoints;
    for (int k = 0; k < game.spawnPointCount; k++)
        if (game.spawnPoints[k].spawnClass == VipPoint) vipPoints.push_back(k);
    int trips = 0;
    for (int from : vipPoints)
        for (int to : vipPoints) {
            const SpawnPoint &a = game.spawnPoints[from], &b = game.spawnPoints[to];
            float straight = distance(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                                      static_cast<float>(b.y));
            if (straight < 20.0f) continue;
            // Spawn as the game does, then put the VIP on this trip.
            game.vipCount = 0;
            int slot = spawnAgent(Vip);
            ASSERT_EQ(slot, 0);
            Agent &vip = game.agents[slot];
            vip.x = static_cast<float>(a.x);
            vip.y = static_cast<float>(a.y);
            vip.waypoint = a.nearestWaypoint;
            vip.target = to;
            float d = distanceToWaypoint(vip.waypoint, vip.x, vip.y);
            const Waypoint &first = game.waypoints[vip.waypoint];
            vip.vx = (static_cast<float>(first.x) - vip.x) / d * vip.speed;
            vip.vy = (static_cast<float>(first.y) - vip.y) / d * vip.speed;
            double allowed = 3.0 * straight + 100.0;
            double walked = 0;
            int trip = game.vipSafeTrips;
            while (vip.kind == Vip && walked <= allowed) {
                float x = vip.x, y = vip.y;
                stepAgent(&vip);
                walked += distance(x, y, vip.x, vip.y);
            }
            EXPECT_EQ(game.vipSafeTrips, trip + 1)
                << "VIP from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ") walked " << walked
                << " of " << allowed << " without arriving";
            trips++;
        }
    EXPECT_GE(trips, 30);
}

} // namespace
