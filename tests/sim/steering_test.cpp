// One step of each kind of agent: markers, pedestrians, VIPs and threats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "sim/steering.h"
#include "sim_fixture.h"
#include "floor/rules.h"

namespace {

// The velocity points at (px, py) and has the agent's speed.
void expectAimedAt(const Agent &agent, float fromX, float fromY, double px, double py) {
    double dx = px - fromX;
    double dy = py - fromY;
    double d = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(agent.vx, dx / d * agent.speed, 1e-7);
    EXPECT_NEAR(agent.vy, dy / d * agent.speed, 1e-7);
}

// The first number a seed gives, to know a draw before the step makes it.
int firstDraw(unsigned seed) {
    srand(seed);
    return rand();
}

void setRecent(Agent &agent, const std::vector<int32_t> &entries, int next) {
    for (int32_t &entry : agent.recent) entry = -1;
    for (size_t i = 0; i < entries.size(); i++) agent.recent[i] = entries[i];
    agent.recentNext = next;
}

TEST_F(SimTest, MarkerLastsItsTimerPlusOneSteps) {
    for (AgentKind kind : {HitMarker, MissMarker}) {
        Agent &marker = placeAgent(0, kind, 50.5f, 60.5f);
        marker.timer = 100;
        marker.vx = 1.0f;
        for (int step = 0; step < 100; step++) stepAgent(&marker);
        EXPECT_EQ(marker.kind, kind);
        EXPECT_EQ(marker.timer, 0);
        stepAgent(&marker);
        EXPECT_EQ(marker.kind, Free);
        EXPECT_EQ(marker.timer, -1);
        EXPECT_EQ(marker.x, 50.5f) << "a marker does not move";
    }
}

TEST_F(SimTest, FreeSlotIsLeftAlone) {
    Agent &slot = placeAgent(0, Free, 5.0f, 5.0f);
    slot.vx = 1.0f;
    int next = firstDraw(4);
    srand(4);
    stepAgent(&slot);
    EXPECT_EQ(slot.x, 5.0f);
    EXPECT_EQ(rand(), next);
}

TEST_F(SimTest, AvoidRecentWrapsToTheFirstUnvisitedNeighbour) {
    std::vector<std::vector<int>> points(13, std::vector<int>{0, 0});
    std::vector<std::vector<int32_t>> neighbours(13);
    neighbours[0] = {4, 9, 12};
    handGraph(points, neighbours);
    struct Case {
        std::vector<int32_t> recent;
        int start;
        int expected;
    };
    const Case cases[] = {
        {{}, 2, 2},         {{9, 12}, 1, 0},  {{12}, 2, 0},  {{4}, 0, 1},
        {{9}, 1, 2},        {{4, 9, 12}, 1, 1}, {{4, 9, 12}, 0, 0}, {{12, 4, 3, 3, 3, 3, 9}, 2, 2},
    };
    for (const Case &c : cases) {
        Agent &agent = placeAgent(0, Pedestrian, 0, 0);
        agent.waypoint = 0;
        setRecent(agent, c.recent, 0);
        int choice = c.start;
        avoidRecent(&agent, &choice);
        EXPECT_EQ(choice, c.expected) << "start " << c.start << ", " << c.recent.size() << " recent";
    }
}

// Waypoint 0 at (100, 100) sees 1 (100, 150), 2 (150, 100) and 3 (50, 100).
class PedestrianTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        handGraph({{100, 100}, {100, 150}, {150, 100}, {50, 100}}, {{1, 2, 3}, {0}, {0}, {0}});
    }
};

