// The navigation graph read from the AI map, the sight test and distances.
#pragma once

#include <SDL.h>

#include <cmath>

#include "floor/game_state.h"

// The AI map's pixel values; every other value is open ground. The data
// generator writes them and the graph and the map check read them.
enum AiMapValue : Uint8 {
    MapOpen = 0,
    MapWall = 1,
    MapThreatSpawn = 2,
    MapVipPoint = 3,
    MapWaypoint = 4,
    MapPedestrianSpawn = 5,
};

// The city's size in pixels: the AI map's and the city picture's.
const int MapWidth = 800;
const int MapHeight = 600;

// The most waypoints and spawn points (all classes together) a map may hold.
// The graph build makes one sight test each way per pair of waypoints and one per
// spawn point and waypoint, so these bound its time and memory; a city of
// 800x600 pixels needs a few hundred points at most.
const int MaxWaypoints = 1024;
const int MaxSpawnPoints = 2048;

// Scans game.aiMap into waypoints, their visibility lists and spawn points.
// Returns 0, or -1 with the graph left empty when the map cannot be locked,
// holds more points than the limits above, or memory runs out.
int buildNavGraph();

// Frees the graph and zeroes its counts. The game builds the graph once and
// keeps it; tests and benchmarks that build several graphs release them here.
void freeNavGraph();

// 0 when (x2, y2) cannot be seen from (x1, y1), else the Chebyshev distance.
// The walk starts at the first point and never tests the second point's
// pixel; a pixel outside the 800x600 map blocks like a wall.
int lineOfSight(int x1, int y1, int x2, int y2);

// The straight distance between two points, in float as the game has always
// taken it. Here, so the agents' steps (the nearest of every waypoint, each
// frame) inline it: a call costs more than the sum, under node most of all.
inline float distance(float x1, float y1, float x2, float y2) {
    float a = x2 - x1;
    float b = y2 - y1;
    return sqrtf(a * a + b * b);
}
inline float distanceToWaypoint(int waypoint, float x, float y) {
    return distance(static_cast<float>(game.waypoints[waypoint].x), static_cast<float>(game.waypoints[waypoint].y), x, y);
}

// Checks what the game needs of an AI map (800x600, 8 bits, no more points
// than the limits, a point of every class, sight from spawn points to
// waypoints, neighbours, far VIP points). A map past a limit gets no sight
// checks: they are what the limits keep bounded.
// Reads only the given surface, never the game's graph or game.aiMap.
// Returns the number of breaches; writes a description of the first one (or
// of all, one per line, when `all` is set) into report. 0 means a good map;
// with `all` unset it stops at the first breach. When `counts` is given it
// gets the map's waypoints and spawn points as the check found them (0 when
// the pixels could not be read as AI-map values).
struct MapPointCounts {
    int waypoints;
    int spawnPoints;
};
int validateAiMap(SDL_Surface *map, char *report, int reportSize, bool all, MapPointCounts *counts = nullptr);
