// Inside the city generator: the street plan and the builder's working state,
// shared by the files that lay out streets, landmarks and the city's furniture.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "city_model.h"
#include "rng.h"

namespace citygen {

constexpr int W = CityWidth;
constexpr int H = CityHeight;

// A straight street between two points of its centre line. The ends are cut
// square, so a street that stops at another ends inside the other's roadway.
struct Street {
    double ax, ay, bx, by;
    double half;   // half the width of the roadway
    double walk;   // width of each sidewalk
    double median; // half the width of a planted median, 0 for none
    int parking;   // bit 0: parked cars on the +u side, bit 1: on the -u side
    // derived: unit direction (dx, dy), left normal (nx, ny), length
    double dx = 0, dy = 0, nx = 0, ny = 0, len = 0;
};

std::vector<Street> makeStreets();

// Street coordinates of a point: t along the centre line, u across it (+u on
// the left of the direction of travel). False beyond the street's ends.
inline bool along(const Street &s, double px, double py, double &t, double &u) {
    double rx = px - s.ax, ry = py - s.ay;
    t = rx * s.dx + ry * s.dy;
    u = rx * s.nx + ry * s.ny;
    return t >= 0 && t <= s.len;
}

constexpr double FountainR = 21;
constexpr int RailwayBottom = 44;

// A zebra crossing between two waypoints.
struct Crossing {
    double x1, y1, x2, y2;
    double halfWidth;
};

// A rectangle of a block's ground, corners inclusive.
struct Lot {
    int x0, y0, x1, y1;
};

// Euclidean distance of every pixel to the nearest pixel where `feature` is set.
std::vector<float> distanceTransform(const std::vector<uint8_t> &feature, int w, int h);

struct Builder {
    CityModel &m;
    std::vector<Street> streets = makeStreets();
    std::vector<Crossing> crossings;
    std::vector<int> blockId;        // per pixel, -1 outside blocks
    std::vector<float> edgeDistance; // per pixel, distance to the nearest non-block pixel
    std::vector<CityPoint> doors;    // landmark doors: no street tree in front of them
    std::vector<float> roofDepth;    // per pixel, distance to the edge of its building
    Rng rng{0x57A7C4905ull};

    explicit Builder(CityModel &model) : m(model) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    int blockAt(int x, int y) const { return blockId[cityIndex(x, y)]; }