TEST_F(PedestrianTest, TakesTheDrawnNeighbourUnlessVisitedRecently) {
    struct Case {
        std::vector<int32_t> recent;
        int drawnOffset; // from the drawn index to the expected one, mod 3
    };
    const Case cases[] = {{{}, 0}, {{1, 2, 3}, 0}};
    for (unsigned seed = 1; seed <= 6; seed++) {
        for (const Case &c : cases) {
            Agent &walker = placeAgent(0, Pedestrian, 100.0f, 103.9f, 0.02f);
            walker.waypoint = 0;
            setRecent(walker, c.recent, 6);
            int drawn = firstDraw(seed) % 3;
            srand(seed);
            stepAgent(&walker);
            int expected = 1 + (drawn + c.drawnOffset) % 3;
            EXPECT_EQ(walker.waypoint, expected);
            EXPECT_EQ(walker.recent[6], 0) << "the reached waypoint is recorded";
            EXPECT_EQ(walker.recentNext, 0) << "the ring wraps after entry 6";
            expectAimedAt(walker, 100.0f, 103.9f, game.waypoints[expected].x, game.waypoints[expected].y);
            EXPECT_EQ(walker.x, 100.0f + walker.vx);
            EXPECT_EQ(walker.y, 103.9f + walker.vy);
        }
    }
    // With only neighbour 1 left unvisited, every draw ends on it.
    for (unsigned seed = 1; seed <= 6; seed++) {
        Agent &walker = placeAgent(0, Pedestrian, 100.0f, 103.9f, 0.02f);
        walker.waypoint = 0;
        setRecent(walker, {2, 3}, 2);
        srand(seed);
        stepAgent(&walker);
        EXPECT_EQ(walker.waypoint, 1);
        EXPECT_EQ(walker.recentNext, 3);
    }
}

// The reached waypoint overwrites the oldest ring entry before the choice:
// neighbour 1, written at the entry about to be reused, is free again.
TEST_F(PedestrianTest, RecordsTheReachedWaypointBeforeChoosing) {
    for (unsigned seed = 1; seed <= 6; seed++) {
        Agent &walker = placeAgent(0, Pedestrian, 100.0f, 103.9f, 0.02f);
        walker.waypoint = 0;
        setRecent(walker, {1, 2, 3}, 0);
        srand(seed);
        stepAgent(&walker);
        EXPECT_EQ(walker.recent[0], 0);
        EXPECT_EQ(walker.waypoint, 1);
    }
}

TEST_F(PedestrianTest, ExactlyFourAwayIsNotThereYet) {
    Agent &walker = placeAgent(0, Pedestrian, 104.0f, 100.0f, 0.02f);
    walker.waypoint = 0;
    walker.vx = -0.02f;
    int next = firstDraw(2);
    srand(2);
    stepAgent(&walker);
    EXPECT_EQ(walker.waypoint, 0);
    EXPECT_EQ(walker.recentNext, 0);
    EXPECT_EQ(walker.x, 104.0f - 0.02f);
    EXPECT_EQ(rand(), next) << "no decision, no draw";
}

// The VIP's destination is spawn point 0 at (300, 300). Waypoint 0 at
// (200, 300) sees 1 (350, 300), 2 (330, 300) and 3 (300, 330), which lie
// 50, 30 and 30 from the destination.
class VipTest : public SimTest {
protected:
    std::vector<SpawnPoint> points;

    void SetUp() override {
        SimTest::SetUp();
        handGraph({{200, 300}, {350, 300}, {330, 300}, {300, 330}}, {{1, 2, 3}, {0}, {0}, {0}});
        points = {{300, 300, 0, VipPoint}};
        game.spawnPoints = points.data();
        game.spawnPointCount = 1;
        game.vipCount = 1;
    }

    Agent &vipAt(float x, float y, int waypoint) {
        Agent &vip = placeAgent(2, Vip, x, y);
        vip.target = 0;
        vip.waypoint = waypoint;
        return vip;
    }
};

