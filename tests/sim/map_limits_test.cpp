// The most waypoints and spawn points a map may hold: refused past the limits
// before any sight test, by the check and by the graph build alike.
#include <gtest/gtest.h>

#include <string>

#include "sim_fixture.h"

namespace {

// The city fixture, a valid map, with open-ground points added from the
// top-left corner, in rows, until it holds `waypoints` and `spawnPoints`
// (pedestrian spawn points are added).
SDL_Surface *cityWith(int waypoints, int spawnPoints) {
    SDL_Surface *map = makeCityMap();
    int haveWaypoints = 152;
    int haveSpawns = 34;
    // The blocks' insides are walls; the added points go on the top street
    // (rows 27 to 46), which every crossing waypoint of that street sees.
    for (int y = 28; y <= 45 && (haveWaypoints < waypoints || haveSpawns < spawnPoints); y++) {
        for (int x = 0; x < 800 && (haveWaypoints < waypoints || haveSpawns < spawnPoints); x += 2) {
            Uint8 &pixel = static_cast<Uint8 *>(map->pixels)[y * map->pitch + x];
            if (pixel != 0) continue;
            if (haveWaypoints < waypoints) {
                pixel = 4;
                haveWaypoints++;
            } else {
                pixel = 5;
                haveSpawns++;
            }
        }
    }
    EXPECT_EQ(haveWaypoints, waypoints);
    EXPECT_EQ(haveSpawns, spawnPoints);
    return map;
}

struct LimitCase {
    const char *name;
    int waypoints;
    int spawnPoints;
    const char *report; // with every breach listed
};

void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

const LimitCase limitCases[] = {
    {"AtBothLimits", MaxWaypoints, MaxSpawnPoints, ""},
    {"OneWaypointTooMany", MaxWaypoints + 1, 34, "1025 waypoints (value 4), at most 1024"},
    {"OneSpawnPointTooMany", 152, MaxSpawnPoints + 1, "2049 spawn points (values 2, 3 and 5), at most 2048"},
    {"BothPastTheLimits", MaxWaypoints + 1, MaxSpawnPoints + 1,
     "1025 waypoints (value 4), at most 1024\n2049 spawn points (values 2, 3 and 5), at most 2048"},
};

class MapLimits : public SimTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(MapLimits, CheckRefusesPastTheLimitsWithNothingElseReported) {
    SDL_Surface *city = cityWith(GetParam().waypoints, GetParam().spawnPoints);
    char report[400];
    int breaches = validateAiMap(city, report, sizeof report, true);
    EXPECT_EQ(std::string(report), GetParam().report);
    int lines = GetParam().report[0] == '\0' ? 0 : 1;
    for (const char *c = GetParam().report; *c != '\0'; c++) lines += *c == '\n';
    EXPECT_EQ(breaches, lines);
    SDL_FreeSurface(city);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapLimits, testing::ValuesIn(limitCases),
                         [](const testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

// A caller that skips the check still gets no graph past the limits: the
// build counts first and gives up before allocating or testing sight.
TEST_F(SimTest, GraphBuildGivesUpPastTheLimitsAndLeavesNothing) {
    SDL_Surface *city = cityWith(MaxWaypoints + 1, 34);
    game.aiMap = city;
    EXPECT_EQ(buildNavGraph(), -1);
    EXPECT_EQ(game.waypoints, nullptr);
    EXPECT_EQ(game.spawnPoints, nullptr);
    EXPECT_EQ(game.waypointCount, 0);
    EXPECT_EQ(game.spawnPointCount, 0);
    EXPECT_EQ(game.threatPointCount + game.vipPointCount + game.pedestrianPointCount, 0);
    game.aiMap = map;
    SDL_FreeSurface(city);
}

TEST_F(SimTest, GraphBuildReportsSuccess) {
    setPixel8(map, 100, 100, MapWaypoint);
    setPixel8(map, 200, 100, MapWaypoint);
    setPixel8(map, 150, 150, MapPedestrianSpawn);
    EXPECT_EQ(buildNavGraph(), 0);
    graphBuilt = true;
    EXPECT_EQ(game.waypointCount, 2);
    EXPECT_EQ(game.spawnPoints[0].nearestWaypoint, 0);
}

} // namespace
