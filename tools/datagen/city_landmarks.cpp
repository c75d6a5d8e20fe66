// The city's landmarks (station, museum, city hall, park, embassy, bank, hotel,
// cathedral, flatiron, market, opera), the round plaza and the railway.
#include "city_builder.h"
#include "datagen.h"

namespace citygen {

namespace {

double plazaDistance(int x, int y) { return std::hypot(x + 0.5 - PlazaX, y + 0.5 - PlazaY); }

} // namespace

void Builder::fillBlocks() {
    int blocks = 0;
    for (int id : blockId) blocks = std::max(blocks, id + 1);
    // Alleys are cut before anything is built: a threat may start in each.
    const int alleys[][4] = {{30, 399, 88, 405}, {721, 417, 775, 423}};
    for (const auto &a : alleys)
        for (int y = a[1]; y <= a[3]; y++)
            for (int x = a[0]; x <= a[2]; x++)
                if (blockId[cityIndex(x, y)] >= 0) m.ground[cityIndex(x, y)] = Alley;
    struct Seed {
        int x, y;
        void (Builder::*make)(int);
    };
    const Seed seeds[] = {
        {200, 80, &Builder::topStrip}, {330, 200, &Builder::museum},  {470, 200, &Builder::cityHall},
        {630, 220, &Builder::park},    {760, 220, &Builder::embassy}, {40, 220, &Builder::bank},
        {490, 420, &Builder::hotel},   {180, 420, &Builder::cathedral}, {355, 445, &Builder::flatiron},
        {60, 560, &Builder::market},   {630, 560, &Builder::opera},
    };
    std::vector<bool> done(blocks, false);
    for (const Seed &seed : seeds) {
        int b = blockAt(seed.x, seed.y);
        if (b < 0 || done[b]) continue;
        (this->*seed.make)(b);
        done[b] = true;
    }
    for (int b = 0; b < blocks; b++)
        if (!done[b]) ordinaryBlock(b, false);
}

// The strip between Station Road and the railway: the station in the middle,
// warehouses and depots either side, and two service alleys.
void Builder::topStrip(int block) {
    // The train shed: a long glass vault over the platforms.
    int shed = addBuilding(GlassVault, {136, 152, 160}, 14, 318, 2, 482, 66, true);
    for (int y = 2; y <= 66; y++)
        for (int x = 318; x <= 482; x++) {
            int i = cityIndex(x, y);
            m.building[i] = static_cast<int16_t>(shed);
            m.ground[i] = Roof;
        }
    // The head building with its clock tower, and the forecourt before it.
    int head = addBuilding(Hip, {160, 144, 120}, 16, 312, 62, 488, 90, true);
    for (int y = 62; y <= 90; y++)
        for (int x = 312; x <= 488; x++) {
            int i = cityIndex(x, y);
            if (blockId[i] != block && m.building[i] != shed) continue;
            m.building[i] = static_cast<int16_t>(head);
            m.ground[i] = Roof;
        }
    int tower = addBuilding(Hip, {104, 144, 128}, 32, 392, 64, 408, 80, true);
    for (int y = 64; y <= 80; y++)
        for (int x = 392; x <= 408; x++) m.building[cityIndex(x, y)] = static_cast<int16_t>(tower);
    for (int y = 91; y < H; y++)
        for (int x = 296; x <= 504; x++) {
            int i = cityIndex(x, y);
            if (blockId[i] == block && m.building[i] < 0) m.ground[i] = Forecourt;
        }
    detailRect(380, 88, 420, 94, Canopy);
    for (int x = 320; x <= 480; x += 10)
        if (x < 370 || x > 430) m.detail[cityIndex(x, 106)] = Bollard;
    for (int x : {334, 352, 448, 466}) detailRect(x - 2, 96, x + 2, 100, Planter);
    m.vipPoints.push_back({400, 98});
    doors.push_back({400, 98});
    // Service alleys from Station Road up to the railway fence.
    for (int ax : {152, 612})
        for (int y = RailwayBottom + 2; y < H; y++)
            for (int x = ax - 3; x <= ax + 3; x++)
                if (blockId[cityIndex(x, y)] == block) m.ground[cityIndex(x, y)] = Alley;
    ordinaryBlock(block, true);
}

namespace {

// Angle of a pixel round the plaza, in degrees from the x axis (clockwise on screen).
double plazaAngle(int x, int y) {
    double a = std::atan2(y + 0.5 - PlazaY, x + 0.5 - PlazaX) * 180 / LandmarkPi;
    return a < 0 ? a + 360 : a;
}

} // namespace

// A crescent-shaped wing facing the plaza between two angles, with an open
// forecourt before it and a garden behind.
void Builder::crescent(int block, int b, double from, double to, double depth, Ground behind) {
    claim(b, block, 0, 0, W - 1, H - 1, [&](int x, int y) {
        double r = plazaDistance(x, y), a = plazaAngle(x, y);
        return r >= PlazaR + 6 && r < PlazaR + 6 + depth && a >= from && a <= to;
    });
    setGround(block, 0, 0, W - 1, H - 1, Forecourt, [&](int x, int y) {
        return m.ground[cityIndex(x, y)] == Yard && plazaDistance(x, y) < PlazaR + 10;
    });
    setGround(block, 0, 0, W - 1, H - 1, behind, [&](int x, int y) {
        return m.ground[cityIndex(x, y)] == Yard && plazaDistance(x, y) < PlazaR + 18 + depth;
    });
}

// The museum: a copper-roofed crescent on the plaza with a dome over its
// entrance hall, a garden behind.
void Builder::museum(int block) {
    int dome = addDome({112, 152, 136}, 20, 334.5f, 254.5f, 11);
    claim(dome, block, 320, 240, 350, 270, [&](int x, int y) { return std::hypot(x + 0.5 - 334.5, y + 0.5 - 254.5) < 11; });
    int wing = addBuilding(Copper, {104, 144, 128}, 17, 264, 151, 370, 290, true);
    crescent(block, wing, 204, 246, 30, Lawn);
    m.vipPoints.push_back({351, 271});
    doors.push_back({351, 271});
    ordinaryBlock(block, false);
}

// City hall: the matching crescent across the plaza, slate roofed, with a
// tall clock tower over the door and a paved court behind.
void Builder::cityHall(int block) {
    int tower = addBuilding(Hip, {112, 148, 132}, 36, 458, 250, 473, 265, true);
    claimRect(tower, block, 458, 250, 473, 265);
    int wing = addBuilding(Hip, {100, 108, 124}, 19, 429, 151, 538, 290, true);
    crescent(block, wing, 294, 336, 28, Lawn);
    m.vipPoints.push_back({448, 271});
    doors.push_back({448, 271});
    ordinaryBlock(block, false);
}

// Crescent Gardens: lawns, a pond, paths along the lines people walk.
void Builder::park(int block) {
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (blockId[cityIndex(x, y)] == block) {
                m.ground[cityIndex(x, y)] = ParkGrass;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    double cx = (x0 + x1 + 1) / 2.0, cy = (y0 + y1 + 1) / 2.0;
    const double rx = 20, ry = 14;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            double ex = (x + 0.5 - cx) / rx, ey = (y + 0.5 - cy) / ry;
            if (ex * ex + ey * ey < 1) m.ground[cityIndex(x, y)] = Water;
        }
    // Waypoints: eight round the pond, four at the corners, four at the gates.
    std::vector<int> ring;
    for (int k = 0; k < 8; k++) {
        double a = k * LandmarkPi / 4;
        ring.push_back(addWaypoint(cx + (rx + 12) * std::cos(a), cy + (ry + 12) * std::sin(a)));
    }
    int corners[4] = {addWaypoint(x0 + 6, y0 + 6), addWaypoint(x1 - 5, y0 + 6), addWaypoint(x1 - 5, y1 - 5),
                      addWaypoint(x0 + 6, y1 - 5)};
    int gates[4] = {addWaypoint(cx, y0 + 3), addWaypoint(x1 - 2, cy), addWaypoint(cx, y1 - 2), addWaypoint(x0 + 3, cy)};
    auto path = [&](int a, int b) {
        if (a < 0 || b < 0) return;
        double ax = m.waypoints[a].x + 0.5, ay = m.waypoints[a].y + 0.5;
        double bx = m.waypoints[b].x + 0.5, by = m.waypoints[b].y + 0.5;
        Crossing c{ax, ay, bx, by, 1.6};
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                int i = cityIndex(x, y);
                if (m.ground[i] != ParkGrass) continue;
                double d = crossingDistance(c, x + 0.5, y + 0.5);
                if (d < 1.6 || std::hypot(x + 0.5 - ax, y + 0.5 - ay) < 2.2) m.ground[i] = ParkPath;
            }
    };
    for (int k = 0; k < 8; k++) path(ring[k], ring[(k + 1) % 8]);
    // Ring points 1, 3, 5, 7 lie on the diagonals (down-right, down-left, up-left, up-right).
    path(corners[2], ring[1]);
    path(corners[3], ring[3]);
    path(corners[0], ring[5]);
    path(corners[1], ring[7]);
    path(gates[1], ring[0]);
    path(gates[2], ring[2]);
    path(gates[3], ring[4]);
    path(gates[0], ring[6]);
    // Benches beside the pond paths.
    for (int k = 0; k < 8; k += 2) {
        double a = (k + 0.5) * LandmarkPi / 4;
        int bx = static_cast<int>(cx + (rx + 17) * std::cos(a)), by = static_cast<int>(cy + (ry + 17) * std::sin(a));
        detailRect(bx - 1, by - 1, bx + 1, by + 1, Bench);
    }
    // Trees, kept off the paths and the water.
    int placed = 0;
    for (int tries = 0; tries < 600 && placed < 34; tries++) {
        double r = 4 + rng.unit() * 4.5;
        double tx = x0 + r + rng.unit() * (x1 - x0 - 2 * r), ty = y0 + r + rng.unit() * (y1 - y0 - 2 * r);
        bool ok = true;
        for (int y = static_cast<int>(ty - r - 2); y <= ty + r + 2 && ok; y++)
            for (int x = static_cast<int>(tx - r - 2); x <= tx + r + 2; x++) {
                if (!inside(x, y) || blockId[cityIndex(x, y)] != block || m.ground[cityIndex(x, y)] != ParkGrass) {
                    ok = false;
                    break;
                }
            }
        for (const Tree &t : m.trees)
            if (std::hypot(t.x - tx, t.y - ty) < (t.r + r) * 0.8) ok = false;
        if (!ok) continue;
        addTree(tx, ty, r, rng.chance(0.25) ? Conifer : rng.chance(0.2) ? Blossom : Broadleaf);
        placed++;
    }
    for (int k = 0; k < 4; k++)
        if (gates[k] >= 0) m.pedestrianSpawns.push_back({m.waypoints[gates[k]].x + (k == 1 ? -3 : k == 3 ? 3 : 0),
                                                         m.waypoints[gates[k]].y + (k == 0 ? 3 : k == 2 ? -3 : 0)});
}

