// watchpost-mapcheck PATH: reads an AI map and reports every way it falls short
// of what the game needs, with coordinates; exits 0 only for a good map.
// It runs the same validation as the game's load-time check.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/nav_graph.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s AIMAP.bmp\n", argv[0]);
        return 2;
    }
    const char *path = argv[1];
    SDL_Surface *map = SDL_LoadBMP(path);
    if (map == nullptr) {
        fprintf(stderr, "%s: cannot be read: %s\n", path, SDL_GetError());
        return 1;
    }
    // Room for a line about every point of a map, which holds a few hundred.
    std::vector<char> report(1 << 20);
    int breaches = validateAiMap(map, report.data(), static_cast<int>(report.size()), true);
    SDL_FreeSurface(map);
    if (breaches == 0) {
        printf("%s: a good AI map\n", path);
        return 0;
    }
    std::string lines = report.data();
    if (!lines.empty() && lines.back() != '\n') lines += '\n';
    fprintf(stderr, "%s: %d problem%s\n%s", path, breaches, breaches == 1 ? "" : "s", lines.c_str());
    return 1;
}
