// The navigation graph read from the AI map, the sight test and distances.
#include "sim/nav_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "shell/game_state.h"

namespace {

const int MapWidth = 800;
const int MapHeight = 600;

// AI-map values; everything else is open ground.
const Uint8 WallValue = 1;
const Uint8 ThreatSpawnValue = 2;
const Uint8 VipPointValue = 3;
const Uint8 WaypointValue = 4;
const Uint8 PedestrianSpawnValue = 5;

// Columns and rows of `map` that belong to the city: the 800x600 area, or
// less of it when the surface is smaller (only a refused map is).
int scanWidth(const SDL_Surface *map) { return map->w < MapWidth ? map->w : MapWidth; }
int scanHeight(const SDL_Surface *map) { return map->h < MapHeight ? map->h : MapHeight; }

Uint8 mapValue(const SDL_Surface *map, int x, int y) {
    return static_cast<const Uint8 *>(map->pixels)[y * map->pitch + x];
}

// The sight walk over any 8-bit surface, 20.12 fixed point from the centre
// of the first pixel: tests n pixels, the first point's own included and the
// second point's never. A pixel outside the city blocks like a wall, so the
// walk never reads outside the map. The values are 64-bit only so that
// positions far outside the map cannot overflow; inside it they behave
// exactly like the 32-bit walk.
int sightWalk(SDL_Surface *map, int x1, int y1, int x2, int y2) {
    if (map == nullptr || SDL_LockSurface(map) < 0) return 0;
    int64_t dx = static_cast<int64_t>(x2) - x1;
    int64_t dy = static_cast<int64_t>(y2) - y1;
    int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) { // a point never sees itself
        SDL_UnlockSurface(map);
        return 0;
    }
    int64_t sx = dx * 4096 / n;
    int64_t sy = dy * 4096 / n;
    int64_t px = static_cast<int64_t>(x1) * 4096 + 2048;
    int64_t py = static_cast<int64_t>(y1) * 4096 + 2048;
    int64_t width = scanWidth(map);
    int64_t height = scanHeight(map);
    for (int64_t i = 0; i < n; i++) {
        int64_t column = px >> 12;
        int64_t row = py >> 12;
        if (column < 0 || column >= width || row < 0 || row >= height ||
            mapValue(map, static_cast<int>(column), static_cast<int>(row)) == WallValue) {
            SDL_UnlockSurface(map);
            return 0;
        }
        px += sx;
        py += sy;
    }
    SDL_UnlockSurface(map);
    // Every tested pixel was inside the map and the walk moves one pixel per
    // step along its longer axis, so n is at most 800 here.
    return static_cast<int>(n);
}

} // namespace

int lineOfSight(int x1, int y1, int x2, int y2) { return sightWalk(game.aiMap, x1, y1, x2, y2); }

float distance(float x1, float y1, float x2, float y2) {
    float a = x2 - x1;
    float b = y2 - y1;
    return sqrtf(a * a + b * b);
}

float distanceToWaypoint(int waypoint, float x, float y) {
    return distance(static_cast<float>(game.waypoints[waypoint].x), static_cast<float>(game.waypoints[waypoint].y), x, y);
}

