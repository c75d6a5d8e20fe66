// watchpost-mapcheck PATH: reads an AI map and reports every way it falls short
// of what the game needs, with coordinates; exits 0 only for a good map.
// It runs the same validation as the game's load-time check.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/program_options.h"
#include "loading/bmp_header.h"
#include "loading/data_file.h"
#include "sim/nav_graph.h"

namespace {

const ProgramUsage usage = {"watchpost-mapcheck",
                            "usage: watchpost-mapcheck AIMAP.bmp\n"
                            "Checks an AI map as the game does at loading; prints every problem with its coordinates\n"
                            "and the map's point counts against the limits. Status 0 only for a good map.\n"};

} // namespace

int main(int argc, char **argv) {
    const char *path = nullptr;
    readOperands(usage, argc, argv, &path, 1, "one map at a time");
    if (path == nullptr) refuseCommandLine(usage, "no map given");
    // Read as the game reads it: a plain file of bounded size whose headers
    // hold what the file holds.
    LoadProblem problem;
    FileBytes file;
    BmpInfo info;
    if (readDataFile(path, &file, &problem) != 0) {
        fprintf(stderr, "%s: cannot be read: %s\n", path, problem.text);
        return 1;
    }
    if (checkBmpHeader(file.bytes, file.size, &info, &problem) != 0) {
        freeFileBytes(&file);
        fprintf(stderr, "%s: cannot be read: %s\n", path, problem.text);
        return 1;
    }
    SDL_Surface *map = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.bytes, static_cast<int>(file.size)), 1);
    freeFileBytes(&file);
    if (map == nullptr) {
        fprintf(stderr, "%s: cannot be read: %s\n", path, SDL_GetError());
        return 1;
    }
    // Room for a line about every point of a map within the limits.
    std::vector<char> report(1 << 20);
    MapPointCounts counts;
    int breaches = validateAiMap(map, report.data(), static_cast<int>(report.size()), true, &counts);
    SDL_FreeSurface(map);
    // The limits keep the graph build within a second or so; they are
    // printed either way so that a map's author sees how much room is left.
    char limits[200];
    snprintf(limits, sizeof limits, "%d waypoints (at most %d), %d spawn points (at most %d)", counts.waypoints, MaxWaypoints,
             counts.spawnPoints, MaxSpawnPoints);
    if (breaches == 0) {
        printf("%s: a good AI map: %s\n", path, limits);
        return 0;
    }
    std::string lines = report.data();
    if (!lines.empty() && lines.back() != '\n') lines += '\n';
    fprintf(stderr, "%s: %d problem%s; %s\n%s", path, breaches, breaches == 1 ? "" : "s", limits, lines.c_str());
    return 1;
}