TEST_F(VipTest, ArrivesStrictlyWithinFourOfTheDestination) {
    struct Case {
        float x, y;
        bool arrives;
    };
    const Case cases[] = {{303.99f, 300.0f, true}, {304.0f, 300.0f, false}, {300.0f, 296.5f, true}, {297.6f, 302.4f, true}, {300.0f, 304.0f, false}};
    for (const Case &c : cases) {
        game.score = 100;
        game.vipCount = 1;
        game.vipSafeTrips = 0;
        Agent &vip = vipAt(c.x, c.y, -1);
        vip.vx = 0.01f;
        stepAgent(&vip);
        EXPECT_EQ(vip.kind, c.arrives ? Free : Vip) << c.x << ", " << c.y;
        EXPECT_EQ(game.score, c.arrives ? 5100 : 100);
        EXPECT_EQ(game.vipCount, c.arrives ? 0 : 1);
        EXPECT_EQ(game.vipSafeTrips, c.arrives ? 1 : 0);
        EXPECT_EQ(vip.x, c.arrives ? c.x : c.x + 0.01f) << "the test comes before the move";
    }
}

TEST_F(VipTest, GoesStraightOnceItSeesTheDestination) {
    Agent &vip = vipAt(202.0f, 300.0f, 0);
    stepAgent(&vip);
    EXPECT_EQ(vip.waypoint, -1);
    EXPECT_EQ(vip.recent[0], 0);
    EXPECT_EQ(vip.recentNext, 1);
    EXPECT_EQ(vip.vx, 0.05f);
    EXPECT_EQ(vip.vy, 0.0f);
    EXPECT_EQ(vip.x, 202.05f);
}

TEST_F(VipTest, OtherwiseTakesTheNeighbourNearestTheDestination) {
    for (int y = 0; y < 600; y++) setPixel8(map, 250, y, MapWall);
    struct Case {
        std::vector<int32_t> recent;
        int expected;
    };
    // Ties go to the lower index; a recent nearest gives way in list order.
    const Case cases[] = {{{}, 2}, {{2}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 2}, {{3}, 2}};
    for (const Case &c : cases) {
        Agent &vip = vipAt(201.0f, 302.0f, 0);
        setRecent(vip, c.recent, 3);
        int next = firstDraw(8);
        srand(8);
        stepAgent(&vip);
        EXPECT_EQ(vip.waypoint, c.expected) << c.recent.size() << " recent";
        EXPECT_EQ(vip.recent[3], 0);
        EXPECT_EQ(rand(), next) << "a VIP draws no numbers";
        expectAimedAt(vip, 201.0f, 302.0f, game.waypoints[c.expected].x, game.waypoints[c.expected].y);
    }
}

TEST_F(VipTest, LooksFromItselfTowardTheDestination) {
    struct Case {
        const char *name;
        int wallX, wallY;
        int expected;
    };
    // A wall under the destination is the end point, never tested; one under
    // the VIP blocks its whole view.
    const Case cases[] = {{"wall under the destination", 300, 300, -1}, {"wall under the VIP", 202, 300, 2}};
    for (const Case &c : cases) {
        setPixel8(map, c.wallX, c.wallY, MapWall);
        Agent &vip = vipAt(202.0f, 300.0f, 0);
        stepAgent(&vip);
        EXPECT_EQ(vip.waypoint, c.expected) << c.name;
        setPixel8(map, c.wallX, c.wallY, MapOpen);
    }
}

TEST_F(VipTest, RecordsTheReachedWaypointBeforeChoosing) {
    for (int y = 0; y < 600; y++) setPixel8(map, 250, y, MapWall);
    Agent &vip = vipAt(201.0f, 302.0f, 0);
    setRecent(vip, {-1, -1, -1, 2}, 3);
    stepAgent(&vip);
    EXPECT_EQ(vip.recent[3], 0);
    EXPECT_EQ(vip.waypoint, 2) << "the nearest neighbour's old entry was overwritten first";
}

TEST_F(VipTest, WalksOnBetweenWaypoints) {
    Agent &vip = vipAt(210.0f, 300.0f, 0);
    vip.vx = -0.05f;
    stepAgent(&vip);
    EXPECT_EQ(vip.waypoint, 0);
    EXPECT_EQ(vip.recentNext, 0);
    EXPECT_EQ(vip.x, 210.0f - 0.05f);
}

