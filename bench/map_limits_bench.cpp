// Cost of checking and building the navigation graph of a map at the point limits.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "floor/game_state.h"
#include "sim/nav_graph.h"

namespace {

// The worst case the limits allow: open ground, so that every sight walk
// runs its whole length, with 1024 waypoints and 2048 spawn points spread
// evenly over the map.
SDL_Surface *openMapAtLimits() {
    SDL_Surface *map = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 8, 0, 0, 0, 0);
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) static_cast<Uint8 *>(map->pixels)[y * map->pitch + x] = 0;
    auto put = [map](int index, int count, Uint8 value, int shift) {
        // A grid of count points, offset so the classes never share a pixel.
        int columns = 64;
        int rows = (count + columns - 1) / columns;
        int x = (index % columns) * 12 + 6 + shift;
        int y = (index / columns) * (600 / rows) + 3 + shift;
        static_cast<Uint8 *>(map->pixels)[y * map->pitch + x] = value;
    };
    for (int k = 0; k < MaxWaypoints; k++) put(k, MaxWaypoints, 4, 0);
    const Uint8 classes[3] = {2, 3, 5};
    for (int k = 0; k < MaxSpawnPoints; k++) put(k, MaxSpawnPoints, classes[k % 3], 2);
    return map;
}

void BM_CheckMapAtLimits(benchmark::State &state) {
    SDL_Surface *map = openMapAtLimits();
    char report[256];
    for (auto _ : state) {
        if (validateAiMap(map, report, sizeof report, false) != 0) state.SkipWithError(report);
    }
    SDL_FreeSurface(map);
}
BENCHMARK(BM_CheckMapAtLimits)->Unit(benchmark::kMillisecond);

void BM_BuildNavGraphAtLimits(benchmark::State &state) {
    SDL_Surface *map = openMapAtLimits();
    game.aiMap = map;
    for (auto _ : state) {
        if (buildNavGraph() != 0) state.SkipWithError("the graph was not built");
        state.PauseTiming();
        state.counters["waypoints"] = game.waypointCount;
        state.counters["spawnPoints"] = game.spawnPointCount;
        freeNavGraph();
        state.ResumeTiming();
    }
    game.aiMap = nullptr;
    SDL_FreeSurface(map);
}
BENCHMARK(BM_BuildNavGraphAtLimits)->Unit(benchmark::kMillisecond);

} // namespace
