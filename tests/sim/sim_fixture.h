// Hand-made AI maps and graphs for the simulation tests.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <vector>

#include "city_map.h"
#include "floor/game_state.h"
#include "sim/nav_graph.h"
#include "test_support.h"

// Fills the rectangle [x1, x2] x [y1, y2] (inclusive) of an 8-bit map with value.
inline void fillMap(SDL_Surface *map, int x1, int y1, int x2, int y2, Uint8 value) {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) setPixel8(map, x, y, value);
}

// Every simulation test starts from a clean game with an empty 800x600 AI
// map (all open ground) and a small agent table.
class SimTest : public ::testing::Test {
protected:
    SDL_Surface *map = nullptr;
    bool graphBuilt = false;
    std::vector<Waypoint> handWaypoints;
    std::vector<std::vector<int32_t>> handNeighbours;

    void SetUp() override {
        resetGameState();
        map = make8BitSurface(800, 600, 0);
        game.aiMap = map;
        makeAgentTable(16);
        srand(1);
    }

    void TearDown() override {
        if (graphBuilt) freeNavGraph();
        game.aiMap = nullptr;
        SDL_FreeSurface(map);
        resetGameState();
    }

    void build() {
        buildNavGraph();
        graphBuilt = true;
    }

    // A graph given by hand: waypoints at the points, each with its own
    // neighbour list, whatever the map says.
    void handGraph(const std::vector<std::vector<int>> &points, const std::vector<std::vector<int32_t>> &neighbours) {
        handNeighbours = neighbours;
        handWaypoints.clear();
        for (size_t k = 0; k < points.size(); k++)
            handWaypoints.push_back({points[k][0], points[k][1], handNeighbours[k].data(), static_cast<int32_t>(handNeighbours[k].size())});
        game.waypoints = handWaypoints.data();
        game.waypointCount = static_cast<int>(handWaypoints.size());
    }

    int waypointAt(int x, int y) {
        for (int k = 0; k < game.waypointCount; k++)
            if (game.waypoints[k].x == x && game.waypoints[k].y == y) return k;
        return -1;
    }

    int spawnPointAt(int x, int y) {
        for (int k = 0; k < game.spawnPointCount; k++)
            if (game.spawnPoints[k].x == x && game.spawnPoints[k].y == y) return k;
        return -1;
    }
};
