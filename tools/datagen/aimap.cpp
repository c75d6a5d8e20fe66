// The AI map, data/aimap.bmp: the city model's walls and points, one palette
// index per pixel, lined up with the city picture.
#include "city_model.h"
#include "datagen.h"

bool writeAiMap(const std::string &dataDir) {
    const CityModel &m = cityModel();
    std::vector<uint8_t> pixels(CityWidth * CityHeight);
    for (int i = 0; i < CityWidth * CityHeight; i++) pixels[i] = m.wall[i] ? 1 : 0;
    auto put = [&](const std::vector<CityPoint> &points, uint8_t value) {
        for (const CityPoint &p : points) pixels[cityIndex(p.x, p.y)] = value;
    };
    put(m.waypoints, 4);
    put(m.threatSpawns, 2);
    put(m.vipPoints, 3);
    put(m.pedestrianSpawns, 5);
    // Only the indices count to the game; the colours make the map readable
    // in an image viewer: pale open ground, dark walls, bright points.
    std::vector<Rgb> palette(256, Rgb{255, 0, 255});
    palette[0] = {224, 220, 208};
    palette[1] = {64, 68, 80};
    palette[2] = {232, 0, 0};
    palette[3] = {0, 64, 255};
    palette[4] = {255, 160, 0};
    palette[5] = {0, 176, 0};
    return writeBmp8(dataDir + "/aimap.bmp", CityWidth, CityHeight, pixels, palette);
}
