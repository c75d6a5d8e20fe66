// watchpost-mapcheck: exit status 0 for a good map, and for a bad one a
// non-zero status with every breach and where it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data_support.h"
#include "sim/nav_graph.h"

namespace {

std::string fixturePath(const char *name) { return std::string("/tmp/watchpost-mapcheck-") + name + ".bmp"; }

ProcessResult check(const std::string &path) {
    return runProcess({buildDir() + "/watchpost-mapcheck", path}, {}, buildDir());
}

// One waypoint pair, one point of every class, all in sight of each other.
SDL_Surface *smallGoodMap() {
    SDL_Surface *map = make8BitSurface(800, 600, 0);
    setMapPixels(map, {
        {100, 100, MapWaypoint}, {300, 100, MapWaypoint}, {120, 110, MapThreatSpawn},
        {140, 110, MapVipPoint}, {200, 110, MapVipPoint}, {260, 110, MapPedestrianSpawn},
    });
    return map;
}

TEST(MapCheck, AcceptsTheGeneratedMapAndASmallGoodOne) {
    ProcessResult generated = check(dataPath("aimap.bmp"));
    EXPECT_EQ(generated.status, 0) << generated.err;
    SDL_Surface *map = smallGoodMap();
    std::string path = fixturePath("good");
    ASSERT_EQ(SDL_SaveBMP(map, path.c_str()), 0);
    SDL_FreeSurface(map);
    ProcessResult small = check(path);
    EXPECT_EQ(small.status, 0) << small.err;
    remove(path.c_str());
}

struct BadMap {
    const char *name;
    SDL_Surface *(*make)();
    const char *expected[3];
};

const BadMap badMaps[] = {
    {"small", [] { return make8BitSurface(10, 10, 0); }, {"size 10x10"}},
    {"deep", [] { return SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 24, 0xFF0000, 0xFF00, 0xFF, 0); }, {"bits per pixel"}},
    // A pedestrian spawn boxed in by walls, a waypoint behind a wall from
    // every other, and one VIP point too close to the only other.
    {"broken",
     [] {
         SDL_Surface *map = smallGoodMap();
         setPixel8(map, 200, 110, MapOpen);
         setPixel8(map, 150, 110, MapVipPoint);
         for (int y = 399; y <= 401; y++)
             for (int x = 499; x <= 501; x++) setPixel8(map, x, y, MapWall);
         setPixel8(map, 500, 400, MapPedestrianSpawn);
         for (int y = 0; y < 600; y++) setPixel8(map, 700, y, MapWall);
         setPixel8(map, 750, 300, MapWaypoint);
         return map;
     },
     {"(500, 400)", "(750, 300)", "(140, 110)"}},
};

TEST(MapCheck, RefusesBadMapsNamingEachProblemAndWhereItIs) {
    for (const BadMap &bad : badMaps) {
        SDL_Surface *map = bad.make();
        std::string path = fixturePath(bad.name);
        ASSERT_EQ(SDL_SaveBMP(map, path.c_str()), 0);
        SDL_FreeSurface(map);
        ProcessResult r = check(path);
        EXPECT_NE(r.status, 0) << bad.name;
        for (const char *text : bad.expected) {
            if (text == nullptr) continue;
            EXPECT_NE(r.err.find(text), std::string::npos) << bad.name << ": " << r.err;
        }
        remove(path.c_str());
    }
    ProcessResult missing = check(fixturePath("missing"));
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

} // namespace