// The embassy: a walled compound with a gate on Embassy Row, lawns, a flag.
void Builder::embassy(int block) {
    const int wx0 = 723, wy0 = 153, wx1 = 799, wy1 = 288;
    int residence = addBuilding(Hip, {184, 172, 152}, 18, 752, 180, 794, 262, false);
    claim(residence, block, 752, 180, 794, 262, [](int x, int y) { return !(x >= 766 && x <= 780 && y >= 204 && y <= 238); });
    int booth = addBuilding(FlatTar, {112, 108, 108}, 6, 727, 229, 734, 235, true);
    claimRect(booth, block, 727, 229, 734, 235);
    setGround(block, 0, 0, W - 1, H - 1, Lawn, [&](int x, int y) {
        return x > wx0 + 1 && y > wy0 + 1 && y < wy1 - 1 && m.ground[cityIndex(x, y)] == Yard;
    });
    setGround(block, 0, 0, W - 1, H - 1, CompoundWall, [&](int x, int y) {
        bool edge = (x >= wx0 && x <= wx0 + 1) || y == wy0 || y == wy0 + 1 || y == wy1 || y == wy1 - 1;
        bool gate = x <= wx0 + 1 && y >= 215 && y <= 227;
        return x >= wx0 && x <= wx1 && y >= wy0 && y <= wy1 && edge && !gate;
    });
    // The drive from the gate to the door, and a turning circle.
    setGround(block, 0, 0, W - 1, H - 1, Yard, [&](int x, int y) {
        if (m.ground[cityIndex(x, y)] != Lawn && m.ground[cityIndex(x, y)] != Yard) return false;
        if (y >= 217 && y <= 225 && x >= wx0 && x <= 752) return true;
        return std::hypot(x + 0.5 - 745, y + 0.5 - 221) < 9;
    });
    setGround(block, 0, 0, W - 1, H - 1, Lawn, [&](int x, int y) {
        return m.ground[cityIndex(x, y)] == Yard && std::hypot(x + 0.5 - 745, y + 0.5 - 221) < 4;
    });
    m.detail[cityIndex(740, 200)] = Flagpole;
    detailRect(741, 199, 746, 201, Flag);
    for (int y = 160; y <= 282; y += 12) {
        addTree(730 + (y % 24 == 4 ? 1 : 0), y, 3.5, Conifer);
    }
    for (int x = 760; x <= 792; x += 14) {
        addTree(x, 164, 4, Broadleaf);
        addTree(x, 276, 4, Broadleaf);
    }
    m.vipPoints.push_back({720, 221});
    doors.push_back({720, 221});
}

