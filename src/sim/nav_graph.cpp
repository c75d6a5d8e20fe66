// The navigation graph read from the AI map, the sight test and distances.
// STAND-IN until the simulation lands: an empty graph that sees nothing.
#include "sim/nav_graph.h"

#include <cmath>

#include "shell/game_state.h"

void buildNavGraph() {}

int lineOfSight(int, int, int, int) { return 0; }

float distance(float x1, float y1, float x2, float y2) {
    float a = x2 - x1;
    float b = y2 - y1;
    return sqrtf(a * a + b * b);
}

float distanceToWaypoint(int waypoint, float x, float y) {
    return distance(static_cast<float>(game.waypoints[waypoint].x), static_cast<float>(game.waypoints[waypoint].y), x, y);
}

int validateAiMap(SDL_Surface *, char *report, int reportSize, bool) {
    if (reportSize > 0) report[0] = '\0';
    return 0;
}
