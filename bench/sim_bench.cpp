// Cost of building the navigation graph and of one simulation tick of a full agent table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "city_map.h"
#include "floor/game_state.h"
#include "shell/new_game.h"
#include "sim/agents.h"
#include "sim/nav_graph.h"
#include "sim/steering.h"

namespace {

Uint32 stillClock() { return 0; }

void BM_BuildNavGraph(benchmark::State &state) {
    SDL_Surface *city = makeCityMap();
    game.aiMap = city;
    for (auto _ : state) {
        buildNavGraph();
        state.PauseTiming();
        freeNavGraph();
        state.ResumeTiming();
    }
    game.aiMap = nullptr;
    SDL_FreeSurface(city);
}
BENCHMARK(BM_BuildNavGraph)->Unit(benchmark::kMillisecond);

// 768 pedestrians, 3 VIPs and 253 threats after four seconds of walking;
// every iteration steps each slot once from that same picture, as one tick
// of the frame driver does. No threat can reach a VIP that soon, so the
// game never ends inside the benchmark.
void BM_SimulationTickFullTable(benchmark::State &state) {
    SDL_Surface *city = makeCityMap();
    game.aiMap = city;
    game.tickSource = stillClock;
    buildNavGraph();
    std::vector<Agent> table(1024);
    game.agents = table.data();
    game.agentCapacity = 1024;
    srand(7);
    startNewGame();
    for (int v = 0; v < 3; v++) spawnAgent(Vip);
    while (spawnAgent(Threat) >= 0) {
    }
    for (int tick = 0; tick < 400; tick++)
        for (int slot = 0; slot < 1024; slot++) stepAgent(&table[slot]);
    if (game.gameRunning == 0 || game.vipCount != 3) state.SkipWithError("the warm-up did not leave three VIPs");
    std::vector<Agent> picture = table;
    int threats = game.threatCount;
    int vips = game.vipCount;

    for (auto _ : state) {
        state.PauseTiming();
        memcpy(table.data(), picture.data(), sizeof(Agent) * picture.size());
        game.threatCount = threats;
        game.vipCount = vips;
        state.ResumeTiming();
        for (int slot = 0; slot < 1024; slot++) stepAgent(&table[slot]);
    }
    state.counters["threats"] = threats;
    state.counters["vips"] = vips;
    freeNavGraph();
    game.agents = nullptr;
    game.agentCapacity = 0;
    game.aiMap = nullptr;
    game.tickSource = SDL_GetTicks;
    SDL_FreeSurface(city);
}
BENCHMARK(BM_SimulationTickFullTable)->Unit(benchmark::kMicrosecond);

} // namespace
