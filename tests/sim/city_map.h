// The city fixture: a realistic AI map built in memory, for tests and benchmarks.
#pragma once

#include <SDL.h>

// A city of streets between solid blocks: vertical streets 20 pixels wide
// centred on x = 40, 120, ..., 760, horizontal ones centred on y = 37, 112,
// ..., 562. Waypoints at every crossing and half-way along every horizontal
// street (152 in all), 24 pedestrian spawn points, 4 threat spawn points and
// 6 VIP points, all on streets. The caller frees the surface.
inline SDL_Surface *makeCityMap() {
    SDL_Surface *map = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 8, 0, 0, 0, 0);
    auto fill = [map](int x1, int y1, int x2, int y2, Uint8 value) {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) static_cast<Uint8 *>(map->pixels)[y * map->pitch + x] = value;
    };
    fill(0, 0, 799, 599, 1);
    for (int i = 0; i < 10; i++) fill(30 + 80 * i, 0, 49 + 80 * i, 599, 0);
    for (int j = 0; j < 8; j++) fill(0, 27 + 75 * j, 799, 46 + 75 * j, 0);
    for (int j = 0; j < 8; j++) {
        for (int i = 0; i < 10; i++) {
            fill(40 + 80 * i, 37 + 75 * j, 40 + 80 * i, 37 + 75 * j, 4);
            if (i < 9) fill(80 + 80 * i, 37 + 75 * j, 80 + 80 * i, 37 + 75 * j, 4);
        }
    }
    for (int k = 0; k < 24; k++) fill(60 + 80 * (k % 9), 42 + 75 * (k % 8), 60 + 80 * (k % 9), 42 + 75 * (k % 8), 5);
    for (int k = 0; k < 4; k++) fill(40 + 240 * k, 77 + 150 * k, 40 + 240 * k, 77 + 150 * k, 2);
    const int vipPoints[6][2] = {{120, 70}, {680, 70}, {360, 300}, {440, 380}, {120, 520}, {680, 520}};
    for (const auto &p : vipPoints) fill(p[0], p[1], p[0], p[1], 3);
    return map;
}