// The bank: a glass tower behind an open forecourt on West Street.
void Builder::bank(int block) {
    int tower = addBuilding(FlatTar, {104, 116, 136}, 50, 12, 186, 78, 256, true);
    claimRect(tower, block, 12, 186, 78, 256);
    setGround(block, 79, 196, 88, 246, Forecourt, [](int, int) { return true; });
    detailRect(79, 212, 84, 230, Canopy);
    m.vipPoints.push_back({89, 221});
    doors.push_back({89, 221});
    ordinaryBlock(block, false);
}

// The Grand Hotel: a podium filling the block, a tower with a rooftop pool and
// a helipad, a covered drive on Park Street and a terrace on the plaza.
void Builder::hotel(int block) {
    int tower = addBuilding(FlatGravel, {176, 168, 156}, 46, 456, 366, 522, 434, true);
    claimRect(tower, block, 456, 366, 522, 434);
    int podium = addBuilding(FlatGravel, {156, 148, 140}, 9, 429, 349, 528, 458, true);
    claim(podium, block, 429, 349, 528, 458, [](int x, int y) { return plazaDistance(x, y) >= PlazaR + 5; });
    setGround(block, 429, 349, 538, 458, Forecourt, [](int x, int y) { return plazaDistance(x, y) < PlazaR + 5; });
    detailRect(466, 374, 498, 396, PoolDeck);
    detailRect(469, 377, 495, 393, Pool);
    for (int y = 406; y <= 430; y++)
        for (int x = 494; x <= 518; x++) {
            double d = std::hypot(x + 0.5 - 506, y + 0.5 - 418);
            if (d < 11) m.detail[cityIndex(x, y)] = (d > 8.5 && d < 9.8) ? HelipadMark : Helipad;
        }
    detailRect(502, 412, 503, 424, HelipadMark);
    detailRect(509, 412, 510, 424, HelipadMark);
    detailRect(504, 417, 508, 418, HelipadMark);
    detailRect(526, 396, 538, 414, Canopy);
    m.vipPoints.push_back({540, 405});
    doors.push_back({540, 405});
}

