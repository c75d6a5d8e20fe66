// The soak's checks: a sound state passes, and each kind of breach ends the run with its line.
#include "soak_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "test_support.h"

namespace {

// A game in play: two threats, one VIP, one pedestrian, one marker, and a
// score its statistics account for.
void soundState() {
    resetGameState();
    makeAgentTable(8);
    game.waypointCount = 4;
    const AgentKind kinds[] = {Threat, Vip, Threat, Pedestrian, HitMarker};
    for (int i = 0; i < 5; i++) {
        Agent &agent = game.agents[i];
        agent.kind = kinds[i];
        agent.x = 100.0f + static_cast<float>(i);
        agent.y = 200.0f;
        agent.waypoint = i % 2 == 0 ? 3 : -1;
    }
    game.threatCount = 2;
    game.vipCount = 1;
    game.gameRunning = true;
    game.vipSafeTrips = 2;
    game.threatsNeutralized = 3;
    game.pedestriansWasted = 1;
    game.score = 2 * 5000 + 3 * 1000 - 100;
    game.shotCooldown = 3000;
    game.volumeDivisor = 64;
    game.cameraX = 640;
    game.cameraY = -120;
    game.presentObserver = nullptr;
    startSoakChecks(false);
}

struct Breach {
    const char *name;
    std::function<void()> spoil;
    const char *line;
};

class SoakBreach : public testing::TestWithParam<Breach> {};

TEST(SoakChecks, ASoundStatePassesAndIsCounted) {
    soundState();
    game.presentObserver(1);
    game.presentObserver(0);
    // The penalties that end a game pass once it is over, and only then.
    game.gameRunning = false;
    for (int penalty : {0, -10000, -100000, -200000}) {
        game.score = 2 * 5000 + 3 * 1000 - 100 + penalty;
        game.presentObserver(0);
    }
    SoakFigures figures = soakFigures();
    EXPECT_EQ(figures.ticksChecked, 1u);
    EXPECT_EQ(figures.screensChecked, 5u);
    EXPECT_EQ(figures.peakThreats, 2);
    EXPECT_EQ(figures.peakAgents, 5);
}

TEST_P(SoakBreach, EndsTheRunWithItsLine) {
    soundState();
    GetParam().spoil();
    EXPECT_EXIT(game.presentObserver(1), testing::ExitedWithCode(3), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Breaches, SoakBreach,
    testing::Values(
        Breach{"ThreatCount", [] { game.threatCount = 3; }, "threatCount is 3, the table holds 2 threats"},
        Breach{"VipCount", [] { game.agents[3].kind = Vip; }, "vipCount is 1, the table holds 2 VIPs"},
        Breach{"FourVips",
               [] {
                   for (int i = 5; i < 8; i++) game.agents[i] = game.agents[1];
                   game.vipCount = 4;
               },
               "4 VIPs alive at once"},
        Breach{"NotANumber", [] { game.agents[2].vy = std::nanf(""); }, "slot 2 has a position, velocity or speed"},
        Breach{"Infinite", [] { game.agents[1].x = INFINITY; }, "slot 1 has a position"},
        Breach{"OffTheMap", [] { game.agents[3].y = 600.5f; }, "off the map, at x 103.000 y 600.500"},
        Breach{"NoSuchWaypoint", [] { game.agents[0].waypoint = 4; }, "waypoint 4, which does not exist"},
        Breach{"Cooldown", [] { game.shotCooldown = 3001; }, "shotCooldown is 3001"},
        Breach{"Volume", [] { game.volumeDivisor = 1; }, "volumeDivisor is 1"},
        Breach{"Camera", [] { game.cameraX = 640.25f; }, "outside its clamps"},
        Breach{"ScoreUnaccounted", [] { game.score += 1; }, "the score is 12901, but its statistics account for 12900"},
        Breach{"PenaltyInPlay", [] { game.score -= 10000; }, "the score is 2900"}),
    [](const testing::TestParamInfo<Breach> &info) { return std::string(info.param.name); });

} // namespace