// A threat in slot 0 at (100, 100); VIPs are placed per test.
class ThreatTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        game.threatCount = 1;
        game.gameRunning = 1;
    }

    Agent &threatAt(float x, float y, int waypoint, int target = -1) {
        Agent &threat = placeAgent(0, Threat, x, y);
        threat.waypoint = waypoint;
        threat.target = target;
        return threat;
    }

    Agent &vipAt(int slot, float x, float y) {
        Agent &vip = placeAgent(slot, Vip, x, y);
        vip.target = 0;
        return vip;
    }

    // A wall down column 200 hides everything right of it from the threat.
    void wallDown200() {
        for (int y = 0; y < 600; y++) setPixel8(map, 200, y, MapWall);
    }
};

TEST_F(ThreatTest, DrawsAVipByCountingLiveOnes) {
    handGraph({{100, 140}}, {{0}});
    vipAt(3, 400.0f, 100.0f);
    vipAt(7, 100.0f, 400.0f);
    game.vipCount = 2;
    for (unsigned seed = 1; seed <= 6; seed++) {
        Agent &threat = threatAt(100.0f, 100.0f, 0);
        int expected = firstDraw(seed) % 2 == 0 ? 3 : 7;
        srand(seed);
        stepAgent(&threat);
        EXPECT_EQ(threat.target, expected);
        // Seen at once: straight at it, off the graph.
        EXPECT_EQ(threat.waypoint, -1);
        EXPECT_EQ(threat.vx, expected == 3 ? 0.05f : 0.0f);
        EXPECT_EQ(threat.vy, expected == 3 ? 0.0f : 0.05f);
    }
}

TEST_F(ThreatTest, DropsADrawnVipNearerThan20AndWandersInstead) {
    // Waypoint 0 (60, 100) and 1 (100, 130); 0 sees 1 and 1 sees 0.
    handGraph({{60, 100}, {100, 130}}, {{1}, {0}});
    game.vipCount = 1;

    vipAt(3, 120.0f, 100.0f);
    Agent &keeper = threatAt(100.0f, 100.0f, -1);
    stepAgent(&keeper);
    EXPECT_EQ(keeper.target, 3) << "exactly 20.0 away is kept";

    // Off the graph: it takes the nearest waypoint at once.
    vipAt(3, 119.99f, 100.0f);
    Agent &dropper = threatAt(100.0f, 100.0f, -1);
    stepAgent(&dropper);
    EXPECT_EQ(dropper.target, -1);
    EXPECT_EQ(dropper.waypoint, 1);
    EXPECT_EQ(dropper.vx, 0.0f);
    EXPECT_EQ(dropper.vy, 0.05f);
    EXPECT_EQ(dropper.y, 100.05f);

    // On the graph and at its waypoint: a random neighbour, drawn after the VIP.
    handGraph({{60, 100}, {100, 130}, {101, 100}, {140, 100}}, {{1}, {0}, {0, 1, 3}, {2}});
    for (unsigned seed = 1; seed <= 6; seed++) {
        Agent &walker = threatAt(100.0f, 100.0f, 2);
        srand(seed);
        rand();
        int neighbour = rand() % 3;
        srand(seed);
        stepAgent(&walker);
        EXPECT_EQ(walker.target, -1);
        EXPECT_EQ(walker.waypoint, game.waypoints[2].neighbours[neighbour]);
    }

    // On the graph between waypoints: it walks on.
    Agent &passer = threatAt(115.0f, 100.0f, 1);
    passer.vy = 0.05f;
    stepAgent(&passer);
    EXPECT_EQ(passer.target, -1);
    EXPECT_EQ(passer.waypoint, 1);
    EXPECT_EQ(passer.y, 100.05f);
}

