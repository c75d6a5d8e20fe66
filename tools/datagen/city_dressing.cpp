// The city's furniture and the simulation's points: street trees, parked cars,
// roof details, spawn points, the height of every surface and the AI walls.
#include "city_builder.h"

namespace citygen {

namespace {

// Ground kinds that walls() blocks. Parking lanes, centre lines and medians count although they
// are flat, while crosswalks fall to the default and stay open. A new kind of ground is open until
// it is listed here.
bool wallGround(uint8_t g) {
    switch (g) {
    case Yard:
    case Lawn:
    case Roof:
    case ParkingLane:
    case CentreLine:
    case Median:
    case Water:
    case Ballast:
    case CompoundWall:
    case Fountain:
        return true;
    default:
        return false;
    }
}

} // namespace

// Works from the finished ground, crossings and doors, so those must be in place first; a door
// added later would not clear a tree already planted.
void Builder::streetTrees() {
    for (size_t k = 0; k < streets.size(); k++) {
        const Street &s = streets[k];
        if (s.walk < 7) continue;
        for (int side = -1; side <= 1; side += 2) {
            // The kerb is at s.half, so the trunk stands 2.5 pixels into the sidewalk.
            double u = side * (s.half + 2.5);
            for (double t = 11; t < s.len; t += 22) {
                double x, y;
                streetPoint(s, t, u, x, y);
                // floor, not a bare cast: a cast would turn -0.4 into pixel 0 and let a point off
                // the map pass inside().
                int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
                // The street's own geometry is not enough: junctions and other layout may have put
                // something else where its sidewalk would run.
                if (!inside(px, py) || m.ground[cityIndex(px, py)] != Sidewalk) continue;
                // The street's own index is passed so that it is skipped; its own sidewalk would
                // otherwise reject every tree.
                if (nearOtherStreet(static_cast<int>(k), x, y, 6) || nearCrossing(x, y, 9)) continue;
                if (std::hypot(x - PlazaX, y - PlazaY) < PlazaR + 8) continue;
                bool door = false;
                for (const CityPoint &d : doors)
                    if (std::hypot(d.x - x, d.y - y) < 16) door = true;
                if (door) continue;
                // The kind comes from a hash of the pixel, not from rng, so planting here leaves
                // the random sequence used by later passes unchanged.
                addTree(x, y, s.half > 15 ? 4.5 : 4.0, hashUnit(px, py, 7) < 0.2 ? Blossom : Broadleaf);
            }
        }
        if (s.median > 0)
            for (double t = 7; t < s.len; t += 13) {
                double x, y;
                streetPoint(s, t, 0, x, y);
                bool all = true;
                // Samples the centre line from 5 pixels before the tree to 5 after. A single
                // sample off the median drops the tree, which keeps crowns away from the median's
                // ends and gaps.
                for (double dt = -5; dt <= 5; dt += 1) {
                    double qx, qy;
                    streetPoint(s, t + dt, 0, qx, qy);
                    int ix = static_cast<int>(std::floor(qx)), iy = static_cast<int>(std::floor(qy));
                    if (!inside(ix, iy) || m.ground[cityIndex(ix, iy)] != Median) all = false;
                }
                if (all) addTree(x, y, 3.4, DarkBroadleaf);
            }
    }
}

// Trees in private gardens and courtyards.
void Builder::yardTrees() {
    // This counts attempts, not trees: candidates that do not fit are dropped, so the yield
    // depends on how much lawn there is. Accepted trees draw extra random numbers, so a change to
    // the lawns also shifts what follows in the sequence.
    for (int tries = 0; tries < 2500; tries++) {
        double r = 3 + rng.unit() * 3.5;
        double x = rng.unit() * W, y = rng.unit() * H;
        bool ok = true;
        // The whole square around the crown, with a pixel to spare, must be lawn on the map. The
        // break leaves only the inner loop, hence the ok test in the outer one.
        for (int j = static_cast<int>(y - r - 1); j <= y + r + 1 && ok; j++)
            for (int i = static_cast<int>(x - r - 1); i <= x + r + 1; i++) {
                if (!inside(i, j) || m.ground[cityIndex(i, j)] != Lawn) {
                    ok = false;
                    break;
                }
            }
        if (!ok) continue;
        // Compares with all trees so far, including those just added here. Crowns may overlap
        // slightly: radii 4 and 6 need 8.5 pixels between centres, not 10.
        for (const Tree &t : m.trees)
            if (std::hypot(t.x - x, t.y - y) < (t.r + r) * 0.85) ok = false;
        // The second chance is drawn only when the first fails, giving about 30% conifers, 21%
        // dark broadleaf and 49% broadleaf.
        if (ok) addTree(x, y, r, rng.chance(0.3) ? Conifer : rng.chance(0.3) ? DarkBroadleaf : Broadleaf);
    }
}

// Divides each parking side into slots of 14 pixels and puts at most one car in each, where the
// painted ground leaves room. Needs the parking lanes painted already.
void Builder::parkedCars() {
    for (size_t k = 0; k < streets.size(); k++) {
        const Street &s = streets[k];
        for (int side = 1; side <= 2; side++) {
            if (!(s.parking & side)) continue;
            // A car 5 wide centred 3 pixels inside the kerb covers 0.5 to 5.5 pixels from it.
            double u = (side == 1 ? 1 : -1) * (s.half - 3);
            for (double t = rng.range(0, 5); t < s.len; t += 14) {
                // Drawn before the fit test, so a slot uses this random number even when it stays
                // empty.
                double length = 11 + rng.below(2), width = 5;
                double cx, cy;
                streetPoint(s, t + 7, u, cx, cy);
                // Every pixel under the car must be parking lane.
                bool fits = true;
                // Half-pixel steps keep a car on a slanted street from stepping over a pixel it
                // covers.
                for (double a = -length / 2; a <= length / 2 && fits; a += 0.5)
                    for (double b = -width / 2; b <= width / 2; b += 0.5) {
                        int ix = static_cast<int>(std::floor(cx + s.dx * a + s.nx * b));
                        int iy = static_cast<int>(std::floor(cy + s.dy * a + s.ny * b));
                        if (!inside(ix, iy) || m.ground[cityIndex(ix, iy)] != ParkingLane) {
                            fits = false;
                            break;
                        }
                    }
                // A quarter of the usable slots stay empty. The chance is drawn only for slots
                // that fit.
                if (!fits || rng.chance(0.25)) continue;
                Rgb colour = CarColours[rng.below(10)];
                // Only the first street has taxis, on one stretch. The random colour is drawn
                // before it is replaced, so taxis do not disturb the sequence.
                bool taxi = k == 0 && cx > 320 && cx < 480;
                if (taxi) colour = {200, 168, 56};
                // Reverses the heading only; the footprint is symmetric about its centre, so the
                // fit test holds either way.
                float dir = rng.chance(0.5) ? 1.0f : -1.0f;
                m.cars.push_back({static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(s.dx) * dir,
                                  static_cast<float>(s.dy) * dir, static_cast<float>(length), static_cast<float>(width),
                                  colour, false});
            }
        }
    }
    // A bus at the stop on Grand Avenue and a few cars waiting at lights.
    m.cars.push_back({180, 311, 1, 0, 26, 7, {184, 72, 56}, true});
    // These cars are placed by hand without a fit test, so a change to the streets means checking
    // them again. The first two are 14 apart with half lengths 5.5 and 6, leaving a gap of 2.5.
    m.cars.push_back({622, 329, -1, 0, 11, 5, CarColours[1], false});
    m.cars.push_back({636, 329, -1, 0, 12, 5, CarColours[2], false});
    m.cars.push_back({394, 446, 0, -1, 11, 5, CarColours[4], false});
    m.cars.push_back({406, 536, 0, 1, 12, 5, CarColours[0], false});
    m.cars.push_back({565, 262, 0, -1, 11, 5, {200, 168, 56}, false});
}

// Boxes, skylights and panels on the flat roofs.
void Builder::roofDetails() {
    // Marks everything that is not roof interior: open ground, and building pixels with a side
    // neighbour of another index. Two touching buildings therefore each get their own edge.
    // Neighbours off the map are ignored, so a roof cut by the border has no edge there.
    std::vector<uint8_t> feature(W * H, 0);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int b = m.building[cityIndex(x, y)];
            bool edge = b < 0;
            if (!edge) {
                const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto &d : nb) {
                    int nx = x + d[0], ny = y + d[1];
                    if (inside(nx, ny) && m.building[cityIndex(nx, ny)] != b) edge = true;
                }
            }
            feature[cityIndex(x, y)] = edge;
        }
    // Edge pixels get depth 0 and values grow inwards. roofHeights() reads this, so roofDetails()
    // has to run before heights().
    roofDepth = distanceTransform(feature, W, H);
    std::vector<int> area(m.buildings.size(), 0);
    for (int i = 0; i < W * H; i++)
        if (m.building[i] >= 0) area[m.building[i]]++;
    for (size_t b = 0; b < m.buildings.size(); b++) {
        Building &bd = m.buildings[b];
        // The lot rectangle becomes the building's real extent.
        int x0 = W, y0 = H, x1 = -1, y1 = -1;
        for (int y = std::max(0, bd.y0 - 2); y <= std::min(H - 1, bd.y1 + 2); y++)
            for (int x = std::max(0, bd.x0 - 2); x <= std::min(W - 1, bd.x1 + 2); x++)
                if (m.building[cityIndex(x, y)] == static_cast<int>(b)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // A building that claimed no pixels keeps its original rectangle and gets nothing on its
        // roof.
        if (x1 < 0) continue;
        // roofHeights() measures gables, sawteeth and vaults from this rectangle, so a loose one
        // would shift their ridges.
        bd.x0 = x0;
        bd.y0 = y0;
        bd.x1 = x1;
        bd.y1 = y1;
        int box = (x1 - x0 + 1) * (y1 - y0 + 1);
        // Gable slopes follow the rectangle, which misfits an irregular footprint; a hip follows
        // the real outline. In a 20 by 10 box the limit is 180 pixels, so a footprint of 170
        // becomes a hip.
        if (bd.style == Gable && area[b] < box * 9 / 10) bd.style = Hip;
        if (bd.style != FlatGravel && bd.style != FlatTar && bd.style != GreenRoof) continue;
        if (area[b] < 150) continue;
        bool tower = bd.height > 40;
        // A roof of 700 pixels gets 2 or 3 units, and a tower of that area 4 or 5.
        int units = area[b] / 350 + rng.below(2) + (tower ? 2 : 0);
        // The limit on tries ends the search on crowded or narrow roofs, which then get fewer
        // units than planned.
        for (int n = 0, tries = 0; n < units && tries < 60; tries++) {
            int w = rng.range(3, 6), h = rng.range(3, 5);
            int ux = rng.range(x0, x1 - w), uy = rng.range(y0, y1 - h);
            bool ok = true;
            // Tests the unit plus a ring one pixel wide, so units never touch each other and stay
            // clear of the raised rim. The clamp keeps the ring's indices on the map.
            for (int y = uy - 1; y <= uy + h && ok; y++)
                for (int x = ux - 1; x <= ux + w; x++) {
                    int i = cityIndex(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
                    if (m.building[i] != static_cast<int>(b) || roofDepth[i] < 2.5f || m.detail[i] != NoDetail) {
                        ok = false;
                        break;
                    }
                }
            if (!ok) continue;
            Detail d = RoofUnit;
            // One draw decides: below 0.25 is a skylight on gravel, below 0.12 a solar panel on
            // the other flat roofs, and the rest are plain units.
            double r = rng.unit();
            if (bd.style == FlatGravel && r < 0.25) d = Skylight;
            else if (r < 0.12) d = SolarPanel;
            detailRect(ux, uy, ux + w - 1, uy + h - 1, d);
            n++;
        }
        if (bd.style == FlatTar && rng.chance(0.3)) {
            int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            for (int y = cy - 3; y <= cy + 3; y++)
                for (int x = cx - 3; x <= cx + 3; x++) {
                    int i = cityIndex(x, y);
                    // The middle of the rectangle may lie outside an L-shaped building or under a
                    // unit, so each pixel is checked. The radius gives a 5 by 5 square without its
                    // corners.
                    if (std::hypot(x - cx, y - cy) < 2.6 && m.building[i] == static_cast<int>(b) && m.detail[i] == NoDetail)
                        m.detail[i] = WaterTank;
                }
        }
    }
}

// freeSpot() looks at the lists filled so far, so order is priority: existing waypoints and VIP
// points first, then threats, then pedestrians.
void Builder::placeSpawns() {
    // Threats come in where streets leave the city, one sidewalk each...
    for (size_t k = 0; k < streets.size(); k++) {
        const Street &s = streets[k];
        // Even streets use the -u sidewalk and odd ones the +u side, at the middle of its width.
        double u = (k % 2 ? 1 : -1) * (s.half + s.walk / 2);
        for (int end = 0; end < 2; end++) {
            double ex = end ? s.bx : s.ax, ey = end ? s.by : s.ay;
            // Only an end whose centre line lies off the map counts as leaving the city.
            if (ex >= 0 && ey >= 0 && ex < W && ey < H) continue;
            // Walks inwards from the end to the first pixel inside the one-pixel border. The break
            // then applies whether or not that pixel was accepted, so an end gives at most one
            // spawn.
            for (double d = 0; d < s.len; d += 0.5) {
                double x, y;
                streetPoint(s, end ? s.len - d : d, u, x, y);
                int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
                if (px < 1 || py < 1 || px > W - 2 || py > H - 2) continue;
                if (m.ground[cityIndex(px, py)] == Sidewalk && freeSpot(px, py, 3)) m.threatSpawns.push_back({px, py});
                break;
            }
        }
    }
    // ...and out of the alleys, each with a waypoint at its mouth.
    const int alleys[][4] = {{152, 50, 152, 112}, {612, 50, 612, 112}, {34, 402, 92, 402}, {771, 420, 717, 420}};
    // Each row is the spawn, then the waypoint at the mouth. The spawn is added unchecked, while
    // addWaypoint() may reuse a waypoint within 4 pixels or refuse ground that is not walkable.
    for (const auto &a : alleys) {
        m.threatSpawns.push_back({a[0], a[1]});
        addWaypoint(a[2] + 0.5, a[3] + 0.5);
    }
    // Pedestrians start all along the sidewalks.
    for (size_t k = 0; k < streets.size(); k++) {
        const Street &s = streets[k];
        for (int side = -1; side <= 1; side += 2) {
            double u = side * (s.half + s.walk / 2);
            // The offsets stagger the two sidewalks and neighbouring streets: street 0 starts at
            // 15 on the -u side and 35 on the +u side, street 1 at 20 and 40.
            for (double t = 25 + 10 * side + 5 * static_cast<double>(k); t < s.len; t += 58) {
                double x, y;
                streetPoint(s, t, u, x, y);
                int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
                if (px < 1 || py < 1 || px > W - 2 || py > H - 2) continue;
                if (m.ground[cityIndex(px, py)] != Sidewalk || !freeSpot(px, py, 5)) continue;
                m.pedestrianSpawns.push_back({px, py});
            }
        }
    }
    m.pedestrianSpawns.push_back({360, 100});
    m.pedestrianSpawns.push_back({440, 100});
}

// Roofs set the base, details add to it or replace it, cars raise it, and trees are compared with
// the result. Roofs run later would erase the units standing on them.
void Builder::heights() {
    roofHeights();
    detailHeights();
    carHeights();
    treeHeights();
}

// Roofs: every style is a height field over its footprint.
void Builder::roofHeights() {
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int i = cityIndex(x, y);
            int b = m.building[i];
            if (b < 0) continue;
            const Building &bd = m.buildings[b];
            float d = roofDepth[i];
            float z = bd.height;
            switch (bd.style) {
            case FlatGravel:
            case FlatTar:
            case GreenRoof:
                // Depths below 1.5 form a rim about two pixels wide, raised as a parapet.
                z += d < 1.5f ? 1.2f : 0.0f;
                break;
            case Hip:
            case Copper:
                // Rises 0.75 per pixel from the edge and levels off at depth 16, 12 above the
                // eaves.
                z += std::min(d, 16.0f) * 0.75f;
                break;
            case Gable: {
                // Distance to the nearer eave, across the ridge. With y0 = 10 and y1 = 19, row 10
                // rises 0.375 and rows 14 and 15 share the ridge at 3.375.
                float g = bd.ridgeAlongX ? std::min(y - bd.y0, bd.y1 - y) : std::min(x - bd.x0, bd.x1 - x);
                z += (g + 0.5f) * 0.75f;
                break;
            }
            case Sawtooth: {
                // Climbs 0.55 per pixel to 4.95, then drops back every tenth pixel.
                int phase = bd.ridgeAlongX ? (y - bd.y0) % 10 : (x - bd.x0) % 10;
                z += phase * 0.55f + (d < 1.5f ? 0.8f : 0.0f);
                break;
            }
            case GlassVault: {
                // The corners are inclusive, hence the + 1: rows 10 to 19 have their centre at 15
                // and a half width of 5. The arc is then flattened to 0.6 of a half circle.
                float c = bd.ridgeAlongX ? (bd.y0 + bd.y1 + 1) / 2.0f : (bd.x0 + bd.x1 + 1) / 2.0f;
                float r = bd.ridgeAlongX ? (bd.y1 - bd.y0 + 1) / 2.0f : (bd.x1 - bd.x0 + 1) / 2.0f;
                float v = (bd.ridgeAlongX ? y + 0.5f : x + 0.5f) - c;
                z += std::sqrt(std::max(0.0f, r * r - v * v)) * 0.6f;
                break;
            }
            case Dome: {
                // A hemisphere on top of bd.height. Pixels past the radius would give a negative
                // root, so they are clamped and stay at bd.height.
                float r2 = bd.r * bd.r - ((x + 0.5f - bd.cx) * (x + 0.5f - bd.cx) + (y + 0.5f - bd.cy) * (y + 0.5f - bd.cy));
                z += std::sqrt(std::max(0.0f, r2));
                break;
            }
            }
            m.height[i] = z;
        }
}

