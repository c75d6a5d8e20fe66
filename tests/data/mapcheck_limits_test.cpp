// watchpost-mapcheck states the point limits, and refuses a map past them at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>

#include "data_support.h"

namespace {

// Runs the map checker as a separate process and judges it by exit status and printed text. One
// case feeds it the generated map and expects the counts on standard output; the other floods a
// copy of that map with waypoints and expects a refusal on standard error.
ProcessResult check(const std::string &path) { return runProcess({buildDir() + "/watchpost-mapcheck", path}, {}, buildDir()); }

TEST(MapCheckLimits, AGoodMapIsReportedWithItsCountsAgainstTheLimits) {
    ProcessResult r = check(dataPath("aimap.bmp"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("[0-9]+ waypoints \\(at most 1024\\), [0-9]+ spawn points \\(at most 2048\\)")))
        << r.out;
}

TEST(MapCheckLimits, TwentyThousandWaypointsAreRefusedWithNothingElseChecked) {
    // The generated city with 20,000 of its open pixels made waypoints.
    SDL_Surface *map = loadData("aimap.bmp");
    ASSERT_NE(map, nullptr);
    int added = 0;
    for (int y = 0; y < 600 && added < 20000; y++)
        for (int x = 0; x < 800 && added < 20000; x++) {
            Uint8 &pixel = static_cast<Uint8 *>(map->pixels)[y * map->pitch + x];
            // Only pixels of value 0 are converted, so walls and existing points stay, and the
            // map's own waypoints come on top of the 20,000.
            if (pixel == 0) pixel = 4, added++;
        }
    // The process id keeps test runs going on at the same time from sharing the file.
    std::string path = "/tmp/watchpost-mapcheck-limits-" + std::to_string(getpid()) + ".bmp";
    ASSERT_EQ(SDL_SaveBMP(map, path.c_str()), 0);
    SDL_FreeSurface(map);
    ProcessResult r = check(path);
    remove(path.c_str());
    EXPECT_EQ(r.status, 1);
    // The summary must count exactly one problem and the waypoint line must follow it directly, so
    // a further complaint about the crowded map would fail the match.
    EXPECT_TRUE(std::regex_search(r.err, std::regex("^[^\n]*: 1 problem; [0-9]+ waypoints \\(at most 1024\\)[^\n]*\n"
                                                    "[0-9]+ waypoints \\(value 4\\), at most 1024\n$")))
        << r.err;
}

} // namespace
