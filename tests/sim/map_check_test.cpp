// Checking an AI map for what the game needs before it is used.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/nav_graph.h"
#include "test_support.h"

namespace {

// A small good city: walls split the map, every point sees a waypoint.
SDL_Surface *goodMap() {
    // The two waypoints on each side of the wall stand 100 pixels apart on one row and see each
    // other, so neither half needs the other. The VIP points are 300 rows apart, far beyond the
    // required 20. The caller frees the surface.
    SDL_Surface *map = make8BitSurface(800, 600, 0);
    for (int x = 0; x < 800; x++) setPixel8(map, x, 300, MapWall); // wall across the middle
    setMapPixels(map, {
        {100, 100, MapWaypoint}, {200, 100, MapWaypoint}, {100, 400, MapWaypoint},
        {200, 400, MapWaypoint}, {110, 110, MapThreatSpawn}, {150, 110, MapVipPoint},
        {150, 410, MapVipPoint}, {190, 390, MapPedestrianSpawn},
    });
    return map;
}

// spoil edits a fresh good map in place; firstBreach is the exact report text expected, empty when
// the map stays valid.
struct MapCase {
    const char *name;
    void (*spoil)(SDL_Surface *map);
    const char *firstBreach;
};

// A spoiled map must still meet the rules that are checked before the one it breaks, since only
// the first breach is reported.
const MapCase mapCases[] = {
    {"good", [](SDL_Surface *) {}, ""},
    {"no threat spawn", [](SDL_Surface *m) { setPixel8(m, 110, 110, MapOpen); }, "no threat spawn point (value 2)"},
    {"no VIP point",
     [](SDL_Surface *m) {
         setPixel8(m, 150, 110, MapOpen);
         setPixel8(m, 150, 410, MapOpen);
     },
     "no VIP point (value 3)"},
    {"no pedestrian spawn", [](SDL_Surface *m) { setPixel8(m, 190, 390, MapOpen); }, "no pedestrian spawn point (value 5)"},
    {"walled-in spawn point",
     [](SDL_Surface *m) {
         // All eight pixels around (12, 40) become wall, so a walk from it is stopped one step
         // out. Without the ring it would see the waypoint at (100, 100).
         setPixel8(m, 12, 40, MapPedestrianSpawn);
         for (int x = 11; x <= 13; x++) setPixel8(m, x, 39, MapWall), setPixel8(m, x, 41, MapWall);
         setPixel8(m, 11, 40, MapWall);
         setPixel8(m, 13, 40, MapWall);
     },
     "spawn point at (12, 40) sees no waypoint"},
    {"spawn point behind a wall",
     [](SDL_Surface *m) {
         // The wall spans all 600 rows because a gap could let a slanted walk through; the
         // waypoints all lie at x 200 or less.
         for (int y = 0; y < 600; y++) setPixel8(m, 700, y, MapWall);
         setPixel8(m, 750, 50, MapThreatSpawn); // right of the wall, no waypoint there
     },
     "spawn point at (750, 50) sees no waypoint"},
    {"lonely waypoint",
     [](SDL_Surface *m) {
         for (int y = 0; y < 600; y++) setPixel8(m, 700, y, MapWall);
         setPixel8(m, 750, 500, MapWaypoint);
     },
     "waypoint at (750, 500) sees no other waypoint"},
    {"VIP points too close",
     [](SDL_Surface *m) {
         setPixel8(m, 150, 410, MapOpen);
         // Both VIP points now lack a partner, but (150, 110) comes first in the scan and is the
         // one named.
         setPixel8(m, 165, 110, MapVipPoint); // 15 away from the other one
     },
     "VIP point at (150, 110) has no other VIP point 20 or more away"},
};

void PrintTo(const MapCase &c, std::ostream *os) { *os << c.name; }

class MapCheck : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapCheck, NamesTheFirstBreach) {
    SDL_Surface *map = goodMap();
    GetParam().spoil(map);
    char report[200];
    // With false as the last argument the check stops at the first breach, so a bad map counts 1
    // even if it breaks several rules.
    int breaches = validateAiMap(map, report, sizeof report, false);
    EXPECT_EQ(std::string(report), GetParam().firstBreach);
    EXPECT_EQ(breaches, GetParam().firstBreach[0] == '\0' ? 0 : 1);
    SDL_FreeSurface(map);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapCheck, ::testing::ValuesIn(mapCases),
                         [](const ::testing::TestParamInfo<MapCase> &info) {
                             std::string name;
                             // Test names may not hold spaces or hyphens, so "walled-in spawn
                             // point" becomes "walledinspawnpoint". Names must stay distinct after
                             // this.
                             for (const char *c = info.param.name; *c; c++)
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST(MapCheckFormat, RefusesWrongSizeAndDepth) {
    SDL_Surface *small = make8BitSurface(640, 480, 0);
    char report[200];
    EXPECT_GE(validateAiMap(small, report, sizeof report, false), 1);
    EXPECT_EQ(std::string(report), "size 640x480, must be 800x600");
    SDL_FreeSurface(small);

    SDL_Surface *deep = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 16, 0xf800, 0x07e0, 0x001f, 0);
    // Even when asked for every breach, the check reports the depth alone: pixels are not searched
    // for spawn points in a format it cannot read.
    EXPECT_EQ(validateAiMap(deep, report, sizeof report, true), 1);
    EXPECT_EQ(std::string(report), "16 bits per pixel, must be 8");
    SDL_FreeSurface(deep);
}

TEST(MapCheckFormat, ListsEveryBreachOnePerLine) {
    SDL_Surface *map = make8BitSurface(800, 600, 0);
    // A lone VIP point breaks four rules at once. The report order is missing kinds, then sight,
    // then VIP spacing, with no newline after the last entry.
    setPixel8(map, 10, 10, MapVipPoint);
    char report[400];
    int breaches = validateAiMap(map, report, sizeof report, true);
    EXPECT_EQ(breaches, 4);
    EXPECT_EQ(std::string(report), "no threat spawn point (value 2)\n"
                                   "no pedestrian spawn point (value 5)\n"
                                   "spawn point at (10, 10) sees no waypoint\n"
                                   "VIP point at (10, 10) has no other VIP point 20 or more away");
    // A short buffer is cut, never overrun, and the count stays whole.
    char shortReport[12];
    // Twelve bytes hold 11 characters and the terminating zero.
    EXPECT_EQ(validateAiMap(map, shortReport, sizeof shortReport, true), 4);
    EXPECT_EQ(std::string(shortReport), "no threat s");
    SDL_FreeSurface(map);
}

TEST(MapCheckFormat, LeavesTheGameAlone) {
    // State left by an earlier test would make the null checks below fail.
    resetGameState();
    SDL_Surface *map = goodMap();
    char report[200];
    EXPECT_EQ(validateAiMap(map, report, sizeof report, true), 0);
    EXPECT_EQ(game.aiMap, nullptr);
    EXPECT_EQ(game.waypoints, nullptr);
    EXPECT_EQ(game.waypointCount, 0);
    SDL_FreeSurface(map);
}

} // namespace