// St Brendan's: a cross-shaped cathedral with two west towers facing West
// Street, a spire over the crossing, an apse, and a churchyard.
void Builder::cathedral(int block) {
    const Rgb slate = {100, 108, 124};
    int north = addBuilding(Hip, slate, 38, 139, 380, 152, 393, true);
    claimRect(north, block, 139, 380, 152, 393);
    int south = addBuilding(Hip, slate, 38, 139, 415, 152, 428, true);
    claimRect(south, block, 139, 415, 152, 428);
    int spire = addBuilding(Hip, {104, 144, 128}, 36, 206, 396, 222, 412, true);
    claimRect(spire, block, 206, 396, 222, 412);
    int nave = addBuilding(Gable, slate, 24, 146, 388, 244, 420, true);
    claimRect(nave, block, 146, 388, 244, 420);
    int transept = addBuilding(Gable, slate, 24, 200, 364, 228, 444, false);
    claimRect(transept, block, 200, 364, 228, 444);
    int apse = addBuilding(Hip, slate, 22, 244, 388, 261, 420, true);
    claim(apse, block, 244, 388, 261, 420, [](int x, int y) { return std::hypot(x + 0.5 - 244, y + 0.5 - 404) < 16.5; });
    setGround(block, 131, 396, 145, 412, Forecourt, [](int, int) { return true; });
    setGround(block, 131, 349, 292, 458, Lawn, [&](int x, int y) { return m.ground[cityIndex(x, y)] == Yard; });
    for (int k = 0; k < 9; k++) {
        addTree(160 + k * 13, 362 + (k % 2) * 4, 4.5, k % 3 == 0 ? Conifer : DarkBroadleaf);
        addTree(160 + k * 13, 446 - (k % 2) * 4, 4.5, k % 3 == 1 ? Conifer : DarkBroadleaf);
    }
    m.vipPoints.push_back({130, 404});
    doors.push_back({130, 404});
    ordinaryBlock(block, false);
}