    int addBuilding(RoofStyle style, Rgb colour, float height, int x0, int y0, int x1, int y1, bool ridgeAlongX) {
        Building b{style, colour, height, x0, y0, x1, y1, ridgeAlongX, 0, 0, 0};
        m.buildings.push_back(b);
        return static_cast<int>(m.buildings.size()) - 1;
    }
    int addDome(Rgb colour, float height, float cx, float cy, float r) {
        int b = addBuilding(Dome, colour, height, static_cast<int>(cx - r), static_cast<int>(cy - r),
                            static_cast<int>(cx + r), static_cast<int>(cy + r), true);
        m.buildings[b].cx = cx;
        m.buildings[b].cy = cy;
        m.buildings[b].r = r;
        return b;
    }
    // Puts building b on the free private ground of `block` inside the rectangle where keep(x, y).
    template <class Keep> void claim(int b, int block, int x0, int y0, int x1, int y1, Keep keep) {
        for (int y = std::max(0, y0); y <= std::min(H - 1, y1); y++)
            for (int x = std::max(0, x0); x <= std::min(W - 1, x1); x++) {
                int i = cityIndex(x, y);
                if (blockId[i] != block || m.building[i] >= 0) continue;
                if (m.ground[i] != Yard && m.ground[i] != Lawn) continue;
                if (!keep(x, y)) continue;
                m.building[i] = static_cast<int16_t>(b);
                m.ground[i] = Roof;
            }
    }
    void claimRect(int b, int block, int x0, int y0, int x1, int y1) {
        claim(b, block, x0, y0, x1, y1, [](int, int) { return true; });
    }
    // Lays ground g on the free private ground of `block` inside the rectangle where keep(x, y).
    template <class Keep> void setGround(int block, int x0, int y0, int x1, int y1, Ground g, Keep keep) {
        for (int y = std::max(0, y0); y <= std::min(H - 1, y1); y++)
            for (int x = std::max(0, x0); x <= std::min(W - 1, x1); x++) {
                int i = cityIndex(x, y);
                if (blockId[i] != block || m.building[i] >= 0) continue;
                if (keep(x, y)) m.ground[i] = g;
            }
    }
    void detailRect(int x0, int y0, int x1, int y1, Detail d) {
        for (int y = std::max(0, y0); y <= std::min(H - 1, y1); y++)
            for (int x = std::max(0, x0); x <= std::min(W - 1, x1); x++) m.detail[cityIndex(x, y)] = d;
    }
    void addTree(double x, double y, double r, TreeKind kind) {
        m.trees.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), kind});
    }

    // Layout (city_model.cpp)
    void classify();
    void roundKerbs();
    void placeJunctions();
    void paintRoads();
    void findBlocks();
    void fillBlocks();
    void ordinaryBlock(int block, bool industrial);
    std::vector<Lot> splitIntoLots(const Lot &bounds, bool industrial);
    void buildOnLot(int block, const Lot &lot, bool industrial);
    void openGround(int block, const Lot &bounds, bool industrial);
    // Landmarks (city_landmarks.cpp)
    void topStrip(int block);
    void crescent(int block, int building, double from, double to, double depth, Ground behind);
    void parkingLot(int block, int x0, int y0, int x1, int y1);
    void museum(int block);
    void cityHall(int block);
    void park(int block);
    void embassy(int block);
    void bank(int block);
    void hotel(int block);
    void cathedral(int block);
    void flatiron(int block);
    void market(int block);
    void opera(int block);
    void plaza();
    void railway();
    // Furniture and points (city_dressing.cpp)
    void streetTrees();
    void yardTrees();
    void parkedCars();
    void roofDetails();
    void placeSpawns();
    void heights(); // the four passes below, in order
    void roofHeights();
    void detailHeights();
    void carHeights();
    void treeHeights();
    void walls();

    // Point bookkeeping: no two points within `gap` pixels of each other (Chebyshev).
    bool freeSpot(int x, int y, int gap) const {
        auto near = [&](const std::vector<CityPoint> &list) {
            for (const CityPoint &p : list)
                if (std::abs(p.x - x) < gap && std::abs(p.y - y) < gap) return true;
            return false;
        };
        return !near(m.waypoints) && !near(m.threatSpawns) && !near(m.vipPoints) && !near(m.pedestrianSpawns);
    }
    // Public ground that people walk on.
    bool walkable(int x, int y) const {
        if (!inside(x, y)) return false;
        uint8_t g = m.ground[cityIndex(x, y)];
        return g == Sidewalk || g == PlazaPaving || g == Forecourt || g == ParkPath || g == ParkGrass || g == Alley ||
               g == Crosswalk;
    }
    // Adds a waypoint at the pixel holding (x, y), or finds the one already there; -1 off the walkways.
    int addWaypoint(double x, double y) {
        int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        for (size_t i = 0; i < m.waypoints.size(); i++)
            if (std::abs(m.waypoints[i].x - px) <= 4 && std::abs(m.waypoints[i].y - py) <= 4) return static_cast<int>(i);
        if (!walkable(px, py)) return -1;
        m.waypoints.push_back({px, py});
        return static_cast<int>(m.waypoints.size()) - 1;
    }
    void addCrossing(int a, int b, double halfWidth) {
        if (a < 0 || b < 0 || a == b) return;
        const CityPoint &p = m.waypoints[a], &q = m.waypoints[b];
        crossings.push_back({p.x + 0.5, p.y + 0.5, q.x + 0.5, q.y + 0.5, halfWidth});
    }
    // Distance from a point to a crossing's centre line; 1e9 when not beside the segment.
    static double crossingDistance(const Crossing &c, double px, double py, double *t = nullptr) {
        double ex = c.x2 - c.x1, ey = c.y2 - c.y1;
        double l = std::sqrt(ex * ex + ey * ey);
        double a = ((px - c.x1) * ex + (py - c.y1) * ey) / l;
        if (t) *t = a;
        if (a < -1 || a > l + 1) return 1e9;
        return std::fabs((px - c.x1) * ey - (py - c.y1) * ex) / l;
    }
    bool nearCrossing(double px, double py, double within) const {
        for (const Crossing &c : crossings)
            if (crossingDistance(c, px, py) < within) return true;
        return false;
    }
    // True when the point lies on another street's roadway or sidewalk, grown by `margin`.
    bool nearOtherStreet(int self, double px, double py, double margin) const {
        for (size_t k = 0; k < streets.size(); k++) {
            if (static_cast<int>(k) == self) continue;
            double t, u;
            const Street &o = streets[k];
            if (along(o, px, py, t, u) && std::fabs(u) < o.half + o.walk + margin) return true;
        }
        return false;
    }
    // The point t along street s and u across it.
    static void streetPoint(const Street &s, double t, double u, double &x, double &y) {
        x = s.ax + s.dx * t + s.nx * u;
        y = s.ay + s.dy * t + s.ny * u;
    }
};

} // namespace citygen
