// The navigation graph read from the AI map, the sight test and distances.
#include "sim/nav_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "floor/game_state.h"
#include "floor/rules.h"

namespace {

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
            mapValue(map, static_cast<int>(column), static_cast<int>(row)) == MapWall) {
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


// A spawn point or waypoint of the map, in scan order (rows top to bottom,
// each left to right).
struct MapPoint {
    int x;
    int y;
    Uint8 value;
};

// The map's points from one scan: every point is counted, but only as many
// as the limits allow are kept, so a map past them costs no memory.
struct MapScan {
    MapPoint waypoints[MaxWaypoints];
    MapPoint spawns[MaxSpawnPoints];
    int waypointCount;
    int spawnCount;
    int classCounts[3]; // by SpawnClass
};

bool isSpawnValue(Uint8 value) { return value == MapThreatSpawn || value == MapVipPoint || value == MapPedestrianSpawn; }

SpawnClass spawnClassOf(Uint8 value) {
    return value == MapThreatSpawn ? ThreatSpawn : value == MapVipPoint ? VipPoint : PedestrianSpawn;
}

bool pastLimits(const MapScan &scan) { return scan.waypointCount > MaxWaypoints || scan.spawnCount > MaxSpawnPoints; }

// Scans a locked 8-bit map. Null when the record cannot be allocated.
MapScan *scanMap(const SDL_Surface *map) {
    MapScan *scan = static_cast<MapScan *>(malloc(sizeof(MapScan)));
    if (scan == nullptr) return nullptr;
    scan->waypointCount = 0;
    scan->spawnCount = 0;
    for (int &count : scan->classCounts) count = 0;
    int width = scanWidth(map);
    int height = scanHeight(map);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Uint8 value = mapValue(map, x, y);
            if (value == MapWaypoint) {
                if (scan->waypointCount < MaxWaypoints) scan->waypoints[scan->waypointCount] = {x, y, value};
                scan->waypointCount++;
            } else if (isSpawnValue(value)) {
                if (scan->spawnCount < MaxSpawnPoints) scan->spawns[scan->spawnCount] = {x, y, value};
                scan->spawnCount++;
                scan->classCounts[spawnClassOf(value)]++;
            }
        }
    }
    return scan;
}

} // namespace

int lineOfSight(int x1, int y1, int x2, int y2) { return sightWalk(game.aiMap, x1, y1, x2, y2); }

int buildNavGraph() {
    SDL_Surface *map = game.aiMap;
    if (map == nullptr || SDL_LockSurface(map) < 0) return -1;
    MapScan *scan = scanMap(map);
    // Past the limits the sight tests below would take minutes and the
    // neighbour lists gigabytes; loading refuses such a map before this.
    if (scan == nullptr || pastLimits(*scan)) {
        SDL_UnlockSurface(map);
        free(scan);
        freeNavGraph();
        return -1;
    }
    // Every count is set afresh from the scan.
    game.waypointCount = scan->waypointCount;
    game.spawnPointCount = scan->spawnCount;
    game.threatPointCount = scan->classCounts[ThreatSpawn];
    game.vipPointCount = scan->classCounts[VipPoint];
    game.pedestrianPointCount = scan->classCounts[PedestrianSpawn];

    game.spawnPoints = static_cast<SpawnPoint *>(calloc(static_cast<size_t>(game.spawnPointCount) + 1, sizeof(SpawnPoint)));
    game.waypoints = static_cast<Waypoint *>(calloc(static_cast<size_t>(game.waypointCount) + 1, sizeof(Waypoint)));
    // Each waypoint's sight walks go here first, so every walk runs once.
    int32_t *seen = static_cast<int32_t *>(malloc(sizeof(int32_t) * (static_cast<size_t>(game.waypointCount) + 1)));
    if (game.spawnPoints == nullptr || game.waypoints == nullptr || seen == nullptr) {
        SDL_UnlockSurface(map);
        free(scan);
        free(seen);
        freeNavGraph();
        return -1;
    }
    for (int k = 0; k < game.spawnPointCount; k++) {
        SpawnPoint &point = game.spawnPoints[k];
        point.x = scan->spawns[k].x;
        point.y = scan->spawns[k].y;
        // A point that sees no waypoint keeps -1; such a map is refused at load.
        point.nearestWaypoint = -1;
        point.spawnClass = spawnClassOf(scan->spawns[k].value);
    }
    for (int k = 0; k < game.waypointCount; k++) {
        game.waypoints[k].x = scan->waypoints[k].x;
        game.waypoints[k].y = scan->waypoints[k].y;
    }
    free(scan);

    // Each list comes from its own waypoint's walks only: sight is not
    // symmetric and nothing makes the lists so.
    for (int k = 0; k < game.waypointCount; k++) {
        Waypoint &from = game.waypoints[k];
        int count = 0;
        for (int l = 0; l < game.waypointCount; l++)
            if (lineOfSight(from.x, from.y, game.waypoints[l].x, game.waypoints[l].y) != 0) seen[count++] = l;
        // One spare entry, so that an empty list is still an allocation.
        from.neighbours = static_cast<int32_t *>(malloc(sizeof(int32_t) * (static_cast<size_t>(count) + 1)));
        if (from.neighbours == nullptr) {
            SDL_UnlockSurface(map);
            free(seen);
            freeNavGraph();
            return -1;
        }
        from.neighbourCount = count;
        for (int j = 0; j < count; j++) from.neighbours[j] = seen[j];
    }
    free(seen);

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

} // namespace

int validateAiMap(SDL_Surface *map, char *report, int reportSize, bool all, MapPointCounts *counts) {
    BreachReport breaches = {reportSize > 0 ? report : nullptr, reportSize, 0, 0, all};
    if (counts != nullptr) *counts = MapPointCounts{0, 0};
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

    // A map past the limits is refused before any sight test is spent on its points.
    MapScan *scan = scanMap(map);
    SDL_UnlockSurface(map);
    if (scan == nullptr) {
        addBreach(breaches, "out of memory while checking its points");
        return breaches.count;
    }
    const int spawnCount = scan->spawnCount;
    const int waypointCount = scan->waypointCount;
    if (counts != nullptr) *counts = MapPointCounts{waypointCount, spawnCount};
    if (waypointCount > MaxWaypoints)
        addBreach(breaches, "%d waypoints (value 4), at most %d", waypointCount, MaxWaypoints);
    if (spawnCount > MaxSpawnPoints && !done(breaches))
        addBreach(breaches, "%d spawn points (values 2, 3 and 5), at most %d", spawnCount, MaxSpawnPoints);
    if (breaches.count > 0) {
        free(scan);
        return breaches.count;
    }
    const MapPoint *spawns = scan->spawns;
    const MapPoint *waypoints = scan->waypoints;
    const int *classCounts = scan->classCounts;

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

    // A new VIP draws destinations until one is at least VipTripMinDistance away.
    for (int k = 0; k < spawnCount && !done(breaches); k++) {
        if (spawns[k].value != MapVipPoint) continue;
        bool far = false;
        float x = static_cast<float>(spawns[k].x);
        float y = static_cast<float>(spawns[k].y);
        for (int l = 0; l < spawnCount && !far; l++)
            far = spawns[l].value == MapVipPoint &&
                  !(distance(x, y, static_cast<float>(spawns[l].x), static_cast<float>(spawns[l].y)) < VipTripMinDistance);
        if (!far) addBreach(breaches, "VIP point at (%d, %d) has no other VIP point %.0f or more away", spawns[k].x, spawns[k].y,
                             static_cast<double>(VipTripMinDistance));
    }
    free(scan);
    return breaches.count;
}
