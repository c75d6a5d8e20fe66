// watchpost-mapcheck PATH: reads an AI map and reports every way it falls short
// of what the game needs, with coordinates; exits 0 only for a good map.
// Its verdict is the game's: the map is read, checked and decoded by loading's
// own code and its graph built as the game builds it.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/program_options.h"
#include "floor/game_state.h"
#include "loading/asset_decode.h"
#include "loading/data_file.h"
#include "sim/nav_graph.h"

namespace {

const ProgramUsage usage = {"watchpost-mapcheck",
                            "usage: watchpost-mapcheck AIMAP.bmp\n"
                            "Checks an AI map as the game does at loading; prints every problem with its coordinates\n"
                            "and the map's point counts against the limits. Status 0 only for a good map.\n"};

// The limits keep the graph build within a second or so; they are printed
// either way so that a map's author sees how much room is left.
std::string limitsLine(const MapPointCounts &counts) {
    char limits[200];
    snprintf(limits, sizeof limits, "%d waypoints (at most %d), %d spawn points (at most %d)", counts.waypoints, MaxWaypoints,
             counts.spawnPoints, MaxSpawnPoints);
    return limits;
}

// The game's refusal of a map whose pixels decode: the game's own line first
// (it stops at the first problem), then every breach of the map's rules, one
// per line, so that an author can fix them all at once.
int reportBreaches(const char *path, SDL_Surface *picture, const LoadProblem &refusal) {
    std::vector<char> report(1 << 20); // room for a line about every point within the limits
    MapPointCounts counts = {0, 0};
    validateAiMap(picture, report.data(), static_cast<int>(report.size()), true, &counts);
    std::vector<std::string> lines = {refusal.text};
    std::string breaches = report.data();
    for (size_t at = 0; at < breaches.size();) {
        size_t end = breaches.find('\n', at);
        if (end == std::string::npos) end = breaches.size();
        std::string line = breaches.substr(at, end - at);
        if (!line.empty() && line != lines[0]) lines.push_back(line);
        at = end + 1;
    }
    fprintf(stderr, "%s: %zu problem%s; %s\n", path, lines.size(), lines.size() == 1 ? "" : "s", limitsLine(counts).c_str());
    for (const std::string &line : lines) fprintf(stderr, "%s\n", line.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    const char *path = nullptr;
    readOperands(usage, argc, argv, &path, 1, "one map at a time");
    if (path == nullptr) refuseCommandLine(usage, "no map given");
    // Read as the game reads it: a plain file of bounded size whose headers
    // hold what the file holds.
    LoadProblem problem;
    FileBytes file;
    if (readDataFile(path, &file, &problem) != 0) {
        fprintf(stderr, "%s: cannot be read: %s\n", path, problem.text);
        return 1;
    }
    SDL_Surface *map = decodePicture(AiMapPicture, file.bytes, file.size, &problem);
    if (map == nullptr) {
        // Read again as any picture the game takes (headers, decoding and
        // palette checked) without the AI map's own demands: null, it is no
        // picture at all and the game's one line says why; else the map
        // breaks its rules, and each breach is listed.
        LoadProblem asPicture;
        SDL_Surface *picture = decodePicture(LogoPicture, file.bytes, file.size, &asPicture);
        freeFileBytes(&file);
        if (picture == nullptr) {
            fprintf(stderr, "%s: cannot be read: %s\n", path, problem.text);
            return 1;
        }
        int status = reportBreaches(path, picture, problem);
        SDL_FreeSurface(picture);
        return status;
    }
    freeFileBytes(&file);
    MapPointCounts counts;
    validateAiMap(map, nullptr, 0, true, &counts);
    // The game builds the graph next and stops when that fails; so does this.
    game.aiMap = map;
    int built = buildNavGraph();
    freeNavGraph();
    game.aiMap = nullptr;
    SDL_FreeSurface(map);
    if (built != 0) {
        fprintf(stderr, "%s: 1 problem; %s\nout of memory while building the navigation graph\n", path, limitsLine(counts).c_str());
        return 1;
    }
    printf("%s: a good AI map: %s\n", path, limitsLine(counts).c_str());
    return 0;
}