// Things on roofs and on the ground.
void Builder::detailHeights() {
    for (int i = 0; i < W * H; i++) {
        float base = m.height[i];
        switch (m.detail[i]) {
        // Roof fixtures add to the roof below them, so this pass must not run twice on the same
        // heights. Most street items further down set a fixed height instead.
        case RoofUnit: m.height[i] = base + 2.5f; break;
        case WaterTank: m.height[i] = base + 4.0f; break;
        case SolarPanel: m.height[i] = base + 0.6f; break;
        case Canopy: m.height[i] = std::max(base, 6.0f); break;
        case Awning: m.height[i] = 4.0f; break;
        case Statue: m.height[i] = 12.0f; break;
        case Bench: m.height[i] = 0.7f; break;
        case Flagpole: m.height[i] = 26.0f; break;
        case Flag: m.height[i] = 25.0f; break;
        case Planter: m.height[i] = 1.5f; break;
        case Bollard: m.height[i] = 1.5f; break;
        case TrainRoof:
        case TrainWindow: m.height[i] = 7.0f; break;
        default: break;
        }
        if (m.ground[i] == Fountain && m.detail[i] != Statue) {
            // Raises the outer rim and a ring around the middle; statue pixels were excluded so
            // that they keep their 12.
            double r = std::hypot(i % W + 0.5 - PlazaX, i / W + 0.5 - PlazaY);
            if (r > 17.5 || (r > 3.6 && r < 5.5)) m.height[i] = 1.2f;
        }
        // Comes last, so wall ground ends at 3 whatever detail lies on it.
        if (m.ground[i] == CompoundWall) m.height[i] = 3.0f;
    }
}

