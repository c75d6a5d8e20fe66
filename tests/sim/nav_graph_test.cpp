// The sight walk, the graph built from an AI map, and the distances.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "sim_fixture.h"

namespace {

// Each wall is an {x, y} pair. expected is 0 when the walk is blocked, otherwise its length in
// steps, the larger of the x and y differences.
struct SightCase {
    const char *name;
    std::vector<std::vector<int>> walls;
    int x1, y1, x2, y2;
    int expected;
};

void PrintTo(const SightCase &c, std::ostream *os) { *os << c.name; }

// A walk tests its first pixel and each step after it, but not the end point: (795, 10) to (800,
// 10) tests x 795 to 799 and returns 5, though 800 is off the map. From (10, 10) to (0, 5) there
// are ten steps of -1 in x and -0.5 in y; step one is still on row 10, so a wall at (9, 9) is
// missed, while step two lands on (8, 9). In the last case the y difference does not fit in 32
// bits.
const SightCase sightCases[] = {
    {"a point never sees itself", {}, 5, 5, 5, 5, 0},
    {"neighbours test only the first pixel", {{11, 10}}, 10, 10, 11, 10, 1},
    {"a wall under the first point blocks", {{10, 10}}, 10, 10, 11, 10, 0},
    {"a wall at the end point does not block", {{20, 10}}, 10, 10, 20, 10, 10},
    {"the same wall blocks the other way", {{20, 10}}, 20, 10, 10, 10, 0},
    {"diagonal sees over open ground", {{3, 3}, {1, 0}}, 0, 0, 3, 3, 3},
    {"diagonal blocked on its path", {{2, 2}}, 0, 0, 3, 3, 0},
    // Truncated increments: the walk from A to B crosses (100, 103), the
    // walk back crosses (101, 103) instead.
    {"walk down crosses its own pixels", {{100, 103}}, 100, 100, 101, 106, 0},
    {"walk up misses them", {{100, 103}}, 101, 106, 100, 100, 6},
    {"walk up has pixels of its own", {{101, 103}}, 101, 106, 100, 100, 0},
    {"walk down misses those", {{101, 103}}, 100, 100, 101, 106, 6},
    {"negative steps shift arithmetically", {{8, 9}}, 10, 10, 0, 5, 0},
    {"negative steps pass beside a wall", {{9, 9}}, 10, 10, 0, 5, 10},
    {"first point outside the map", {}, -1, 5, 3, 5, 0},
    {"first point below the map", {}, 5, 600, 5, 590, 0},
    {"walk leaving the map", {}, 795, 10, 810, 10, 0},
    {"walk leaving the top", {}, 5, 5, 5, -3, 0},
    {"end point just outside is never tested", {}, 795, 10, 800, 10, 5},
    {"far outside points do not overflow", {}, 10, 10, 2147483647, -2147483647 - 1, 0},
};

class Sight : public SimTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, Walk) {
    const SightCase &c = GetParam();
    for (const std::vector<int> &wall : c.walls) setPixel8(map, wall[0], wall[1], MapWall);
    EXPECT_EQ(lineOfSight(c.x1, c.y1, c.x2, c.y2), c.expected);
}

// Without a name generator the cases are numbered, so their names may hold spaces; PrintTo shows
// the name beside the number.
INSTANTIATE_TEST_SUITE_P(Cases, Sight, ::testing::ValuesIn(sightCases));

TEST_F(SimTest, SightUsesTheWholeChebyshevLength) {
    EXPECT_EQ(lineOfSight(0, 0, 799, 599), 799);
    EXPECT_EQ(lineOfSight(400, 0, 400, 599), 599);
    // Row 598 is the last pixel tested on the way to row 599, so a wall there still blocks.
    setPixel8(map, 400, 598, MapWall);
    EXPECT_EQ(lineOfSight(400, 0, 400, 599), 0);
}

TEST_F(SimTest, NoMapSeesNothing) {
    game.aiMap = nullptr;
    EXPECT_EQ(lineOfSight(10, 10, 20, 10), 0);
    buildNavGraph();
    EXPECT_EQ(game.waypointCount, 0);
    EXPECT_EQ(game.spawnPointCount, 0);
}

// Waypoints 0..4 in scan order; 2 cannot see 3 past the wall at (400, 403)
// while 3 sees 2; 4 is boxed in and sees nothing.
TEST_F(SimTest, GraphListsEachWaypointsOwnSight) {
    const int points[5][2] = {{100, 100}, {200, 100}, {400, 400}, {401, 406}, {700, 500}};
    // The points are painted in reverse to show that indices follow the row-by-row scan, not the
    // order of painting.
    for (int k = 4; k >= 0; k--) setPixel8(map, points[k][0], points[k][1], MapWaypoint);
    setPixel8(map, 400, 403, MapWall);
    // The fill also covers the waypoint at its centre, which is why that pixel is painted again
    // afterwards.
    fillMap(map, 699, 499, 701, 501, MapWall);
    setPixel8(map, 700, 500, MapWaypoint);
    build();

    // The loop below indexes five waypoints, so a wrong count has to stop the test here.
    ASSERT_EQ(game.waypointCount, 5);
    // Sight is stored per direction: 3 lists 2, but 2 does not list 3. Each list is in rising
    // index order.
    const std::vector<std::vector<int32_t>> expected = {{1, 2, 3}, {0, 2, 3}, {0, 1}, {0, 1, 2}, {}};
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(game.waypoints[k].x, points[k][0]);
        EXPECT_EQ(game.waypoints[k].y, points[k][1]);
        std::vector<int32_t> list(game.waypoints[k].neighbours, game.waypoints[k].neighbours + game.waypoints[k].neighbourCount);
        EXPECT_EQ(list, expected[k]) << "waypoint " << k;
    }
    EXPECT_EQ(game.spawnPointCount, 0);
}