// The flatiron: one wedge-shaped building filling the sharp block on the diagonal.
void Builder::flatiron(int block) {
    int b = addBuilding(Hip, {160, 124, 100}, 30, 280, 360, 371, 458, true);
    claim(b, block, 280, 360, 371, 458, [](int x, int y) { return plazaDistance(x, y) >= PlazaR + 3; });
    setGround(block, 280, 360, 371, 458, Forecourt, [](int, int) { return true; });
}

// The old market hall: a glass vault over the stalls, awnings in front.
void Builder::market(int block) {
    int hall = addBuilding(GlassVault, {128, 140, 144}, 12, 14, 514, 118, 570, true);
    claimRect(hall, block, 14, 514, 118, 570);
    setGround(block, 0, 501, 200, 511, Forecourt, [](int, int) { return true; });
    for (int k = 0; k < 13; k++) detailRect(8 + k * 11, 503, 15 + k * 11, 508, Awning);
    m.vipPoints.push_back({60, 500});
    doors.push_back({60, 500});
    ordinaryBlock(block, false);
}

// The opera: copper roof, a tall fly tower, a portico on South Street.
void Builder::opera(int block) {
    int fly = addBuilding(FlatTar, {108, 104, 104}, 34, 606, 552, 654, 586, true);
    claimRect(fly, block, 606, 552, 654, 586);
    int foyer = addDome({112, 152, 136}, 16, 630, 530, 14);
    claim(foyer, block, 614, 514, 646, 546, [](int x, int y) { return std::hypot(x + 0.5 - 630, y + 0.5 - 530) < 14; });
    int hall = addBuilding(Copper, {104, 144, 128}, 20, 590, 516, 670, 599, true);
    claimRect(hall, block, 590, 516, 670, 599);
    setGround(block, 581, 501, 678, 515, Forecourt, [](int, int) { return true; });
    detailRect(604, 507, 656, 514, Canopy);
    m.vipPoints.push_back({630, 500});
    doors.push_back({630, 500});
    ordinaryBlock(block, false);
}