// Cars: a low box with a raised cabin.
void Builder::carHeights() {
    for (size_t c = 0; c < m.cars.size(); c++) {
        const Car &car = m.cars[c];
        // Half the length plus 2 covers the car at any heading: a bus of 26 by 7 reaches about
        // 13.5 from its centre and gets 15.
        int r = static_cast<int>(car.length / 2 + 2);
        for (int y = static_cast<int>(car.y) - r; y <= static_cast<int>(car.y) + r; y++)
            for (int x = static_cast<int>(car.x) - r; x <= static_cast<int>(car.x) + r; x++) {
                if (!inside(x, y)) continue;
                const CarSpot spot = carSpot(car, x, y);
                const float a = spot.a, b = spot.b, ha = spot.ha, hb = spot.hb;
                if (std::fabs(a) > ha || std::fabs(b) > hb) continue;
                // Round the corners off.
                if (std::fabs(a) > ha - 1 && std::fabs(b) > hb - 1) continue;
                int i = cityIndex(x, y);
                // Where cars overlap, the later one in the list owns the pixel, while the height
                // keeps the maximum.
                m.car[i] = static_cast<int16_t>(c);
                bool cabin = car.bus ? true : inCabin(spot);
                m.height[i] = std::max(m.height[i], cabin ? (car.bus ? 6.0f : 3.6f) : 2.4f);
            }
    }
}

