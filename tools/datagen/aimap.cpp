// The AI map, data/aimap.bmp: the city model's walls and points, one palette
// index per pixel, lined up with the city picture.
#include "city_model.h"
#include "datagen.h"
#include "sim/nav_graph.h"

bool writeAiMap(const std::string &dataDir) {
    const CityModel &m = cityModel();
    std::vector<uint8_t> pixels(CityWidth * CityHeight);
    for (int i = 0; i < CityWidth * CityHeight; i++) pixels[i] = m.wall[i] ? MapWall : MapOpen;
    auto put = [&](const std::vector<CityPoint> &points, uint8_t value) {
        for (const CityPoint &p : points) pixels[cityIndex(p.x, p.y)] = value;
    };
    put(m.waypoints, MapWaypoint);
    put(m.threatSpawns, MapThreatSpawn);
    put(m.vipPoints, MapVipPoint);
    put(m.pedestrianSpawns, MapPedestrianSpawn);
    // Only the indices count to the game; the colours make the map readable
    // in an image viewer: pale open ground, dark walls, bright points.
    std::vector<Rgb> palette(256, Rgb{255, 0, 255});
    palette[MapOpen] = {224, 220, 208};
    palette[MapWall] = {64, 68, 80};
    palette[MapThreatSpawn] = {232, 0, 0};
    palette[MapVipPoint] = {0, 64, 255};
    palette[MapWaypoint] = {255, 160, 0};
    palette[MapPedestrianSpawn] = {0, 176, 0};
    return writeBmp8(dataDir + "/aimap.bmp", CityWidth, CityHeight, pixels, palette);
}