// The round plaza: paving rings, a fountain with a statue, a ring of trees,
// and twelve waypoints round its edge.
void Builder::plaza() {
    // Where each sidewalk runs into the plaza, and then all round its edge.
    for (const Street &s : streets)
        for (int side = -1; side <= 1; side += 2) {
            double u = side * (s.half + s.walk / 2);
            double r = PlazaR - 4;
            // Points of the sidewalk's line at distance r from the plaza's centre.
            double ox = s.ax + s.nx * u - PlazaX, oy = s.ay + s.ny * u - PlazaY;
            double b = ox * s.dx + oy * s.dy, c = ox * ox + oy * oy - r * r;
            if (b * b - c <= 0) continue;
            for (double t : {-b - std::sqrt(b * b - c), -b + std::sqrt(b * b - c)})
                if (t >= 0 && t <= s.len) {
                    double x, y;
                    streetPoint(s, t, u, x, y);
                    addWaypoint(x, y);
                }
        }
    for (int k = 0; k < 12; k++) {
        double a = (k * 30 + 15) * LandmarkPi / 180;
        addWaypoint(PlazaX + 60 * std::cos(a), PlazaY + 60 * std::sin(a));
    }
    for (int k = 0; k < 8; k++) {
        double a = (k * 45 + 22.5) * LandmarkPi / 180;
        addTree(PlazaX + 44 * std::cos(a), PlazaY + 44 * std::sin(a), 5, Broadleaf);
        double b = (k * 45) * LandmarkPi / 180;
        int bx = static_cast<int>(PlazaX + 32 * std::cos(b)), by = static_cast<int>(PlazaY + 32 * std::sin(b));
        detailRect(bx - 1, by - 1, bx + 1, by + 1, Bench);
    }
    for (int y = static_cast<int>(PlazaY - 6); y <= PlazaY + 6; y++)
        for (int x = static_cast<int>(PlazaX - 6); x <= PlazaX + 6; x++)
            if (std::hypot(x + 0.5 - PlazaX, y + 0.5 - PlazaY) < 3.6) m.detail[cityIndex(x, y)] = Statue;
    m.pedestrianSpawns.push_back({static_cast<int>(PlazaX) - 40, static_cast<int>(PlazaY) - 8});
    m.pedestrianSpawns.push_back({static_cast<int>(PlazaX) + 40, static_cast<int>(PlazaY) + 8});
}

// Three tracks along the top edge, with a train in and one leaving.
void Builder::railway() {
    const int tracks[] = {10, 22, 34};
    for (int y = 0; y < RailwayBottom; y++)
        for (int x = 0; x < W; x++) {
            int i = cityIndex(x, y);
            if (m.ground[i] != Ballast) continue;
            for (int c : tracks) {
                if (y >= c - 3 && y <= c + 3 && x % 5 < 2) m.detail[i] = Sleeper;
                if (y == c - 2 || y == c + 2) m.detail[i] = Rail;
            }
            if (y == RailwayBottom - 1) m.detail[i] = Kerb;
        }
    auto train = [&](int xFrom, int xTo, int c) {
        for (int x = xFrom; x < xTo; x++) {
            int k = (x - xFrom) % 42;
            if (k >= 40) continue;
            for (int y = c - 4; y <= c + 4; y++) {
                int i = cityIndex(x, y);
                if (m.ground[i] != Ballast) continue;
                bool window = (y == c - 3 || y == c + 3) && k > 3 && k < 37 && k % 4 != 0;
                m.detail[i] = window ? TrainWindow : TrainRoof;
            }
        }
    };
    train(96, 318, 22);
    train(482, 734, 34);
}

} // namespace citygen