int buildNavGraph() {
    SDL_Surface *map = game.aiMap;
    if (map == nullptr || SDL_LockSurface(map) < 0) return -1;
    game.waypointCount = 0;
    game.spawnPointCount = 0;
    // The class counts are only counted up: the graph is built once per process.
    int width = scanWidth(map);
    int height = scanHeight(map);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            switch (mapValue(map, x, y)) {
            case ThreatSpawnValue: game.spawnPointCount++; game.threatPointCount++; break;
            case VipPointValue: game.spawnPointCount++; game.vipPointCount++; break;
            case PedestrianSpawnValue: game.spawnPointCount++; game.pedestrianPointCount++; break;
            case WaypointValue: game.waypointCount++; break;
            default: break;
            }
        }
    }
    // Past the limits the sight tests below would take minutes and the
    // neighbour lists gigabytes; loading refuses such a map before this.
    if (game.waypointCount > MaxWaypoints || game.spawnPointCount > MaxSpawnPoints) {
        SDL_UnlockSurface(map);
        freeNavGraph();
        return -1;
    }

    game.spawnPoints = static_cast<SpawnPoint *>(calloc(static_cast<size_t>(game.spawnPointCount) + 1, sizeof(SpawnPoint)));
    game.waypoints = static_cast<Waypoint *>(calloc(static_cast<size_t>(game.waypointCount) + 1, sizeof(Waypoint)));
    if (game.spawnPoints == nullptr || game.waypoints == nullptr) {
        SDL_UnlockSurface(map);
        freeNavGraph();
        return -1;
    }

    int spawnIndex = 0;
    int waypointIndex = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Uint8 value = mapValue(map, x, y);
            if (value == ThreatSpawnValue || value == VipPointValue || value == PedestrianSpawnValue) {
                SpawnPoint &point = game.spawnPoints[spawnIndex++];
                point.x = x;
                point.y = y;
                // A point that sees no waypoint keeps -1; such a map is refused at load.
                point.nearestWaypoint = -1;
                point.spawnClass = value == ThreatSpawnValue ? ThreatSpawn : value == VipPointValue ? VipPoint : PedestrianSpawn;
            } else if (value == WaypointValue) {
                Waypoint &waypoint = game.waypoints[waypointIndex++];
                waypoint.x = x;
                waypoint.y = y;
            }
        }
    }

    // Each list comes from its own waypoint's walks only: sight is not
    // symmetric and nothing makes the lists so.
    for (int k = 0; k < game.waypointCount; k++) {
        Waypoint &from = game.waypoints[k];
        int count = 0;
        for (int l = 0; l < game.waypointCount; l++)
            if (lineOfSight(from.x, from.y, game.waypoints[l].x, game.waypoints[l].y) != 0) count++;
        // One spare entry, so that an empty list is still an allocation.
        from.neighbours = static_cast<int32_t *>(malloc(sizeof(int32_t) * (static_cast<size_t>(count) + 1)));
        if (from.neighbours == nullptr) {
            SDL_UnlockSurface(map);
            freeNavGraph();
            return -1;
        }
        from.neighbourCount = count;
        int stored = 0;
        for (int l = 0; l < game.waypointCount; l++)
            if (lineOfSight(from.x, from.y, game.waypoints[l].x, game.waypoints[l].y) != 0) from.neighbours[stored++] = l;
    }

    // Nearness is the Chebyshev distance the sight walk returns; ties go to
    // the lowest index.
    for (int k = 0; k < game.spawnPointCount; k++) {
        SpawnPoint &point = game.spawnPoints[k];
        int best = 10000;
        for (int l = 0; l < game.waypointCount; l++) {
            int r = lineOfSight(point.x, point.y, game.waypoints[l].x, game.waypoints[l].y);
            if (r != 0 && r < best) {
                point.nearestWaypoint = l;
                best = r;
            }
        }
    }
    SDL_UnlockSurface(map);
    return 0;
}

void freeNavGraph() {
    // The waypoint records start zeroed, so a half-built graph frees only
    // the lists it made.
    if (game.waypoints != nullptr)
        for (int k = 0; k < game.waypointCount; k++) free(game.waypoints[k].neighbours);
    free(game.waypoints);
    free(game.spawnPoints);
    game.waypoints = nullptr;
    game.spawnPoints = nullptr;
    game.waypointCount = 0;
    game.spawnPointCount = 0;
    game.threatPointCount = 0;
    game.vipPointCount = 0;
    game.pedestrianPointCount = 0;
}

namespace {

// Collects breach descriptions: all of them one per line, or just the first.
struct BreachReport {
    char *text;
    int size;
    int used;
    int count;
    bool all;
};

void addBreach(BreachReport &report, const char *format, ...) __attribute__((format(printf, 2, 3)));

void addBreach(BreachReport &report, const char *format, ...) {
    report.count++;
    if (report.count > 1 && !report.all) return;
    if (report.text == nullptr || report.used >= report.size - 1) return;
    if (report.count > 1) {
        report.text[report.used++] = '\n';
        report.text[report.used] = '\0';
        if (report.used >= report.size - 1) return;
    }
    va_list args;
    va_start(args, format);
    int written = vsnprintf(report.text + report.used, static_cast<size_t>(report.size - report.used), format, args);
    va_end(args);
    if (written > 0) report.used += written < report.size - report.used ? written : report.size - 1 - report.used;
}

bool done(const BreachReport &report) { return !report.all && report.count > 0; }

struct MapPoint {
    int x;
    int y;
    Uint8 value;
};

} // namespace