TEST_F(ThreatTest, CatchesOnlyWhileRunningStraightAtItsVip) {
    handGraph({{100, 140}}, {{0}});
    struct Case {
        const char *name;
        float threatX, threatY;
        int waypoint;
        float vipX, vipY;
        bool caught;
    };
    const Case cases[] = {
        {"seen and under 3.0", 100.0f, 100.0f, 0, 102.9f, 100.0f, true},
        {"seen at exactly 3.0", 100.0f, 100.0f, -1, 103.0f, 100.0f, false},
        {"same pixel, already heading straight", 100.2f, 100.2f, -1, 100.7f, 100.7f, true},
        {"same pixel, still on the graph", 100.2f, 100.2f, 0, 100.7f, 100.7f, false},
    };
    for (const Case &c : cases) {
        game.score = 2500;
        game.gameRunning = 1;
        game.verdict = NoVerdict;
        game.vipCount = 1;
        game.threatCount = 1;
        Agent &vip = vipAt(3, c.vipX, c.vipY);
        Agent &threat = threatAt(c.threatX, c.threatY, c.waypoint, 3);
        stepAgent(&threat);
        EXPECT_EQ(threat.kind, c.caught ? Free : Threat) << c.name;
        EXPECT_EQ(vip.kind, c.caught ? Free : Vip) << c.name;
        EXPECT_EQ(game.score, c.caught ? 2500 + VipCaughtScore : 2500) << c.name;
        EXPECT_EQ(game.vipCount, c.caught ? 0 : 1) << c.name;
        EXPECT_EQ(game.threatCount, c.caught ? 0 : 1) << c.name;
        EXPECT_EQ(game.gameRunning, c.caught ? 0 : 1) << c.name;
        EXPECT_EQ(game.verdict, c.caught ? VipKilled : NoVerdict) << c.name;
        if (c.caught) {
            EXPECT_EQ(threat.x, c.threatX) << "no move after the catch";
        }
    }
}

TEST_F(ThreatTest, LosingSightHeadsForTheWaypointNearestTheVip) {
    wallDown200();
    vipAt(3, 300.0f, 100.0f);
    game.vipCount = 1;
    struct Case {
        const char *name;
        int firstX, firstY;
        int expected;
    };
    // Waypoints 1 (150, 150) and 2 (190, 100) see the threat, 3 (250, 100)
    // does not; waypoint 0 needs no sight and wins whenever it is nearest.
    const Case cases[] = {
        {"waypoint 0 beyond the wall but nearest", 290, 150, 0},
        {"waypoint 0 far away", 700, 500, 2},
    };
    for (const Case &c : cases) {
        handGraph({{c.firstX, c.firstY}, {150, 150}, {190, 100}, {250, 100}}, {{1}, {0}, {0}, {0}});
        Agent &threat = threatAt(100.0f, 100.0f, -1, 3);
        stepAgent(&threat);
        EXPECT_EQ(threat.target, 3) << c.name;
        EXPECT_EQ(threat.waypoint, c.expected) << c.name;
        expectAimedAt(threat, 100.0f, 100.0f, game.waypoints[c.expected].x, game.waypoints[c.expected].y);
    }
}

// Waypoint 0 far off at (700, 500), waypoint 1 at (100, 130) below the
// threat. The nearest-waypoint searches look from the waypoint toward the
// threat, pursuit from the threat toward its VIP; the walk never tests its
// end point, so a wall under the end point does not block.
TEST_F(ThreatTest, SightRunsInTheWrittenDirections) {
    struct Case {
        const char *name;
        int vipCount;
        int wallX, wallY;
        int expected;
    };
    const Case cases[] = {
        {"wandering, wall under the threat", 0, 100, 100, 1},
        {"wandering, wall under the waypoint", 0, 100, 130, 0},
        {"pursuit, wall under the VIP", 1, 160, 100, -1},
        {"pursuit, wall under the threat", 1, 100, 100, 1},
    };
    handGraph({{700, 500}, {100, 130}}, {{1}, {0}});
    for (const Case &c : cases) {
        setPixel8(map, c.wallX, c.wallY, MapWall);
        game.vipCount = c.vipCount;
        if (c.vipCount != 0) vipAt(3, 160.0f, 100.0f);
        Agent &threat = threatAt(100.0f, 100.0f, -1, c.vipCount != 0 ? 3 : -1);
        stepAgent(&threat);
        EXPECT_EQ(threat.waypoint, c.expected) << c.name;
        setPixel8(map, c.wallX, c.wallY, MapOpen);
        game.agents[3].kind = Free;
    }
}

