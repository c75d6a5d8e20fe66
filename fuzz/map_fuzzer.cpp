// Fuzz target: bytes drawn into an 800x600 8-bit AI map, checked as loading
// checks it; a map the check accepts gets its graph built and a few hundred
// ticks of play with threats and VIPs spawning.
//
// Input: byte 0 picks the ground (bit 0: the generated city, else open
// ground), bytes 1-4 seed rand, then records of 5 bytes (at most 128, so
// that the graph build stays fast): an operation byte and x, y as 16-bit
// little-endian values taken modulo 800 and 600. The operation's low 3 bits
// say what to draw, its high 5 bits are a parameter p:
//   0: one pixel of value p (0-5 are the map's values, 6-31 open ground)
//   1, 2: a wall run of 8p+1 pixels to the right, or downward
//   3: open ground over a square of 4p+1 pixels (a street)
//   4: a waypoint       5: a spawn point of class p mod 3 (values 2, 3, 5)
//   6: a wall square of p+1 pixels
//   7: two waypoints, p+1 pixels apart on a row
#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "floor/game_state.h"
#include "fuzz_setup.h"
#include "play/frame.h"
#include "shell/new_game.h"
#include "sim/agents.h"
#include "sim/nav_graph.h"
#include "sim/steering.h"

namespace {

const int MaxRecords = 128;
const int Ticks = 300;
const int Slots = 64;

SDL_Surface *map = nullptr;
Agent agents[Slots];

void put(int x, int y, Uint8 value) {
    if (x < 0 || x >= 800 || y < 0 || y >= 600) return;
    static_cast<Uint8 *>(map->pixels)[y * map->pitch + x] = value;
}

void fill(int x, int y, int w, int h, Uint8 value) {
    for (int row = y; row < y + h; row++)
        for (int column = x; column < x + w; column++) put(column, row, value);
}

void drawMap(const uint8_t *data, size_t size) {
    SDL_Surface *ground = (data[0] & 1) != 0 ? generatedAiMap() : nullptr;
    for (int y = 0; y < 600; y++) {
        Uint8 *row = static_cast<Uint8 *>(map->pixels) + y * map->pitch;
        if (ground != nullptr) {
            memcpy(row, static_cast<const Uint8 *>(ground->pixels) + y * ground->pitch, 800);
        } else {
            memset(row, 0, 800);
        }
    }
    size_t at = 5;
    for (int record = 0; record < MaxRecords && at + 5 <= size; record++, at += 5) {
        int op = data[at] & 7;
        int p = data[at] >> 3;
        int x = (data[at + 1] | data[at + 2] << 8) % 800;
        int y = (data[at + 3] | data[at + 4] << 8) % 600;
        switch (op) {
        case 0: put(x, y, static_cast<Uint8>(p)); break;
        case 1: fill(x, y, 8 * p + 1, 1, MapWall); break;
        case 2: fill(x, y, 1, 8 * p + 1, MapWall); break;
        case 3: fill(x, y, 4 * p + 1, 4 * p + 1, MapOpen); break;
        case 4: put(x, y, MapWaypoint); break;
        case 5: put(x, y, p % 3 == 0 ? 2 : p % 3 == 1 ? 3 : 5); break;
        case 6: fill(x, y, p + 1, p + 1, MapWall); break;
        default:
            put(x, y, MapWaypoint);
            put(x + p + 1, y, MapWaypoint);
            break;
        }
    }
}

// What the check promises the rest of the game; a breach is a fault.
void checkGraph() {
    if (game.threatPointCount == 0 || game.vipPointCount == 0 || game.pedestrianPointCount == 0) abort();
    for (int k = 0; k < game.spawnPointCount; k++) {
        int w = game.spawnPoints[k].nearestWaypoint;
        if (w < 0 || w >= game.waypointCount) abort();
    }
    for (int k = 0; k < game.waypointCount; k++) {
        const Waypoint &waypoint = game.waypoints[k];
        if (waypoint.neighbourCount < 1) abort();
        for (int j = 0; j < waypoint.neighbourCount; j++)
            if (waypoint.neighbours[j] < 0 || waypoint.neighbours[j] >= game.waypointCount || waypoint.neighbours[j] == k) abort();
    }
}

// Every agent stays on the map and refers only to what exists.
void checkAgents() {
    for (const Agent &agent : agents) {
        if (agent.kind == Free || agent.kind == HitMarker || agent.kind == MissMarker) continue;
        if (agent.kind != Threat && agent.kind != Vip && agent.kind != Pedestrian) abort();
        if (!(agent.x > -8 && agent.x < 808 && agent.y > -8 && agent.y < 608)) abort();
        if (agent.waypoint < -1 || agent.waypoint >= game.waypointCount) abort();
        if (agent.kind == Vip && (agent.target < 0 || agent.target >= game.spawnPointCount)) abort();
        if (agent.kind == Threat && (agent.target < -1 || agent.target >= Slots)) abort();
    }
}

// Ticks as the frame driver runs them, one tick per frame. A caught VIP
// ends the game with its verdict recorded; the next tick starts another.
void play() {
    // Zeroed for every input, as the game's own table starts: a spawn leaves
    // some of a slot's fields alone, and what the last input left in them
    // would make an input play differently after another.
    for (Agent &agent : agents) agent = Agent{};
    game.agents = agents;
    game.agentCapacity = Slots;
    startNewGame();
    for (int v = 0; v < 3; v++) spawnAgent(Vip);
    for (int t = 0; t < 6; t++) spawnAgent(Threat);
    game.nextVipSpawn = 0;
    game.nextThreatSpawn = 0;
    for (int tick = 0; tick < Ticks; tick++) {
        if (!game.gameRunning) startNewGame();
        for (int slot = 0; slot < Slots && game.gameRunning; slot++) stepAgent(&agents[slot]);
        if (!game.gameRunning) continue;
        runSpawnSchedule();
        game.simClock = static_cast<int32_t>(static_cast<uint32_t>(game.simClock) + 10u);
        checkAgents();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    openFuzzScreen();
    map = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 8, 0, 0, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 5) return 0;
    drawMap(data, size);
    char report[512];
    if (validateAiMap(map, report, sizeof report, false) != 0) return 0;

    game.aiMap = map;
    if (buildNavGraph() != 0) abort(); // the check passed: nothing may stop the build
    checkGraph();
    srand(static_cast<unsigned>(data[1] | data[2] << 8 | data[3] << 16 | static_cast<unsigned>(data[4]) << 24));
    useFuzzClock(1000, 1000);
    play();
    freeNavGraph();
    game.aiMap = nullptr;
    game.agents = nullptr;
    game.agentCapacity = 0;
    return 0;
}
