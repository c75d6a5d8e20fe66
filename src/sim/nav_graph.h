// The navigation graph read from the AI map, the sight test and distances.
#pragma once

#include <SDL.h>

// Scans game.aiMap into waypoints, their visibility lists and spawn points.
void buildNavGraph();

// Frees the graph and zeroes its counts. The game builds the graph once and
// keeps it; tests and benchmarks that build several graphs release them here.
void freeNavGraph();

// 0 when (x2, y2) cannot be seen from (x1, y1), else the Chebyshev distance.
// The walk starts at the first point and never tests the second point's
// pixel; a pixel outside the 800x600 map blocks like a wall.
int lineOfSight(int x1, int y1, int x2, int y2);

float distance(float x1, float y1, float x2, float y2);
float distanceToWaypoint(int waypoint, float x, float y);

// Checks what the game needs of an AI map (800x600, 8 bits, a point of every
// class, sight from spawn points to waypoints, neighbours, far VIP points).
// Reads only the given surface, never the game's graph or game.aiMap.
// Returns the number of breaches; writes a description of the first one (or
// of all, one per line, when `all` is set) into report. 0 means a good map;
// with `all` unset it stops at the first breach.
int validateAiMap(SDL_Surface *map, char *report, int reportSize, bool all);