TEST_F(ThreatTest, TracksAlongTheNeighbourNearestTheVip) {
    wallDown200();
    vipAt(3, 300.0f, 100.0f);
    game.vipCount = 1;
    // From waypoint 0 (150, 100): 1 (150, 50) lies about 158.1 from the VIP,
    // 2 (190, 140) and 3 (190, 60) both about 117.0.
    handGraph({{150, 100}, {150, 50}, {190, 140}, {190, 60}}, {{1, 2, 3}, {0}, {0}, {0}});
    Agent &threat = threatAt(152.0f, 101.0f, 0, 3);
    int next = firstDraw(5);
    srand(5);
    stepAgent(&threat);
    EXPECT_EQ(threat.waypoint, 2) << "nearest to the VIP, the lower index on a tie";
    EXPECT_EQ(rand(), next);
    expectAimedAt(threat, 152.0f, 101.0f, 190, 140);

    Agent &follower = threatAt(160.0f, 100.0f, 0, 3);
    follower.vx = -0.05f;
    stepAgent(&follower);
    EXPECT_EQ(follower.waypoint, 0);
    EXPECT_EQ(follower.x, 160.0f - 0.05f);
}

TEST_F(ThreatTest, QuarryIsCheckedBySlotKindOnly) {
    wallDown200();
    // Waypoint 0 (150, 100) lies 50 from the threat, 1 (100, 130) 30 from it.
    handGraph({{150, 100}, {100, 130}}, {{1}, {0}});

    // The slot was refilled by another VIP: the hunt goes on, nothing drawn.
    vipAt(3, 300.0f, 100.0f);
    game.vipCount = 1;
    Agent &hunter = threatAt(100.0f, 100.0f, 1, 3);
    int next = firstDraw(6);
    srand(6);
    stepAgent(&hunter);
    EXPECT_EQ(hunter.target, 3);
    EXPECT_EQ(rand(), next);

    // The slot was freed and no VIP is left: it wanders to the nearest
    // waypoint that sees it.
    game.agents[3].kind = Free;
    game.vipCount = 0;
    Agent &wanderer = threatAt(100.0f, 100.0f, -1, 3);
    stepAgent(&wanderer);
    EXPECT_EQ(wanderer.target, -1);
    EXPECT_EQ(wanderer.waypoint, 1);
}

TEST_F(ThreatTest, WanderingPicksWaypointZeroWithoutSight) {
    wallDown200();
    struct Case {
        std::vector<std::vector<int>> points;
        int expected;
    };
    const Case cases[] = {
        // Waypoint 0 is hidden but nearer than the one that sees the threat.
        {{{230, 100}, {100, 240}}, 0},
        // A nearer waypoint that sees the threat wins; a yet nearer hidden one does not.
        {{{230, 100}, {100, 120}, {205, 100}}, 1},
        // Only a strictly nearer one replaces the candidate: a tie keeps waypoint 0.
        {{{230, 100}, {100, 230}}, 0},
    };
    game.vipCount = 0;
    for (const Case &c : cases) {
        std::vector<std::vector<int32_t>> neighbours(c.points.size(), std::vector<int32_t>{0});
        neighbours[0] = {1};
        handGraph(c.points, neighbours);
        Agent &threat = threatAt(100.0f, 100.0f, -1);
        stepAgent(&threat);
        EXPECT_EQ(threat.waypoint, c.expected);
    }

    // At its waypoint it takes a random neighbour.
    handGraph({{100, 100}, {100, 150}, {150, 100}, {50, 100}}, {{1, 2, 3}, {0}, {0}, {0}});
    for (unsigned seed = 1; seed <= 6; seed++) {
        Agent &threat = threatAt(101.0f, 101.0f, 0);
        int drawn = firstDraw(seed) % 3;
        srand(seed);
        stepAgent(&threat);
        EXPECT_EQ(threat.waypoint, drawn + 1);
    }
}

} // namespace
