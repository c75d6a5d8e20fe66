// The city as a model: streets, blocks, buildings, trees, cars and the points
// the simulation needs. The city picture and the AI map are both drawn from it,
// so they line up pixel for pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "bmp_write.h"

constexpr int CityWidth = 800;
constexpr int CityHeight = 600;

// What lies on the ground at a pixel (before buildings, trees and cars).
enum Ground : uint8_t {
    Asphalt,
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
    Platform,
    Roof,       // a building stands here
    Monument,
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
    BusShelter,
};

struct Tree {
    float x, y, r;
    int kind; // 0 broadleaf, 1 dark broadleaf, 2 conifer, 3 blossom
};

struct Car {
    float x, y;     // centre
    float dx, dy;   // unit vector of the length
    float length, width;
    Rgb colour;
    bool bus;
};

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