int validateAiMap(SDL_Surface *map, char *report, int reportSize, bool all) {
    BreachReport breaches = {reportSize > 0 ? report : nullptr, reportSize, 0, 0, all};
    if (breaches.text != nullptr) breaches.text[0] = '\0';
    if (map == nullptr) {
        addBreach(breaches, "no AI map");
        return breaches.count;
    }
    if (map->w != MapWidth || map->h != MapHeight)
        addBreach(breaches, "size %dx%d, must be %dx%d", map->w, map->h, MapWidth, MapHeight);
    if (done(breaches)) return breaches.count;
    if (map->format == nullptr || map->format->BitsPerPixel != 8) {
        // The pixels cannot be read as AI-map values at all.
        addBreach(breaches, "%d bits per pixel, must be 8", map->format == nullptr ? 0 : map->format->BitsPerPixel);
        return breaches.count;
    }
    if (SDL_LockSurface(map) < 0) {
        addBreach(breaches, "pixels cannot be read: %s", SDL_GetError());
        return breaches.count;
    }

    // Counted first, so that a map past the limits is refused before any
    // memory or sight test is spent on its points.
    int spawnCount = 0;
    int waypointCount = 0;
    int classCounts[3] = {0, 0, 0};
    int width = scanWidth(map);
    int height = scanHeight(map);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Uint8 value = mapValue(map, x, y);
            if (value == WaypointValue) waypointCount++;
            if (value == ThreatSpawnValue || value == VipPointValue || value == PedestrianSpawnValue) {
                spawnCount++;
                classCounts[value == ThreatSpawnValue ? 0 : value == VipPointValue ? 1 : 2]++;
            }
        }
    }
    if (waypointCount > MaxWaypoints)
        addBreach(breaches, "%d waypoints (value 4), at most %d", waypointCount, MaxWaypoints);
    if (spawnCount > MaxSpawnPoints && !done(breaches))
        addBreach(breaches, "%d spawn points (values 2, 3 and 5), at most %d", spawnCount, MaxSpawnPoints);
    if (breaches.count > 0) {
        SDL_UnlockSurface(map);
        return breaches.count;
    }

    // Within the limits these are at most a few tens of kilobytes.
    MapPoint *spawns = static_cast<MapPoint *>(malloc(sizeof(MapPoint) * (static_cast<size_t>(spawnCount) + 1)));
    MapPoint *waypoints = static_cast<MapPoint *>(malloc(sizeof(MapPoint) * (static_cast<size_t>(waypointCount) + 1)));
    if (spawns == nullptr || waypoints == nullptr) {
        SDL_UnlockSurface(map);
        free(spawns);
        free(waypoints);
        addBreach(breaches, "out of memory while checking its %d points", spawnCount + waypointCount);
        return breaches.count;
    }
    int spawnsFound = 0;
    int waypointsFound = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Uint8 value = mapValue(map, x, y);
            if (value == WaypointValue) waypoints[waypointsFound++] = {x, y, value};
            if (value == ThreatSpawnValue || value == VipPointValue || value == PedestrianSpawnValue)
                spawns[spawnsFound++] = {x, y, value};
        }
    }
    SDL_UnlockSurface(map);

    const char *classNames[3] = {"threat spawn point (value 2)", "VIP point (value 3)", "pedestrian spawn point (value 5)"};
    for (int c = 0; c < 3 && !done(breaches); c++)
        if (classCounts[c] == 0) addBreach(breaches, "no %s", classNames[c]);

    // Every agent starts by walking to its spawn point's nearest visible waypoint.
    for (int s = 0; s < spawnCount && !done(breaches); s++) {
        bool sees = false;
        for (int w = 0; w < waypointCount && !sees; w++)
            sees = sightWalk(map, spawns[s].x, spawns[s].y, waypoints[w].x, waypoints[w].y) != 0;
        if (!sees) addBreach(breaches, "spawn point at (%d, %d) sees no waypoint", spawns[s].x, spawns[s].y);
    }

    // An agent that reaches a waypoint chooses among its neighbours.
    for (int k = 0; k < waypointCount && !done(breaches); k++) {
        bool sees = false;
        for (int l = 0; l < waypointCount && !sees; l++)
            sees = sightWalk(map, waypoints[k].x, waypoints[k].y, waypoints[l].x, waypoints[l].y) != 0;
        if (!sees) addBreach(breaches, "waypoint at (%d, %d) sees no other waypoint", waypoints[k].x, waypoints[k].y);
    }

    // A new VIP draws destinations until one is at least 20.0 away.
    for (int k = 0; k < spawnCount && !done(breaches); k++) {
        if (spawns[k].value != VipPointValue) continue;
        bool far = false;
        float x = static_cast<float>(spawns[k].x);
        float y = static_cast<float>(spawns[k].y);
        for (int l = 0; l < spawnCount && !far; l++)
            far = spawns[l].value == VipPointValue &&
                  !(distance(x, y, static_cast<float>(spawns[l].x), static_cast<float>(spawns[l].y)) < 20.0f);
        if (!far) addBreach(breaches, "VIP point at (%d, %d) has no other VIP point 20 or more away", spawns[k].x, spawns[k].y);
    }
    free(spawns);
    free(waypoints);
    return breaches.count;
}