// Trees: a lumpy dome of leaves on a trunk.
void Builder::treeHeights() {
    for (size_t t = 0; t < m.trees.size(); t++) {
        const Tree &tr = m.trees[t];
        int r = static_cast<int>(tr.r) + 2;
        // A radius of 5 gives a conifer 18 high and a broadleaf 12.
        float top = tr.kind == Conifer ? 10.0f + tr.r * 1.6f : 7.0f + tr.r;
        for (int y = static_cast<int>(tr.y) - r; y <= static_cast<int>(tr.y) + r; y++)
            for (int x = static_cast<int>(tr.x) - r; x <= static_cast<int>(tr.x) + r; x++) {
                if (!inside(x, y)) continue;
                float dx = x + 0.5f - tr.x, dy = y + 0.5f - tr.y;
                float d = std::sqrt(dx * dx + dy * dy);
                double angle = std::atan2(dy, dx);
                // Noise around the angle makes the outline uneven, and the tree's index gives each
                // one a different shape.
                float edge = tr.r * static_cast<float>(0.88 + 0.2 * valueNoise(angle * 3 + 10, t * 7.0, 1.0, 31));
                if (d >= edge) continue;
                // Conifers are straight cones, down to 10 at their nominal radius. The others are
                // parabolas that lose 0.9 of the edge radius at the rim.
                float z = top - (tr.kind == Conifer ? d * 1.6f : d * d / edge * 0.9f);
                int i = cityIndex(x, y);
                // Where crowns overlap the higher leaf surface wins, and a crown below a roof
                // stays hidden. The car index is left alone, so a pixel can hold both a car and a
                // tree.
                if (m.tree[i] >= 0 && m.height[i] >= z) continue;
                if (m.building[i] >= 0 && m.height[i] >= z) continue;
                m.tree[i] = static_cast<int16_t>(t);
                m.height[i] = z;
            }
    }
}

// Uses only ground and buildings, so trees, parked cars and benches never block by themselves. Run
// it once both are final.
void Builder::walls() {
    for (int i = 0; i < W * H; i++) m.wall[i] = wallGround(m.ground[i]) || m.building[i] >= 0;
}

} // namespace citygen
