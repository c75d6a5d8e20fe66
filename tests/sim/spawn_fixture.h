// A small map with spawn points of every class and four waypoints, for the spawning tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "sim/agents.h"
#include "sim_fixture.h"

// Spawn points in scan order: VIP points 0 (100, 100), 1 (110, 100),
// 2 (300, 100); pedestrian 3 (200, 200); threat 4 (500, 300); pedestrian
// 5 (420, 420). Waypoints 0 (150, 150), 1 (400, 150), 2 (150, 400),
// 3 (400, 400), all seen from everywhere.
class SpawnTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        setMapPixels(map, {
            {150, 150, MapWaypoint}, {400, 150, MapWaypoint}, {150, 400, MapWaypoint},
            {400, 400, MapWaypoint}, {100, 100, MapVipPoint}, {110, 100, MapVipPoint},
            {300, 100, MapVipPoint}, {500, 300, MapThreatSpawn}, {200, 200, MapPedestrianSpawn},
            {420, 420, MapPedestrianSpawn},
        });
        build();
    }

    static float expectedSpeed(int draw, bool pedestrian) {
        float speed = (static_cast<float>(draw % 1000) / 1000.0f + 0.5f) * 0.5f / 10.0f;
        return pedestrian ? speed * 0.5f : speed;
    }

    // The new agent stands on its origin and walks at `speed` toward the
    // origin's nearest waypoint.
    static void expectHeadingForNearestWaypoint(const Agent &agent, int origin) {
        const SpawnPoint &point = game.spawnPoints[origin];
        EXPECT_EQ(agent.x, static_cast<float>(point.x));
        EXPECT_EQ(agent.y, static_cast<float>(point.y));
        EXPECT_EQ(agent.waypoint, point.nearestWaypoint);
        const Waypoint &first = game.waypoints[point.nearestWaypoint];
        double dx = first.x - point.x;
        double dy = first.y - point.y;
        double d = std::sqrt(dx * dx + dy * dy);
        EXPECT_NEAR(agent.vx, dx / d * agent.speed, 1e-7);
        EXPECT_NEAR(agent.vy, dy / d * agent.speed, 1e-7);
    }
};
