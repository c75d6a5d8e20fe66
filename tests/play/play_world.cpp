// A small hand-built world for the play tests: screen, fonts, city picture, AI map, graph, agents.
#include "play_world.h"

#include <vector>

#include "test_support.h"
#include "floor/rules.h"

namespace {

std::vector<Waypoint> squareWaypoints;
std::vector<int32_t> squareNeighbours[4];
std::vector<SpawnPoint> squareSpawnPoints;

} // namespace

void buildSquareWorld() {
    squareWaypoints = {{100, 100, nullptr, 0}, {300, 100, nullptr, 0}, {100, 300, nullptr, 0}, {300, 300, nullptr, 0}};
    for (int k = 0; k < 4; k++) {
        squareNeighbours[k].clear();
        for (int l = 0; l < 4; l++)
            if (l != k) squareNeighbours[k].push_back(l);
        squareWaypoints[static_cast<size_t>(k)].neighbours = squareNeighbours[k].data();
        squareWaypoints[static_cast<size_t>(k)].neighbourCount = 3;
    }
    // In scan order, as the graph builder would list them.
    squareSpawnPoints = {
        {110, 100, 0, ThreatSpawn},
        {300, 110, 1, VipPoint},
        {100, 290, 2, VipPoint},
        {290, 300, 3, PedestrianSpawn},
    };
    game.waypoints = squareWaypoints.data();
    game.waypointCount = 4;
    game.spawnPoints = squareSpawnPoints.data();
    game.spawnPointCount = 4;
    game.threatPointCount = 1;
    game.vipPointCount = 2;
    game.pedestrianPointCount = 1;
    game.aiMap = make8BitSurface(800, 600, 0);
}

SDL_Surface *makeCityPicture(Uint16 colour) {
    SDL_Surface *city = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(city, nullptr, colour);
    return city;
}

void drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

void PlayWorldTest::freeWorldSurfaces() {
    SDL_FreeSurface(game.cityMap);
    SDL_FreeSurface(game.aiMap);
    SDL_FreeSurface(game.spriteSheet);
    game.cityMap = nullptr;
    game.aiMap = nullptr;
    game.spriteSheet = nullptr;
}

void PlayWorldTest::resetWorld() {
    freeWorldSurfaces();
    drainEvents();
    SDL_Surface *screen = game.screen;
    SDL_Surface *fonts[5];
    for (int i = 0; i < 5; i++) fonts[i] = game.fonts[i];
    resetGameState();
    game.screen = screen;
    for (int i = 0; i < 5; i++) game.fonts[i] = fonts[i];

    useFakeClock(100000);
    srand(7);
    game.cityMap = makeCityPicture(cityColour);
    // Fully transparent sprites: zoomed-in agents show only their brackets.
    game.spriteSheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 34 * 32, 16, 0xF800, 0x07E0, 0x001F, 0);
    buildSquareWorld();
    makeAgentTable(capacity());
    game.gameRunning = 1;
    game.gameStartTicks = 100000;
    game.simClock = 100000;
    game.fpsStartTicks = 100000;
    game.nextVipSpawn = FirstVipDueMs;
    game.vipSpawnInterval = VipIntervalMs;
    game.nextThreatSpawn = FirstThreatDueMs;
    game.threatSpawnInterval = ThreatIntervalMs;
    arrange();
}

void PlayWorldTest::SetUp() {
    resetGameState();
    openDummyScreen();
    loadTestFonts();
    resetWorld();
}

void PlayWorldTest::TearDown() {
    drainEvents();
    freeWorldSurfaces();
    freeTestFonts();
    game.tickSource = SDL_GetTicks;
}
