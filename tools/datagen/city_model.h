// The city as a model: streets, blocks, buildings, trees, cars and the points
// the simulation needs. The city picture and the AI map are both drawn from it,
// so they line up pixel for pixel.
#pragma once

#include <cmath>

#include <cstdint>
#include <vector>

#include "bmp_write.h"

constexpr int CityWidth = 800;
constexpr int CityHeight = 600;

// What lies on the ground at a pixel (before buildings, trees and cars).
enum Ground : uint8_t {
    Asphalt,
    CentreLine, // the middle of a two-way street between junctions: no sight along the roadway
    ParkingLane,
    Median,
    Sidewalk,
    Crosswalk,
    PlazaPaving,
    Forecourt,
    Yard,       // private paved ground inside a block
    Lawn,       // private grass inside a block
    ParkGrass,
    ParkPath,
    Water,
    Ballast,    // railway bed
    Roof,       // a building stands here
    CompoundWall,
    Alley,
    Fountain,
};

enum RoofStyle : uint8_t {
    FlatGravel,
    FlatTar,
    Gable,
    Hip,
    GreenRoof,
    Copper,
    GlassVault,
    Sawtooth,
    Dome,
};

struct Building {
    RoofStyle style;
    Rgb colour;         // roof material
    float height;       // eaves height, in the model's height units (pixels)
    int x0, y0, x1, y1; // the lot rectangle the building was cut from (inclusive)
    bool ridgeAlongX;   // gable and sawtooth ridges run along x
    float cx, cy, r;    // dome centre and radius
};

// Small things painted on roofs or ground, with their own height.
enum Detail : uint8_t {
    NoDetail,
    RoofUnit,     // air conditioning box, stair housing
    Skylight,
    SolarPanel,
    Pool,
    PoolDeck,
    Helipad,
    HelipadMark,
    WaterTank,
    Flagpole,
    Flag,
    Bench,
    Bollard,
    RoadLine,     // white road paint
    YellowLine,
    Sleeper,
    Rail,
    TrainRoof,
    TrainWindow,
    Canopy,
    Kerb,
    Statue,
    Awning,
    Planter,
};

enum TreeKind : int {
    Broadleaf = 0,
    DarkBroadleaf = 1,
    Conifer = 2,
    Blossom = 3,
};

struct Tree {
    float x, y, r;
    TreeKind kind;
};

struct Car {
    float x, y;     // centre
    float dx, dy;   // unit vector of the length
    float length, width;
    Rgb colour;
    bool bus;
};

// The paint of parked cars; the lots draw from the first eight, the kerbs from all ten.
constexpr Rgb CarColours[] = {{144, 48, 48}, {48, 64, 112},   {168, 168, 172}, {192, 192, 188}, {40, 40, 48},
                              {56, 96, 64},  {176, 160, 120}, {64, 104, 160},  {120, 120, 128}, {152, 88, 48}};

// A pixel's place on a car, from the pixel's centre: a along the car from
// its centre, b across it, and half the car's length and width.
struct CarSpot {
    float a, b, ha, hb;
};

inline CarSpot carSpot(const Car &car, int x, int y) {
    float rx = x + 0.5f - car.x, ry = y + 0.5f - car.y;
    return {rx * car.dx + ry * car.dy, -rx * car.dy + ry * car.dx, car.length / 2, car.width / 2};
}

// A car's raised cabin (a bus is all cabin): from 45 % of the half-length
// behind the centre to 35 % ahead, inside the sides.
inline bool inCabin(const CarSpot &s) { return s.a > -s.ha * 0.45f && s.a < s.ha * 0.35f && std::fabs(s.b) < s.hb - 0.6f; }

// The round plaza where the avenues and the diagonal meet.
constexpr double PlazaX = 400, PlazaY = 320, PlazaR = 72;

struct CityPoint {
    int x, y;
};

struct CityModel {
    std::vector<uint8_t> ground;   // Ground per pixel
    std::vector<int16_t> building; // index into buildings, -1 for none
    std::vector<uint8_t> detail;   // Detail per pixel
    std::vector<int16_t> tree;     // index into trees, -1 for none
    std::vector<int16_t> car;      // index into cars, -1 for none
    std::vector<float> height;     // height of the top surface, for light and shadow
    std::vector<uint8_t> wall;     // 1 where the AI map blocks sight
    std::vector<Building> buildings;
    std::vector<Tree> trees;
    std::vector<Car> cars;
    std::vector<CityPoint> waypoints;
    std::vector<CityPoint> threatSpawns;
    std::vector<CityPoint> vipPoints;
    std::vector<CityPoint> pedestrianSpawns;
};

// Built once, on first use.
const CityModel &cityModel();

inline int cityIndex(int x, int y) { return y * CityWidth + x; }