TEST_F(SimTest, SpawnPointsInScanOrderWithClassesAndNearestWaypoint) {
    // Waypoints: (57, 50) and (50, 57) are both 7 from the spawn point at
    // (50, 50); (310, 210) is nearer to (300, 200) than (311, 200) by the
    // walk's Chebyshev length though farther in a straight line; the one at
    // (620, 180) is nearest to (620, 200) but hidden behind a wall.
    setMapPixels(map, {
        {57, 50, MapWaypoint}, {50, 57, MapWaypoint}, {620, 180, MapWaypoint},
        {311, 200, MapWaypoint}, {310, 210, MapWaypoint}, {620, 190, MapWall},
        {50, 50, MapPedestrianSpawn}, {40, 80, MapVipPoint}, {300, 200, MapVipPoint},
        {620, 200, MapThreatSpawn},
    });
    build();

    ASSERT_EQ(game.spawnPointCount, 4);
    EXPECT_EQ(game.threatPointCount, 1);
    EXPECT_EQ(game.vipPointCount, 2);
    EXPECT_EQ(game.pedestrianPointCount, 1);
    struct Expected {
        int x, y, spawnClass, nearestX, nearestY;
    };
    // Rows are scanned top to bottom, which puts (50, 50) before (40, 80). On the tie at length 7
    // the waypoint scanned first, (57, 50), wins. For (620, 200) the hidden waypoint is 20 away,
    // so the choice falls to (311, 200) at 309 over (310, 210) at 310.
    const Expected expected[4] = {
        {50, 50, PedestrianSpawn, 57, 50},
        {40, 80, VipPoint, 50, 57},
        {300, 200, VipPoint, 310, 210},
        {620, 200, ThreatSpawn, 311, 200},
    };
    for (int k = 0; k < 4; k++) {
        const SpawnPoint &point = game.spawnPoints[k];
        EXPECT_EQ(point.x, expected[k].x);
        EXPECT_EQ(point.y, expected[k].y);
        EXPECT_EQ(point.spawnClass, expected[k].spawnClass);
        EXPECT_EQ(point.nearestWaypoint, waypointAt(expected[k].nearestX, expected[k].nearestY)) << "spawn point " << k;
    }
}

// The nearest-waypoint walk starts at the spawn point: the waypoint at
// (101, 106) sees the spawn point at (100, 100) past the wall at (100, 103),
// but not the other way round, so the farther one at (80, 100) is taken.
TEST_F(SimTest, SpawnPointLooksFromItselfTowardTheWaypoints) {
    // The waypoint at (101, 106) is only 6 steps away against 20 for (80, 100), so a walk in the
    // wrong direction would pick it.
    setMapPixels(map, {
        {80, 100, MapWaypoint}, {101, 106, MapWaypoint}, {100, 103, MapWall},
        {100, 100, MapPedestrianSpawn},
    });
    build();
    ASSERT_EQ(game.spawnPointCount, 1);
    EXPECT_EQ(game.spawnPoints[0].nearestWaypoint, waypointAt(80, 100));
}

TEST_F(SimTest, BlindSpawnPointGetsNoWaypoint) {
    setPixel8(map, 100, 100, MapWaypoint);
    setPixel8(map, 200, 100, MapWaypoint);
    // The block is filled first and its centre then turned into the spawn point, leaving a closed
    // ring of wall. The point is still kept in the graph, with -1 in place of an index.
    fillMap(map, 499, 499, 501, 501, MapWall);
    setPixel8(map, 500, 500, MapPedestrianSpawn);
    build();
    ASSERT_EQ(game.spawnPointCount, 1);
    EXPECT_EQ(game.spawnPoints[0].nearestWaypoint, -1);
    char report[100];
    // This map has no threat or VIP points either; stopping at the first breach keeps the count at
    // 1.
    EXPECT_EQ(validateAiMap(map, report, sizeof report, false), 1);
}

TEST_F(SimTest, CityFixtureIsAValidMap) {
    SDL_Surface *city = makeCityMap();
    char report[1000];
    EXPECT_EQ(validateAiMap(city, report, sizeof report, true), 0) << report;
    game.aiMap = city;
    build();
    // Eight horizontal streets with 10 crossings and 9 half-way points each give 8 * 19 = 152.
    EXPECT_EQ(game.waypointCount, 152);
    EXPECT_EQ(game.pedestrianPointCount, 24);
    EXPECT_EQ(game.threatPointCount, 4);
    EXPECT_EQ(game.vipPointCount, 6);
    // The fixture's own map goes back before the city is freed, otherwise game.aiMap would point
    // at freed memory.
    game.aiMap = map;
    SDL_FreeSurface(city);
}

TEST_F(SimTest, Distances) {
    // These are straight-line lengths, unlike the step counts of the sight walk: 3 and 4 give 5,
    // where the walk would give 4.
    EXPECT_EQ(distance(0, 0, 3, 4), 5.0f);
    EXPECT_EQ(distance(3, 4, 0, 0), 5.0f);
    setPixel8(map, 3, 4, MapWaypoint);
    build();
    EXPECT_EQ(distanceToWaypoint(0, 0.0f, 0.0f), 5.0f);
    // The position keeps its fraction: cutting 4.5 to 4 would give 0 instead of 0.5.
    EXPECT_EQ(distanceToWaypoint(0, 3.0f, 4.5f), 0.5f);
}

} // namespace
