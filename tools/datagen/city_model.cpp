// The city layout, generated once: streets with sidewalks, crossings, parked cars,
// blocks filled with buildings, the landmarks, parks, trees, and the AI points.
#include "city_builder.h"

namespace citygen {

std::vector<Street> makeStreets() {
    // The street plan. Station Road under the railway, Grand Avenue across the
    // middle, Centre Avenue from the station forecourt south through the round
    // plaza, a diagonal from the plaza to the south-west, and side streets.
    // Each: centre line from (ax, ay) to (bx, by), half roadway, sidewalk,
    // half median, parking sides.
    std::vector<Street> s = {
        {-30, 130, 830, 130, 14, 7, 0, 3},  // 0 Station Road
        {-30, 320, 830, 320, 20, 9, 4, 3},  // 1 Grand Avenue
        {-30, 480, 830, 480, 14, 7, 0, 3},  // 2 South Street
        {110, 130, 110, 480, 14, 7, 0, 3},  // 3 West Street
        {250, 130, 250, 320, 12, 5, 0, 3},  // 4 Mill Lane (narrow, no centre line)
        {400, 130, 400, 630, 20, 9, 4, 3},  // 5 Centre Avenue
        {560, 130, 560, 630, 14, 7, 0, 3},  // 6 Park Street
        {700, 130, 700, 630, 14, 7, 0, 3},  // 7 Embassy Row
        {400, 320, 90, 630, 14, 7, 0, 3},   // 8 the Diagonal
    };
    for (Street &st : s) {
        double ex = st.bx - st.ax, ey = st.by - st.ay;
        st.len = std::sqrt(ex * ex + ey * ey);
        st.dx = ex / st.len;
        st.dy = ey / st.len;
        st.nx = -st.dy;
        st.ny = st.dx;
    }
    return s;
}

// Roadway, sidewalk, block or plaza, from the street plan alone.
void Builder::classify() {
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            double px = x + 0.5, py = y + 0.5;
            bool road = false, walk = false;
            for (const Street &s : streets) {
                double t, u;
                if (!along(s, px, py, t, u)) continue;
                double a = std::fabs(u);
                if (a < s.half) road = true;
                else if (a < s.half + s.walk) walk = true;
            }
            Ground g = road ? Asphalt : walk ? Sidewalk : Yard;
            double r = std::hypot(px - PlazaX, py - PlazaY);
            if (r < PlazaR) g = r < FountainR ? Fountain : PlazaPaving;
            if (g == Yard && y < RailwayBottom) g = Ballast;
            m.ground[cityIndex(x, y)] = g;
        }
}

// Rounds the kerbs at street corners: an opening of everything that is not
// roadway with a disc of radius 4 hands the sharp corners back to the road.
void Builder::roundKerbs() {
    const int r = 4;
    std::vector<uint8_t> solid(W * H), eroded(W * H, 0);
    for (int i = 0; i < W * H; i++) solid[i] = m.ground[i] != Asphalt;
    auto solidAt = [&](int x, int y) { return !inside(x, y) || solid[cityIndex(x, y)]; };
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (!solid[cityIndex(x, y)]) continue;
            bool all = true;
            for (int j = -r; j <= r && all; j++)
                for (int i = -r; i <= r; i++)
                    if (i * i + j * j <= r * r && !solidAt(x + i, y + j)) {
                        all = false;
                        break;
                    }
            eroded[cityIndex(x, y)] = all;
        }
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (!solid[cityIndex(x, y)]) continue;
            bool kept = false;
            for (int j = -r; j <= r && !kept; j++)
                for (int i = -r; i <= r; i++)
                    if (i * i + j * j <= r * r && inside(x + i, y + j) && eroded[cityIndex(x + i, y + j)]) {
                        kept = true;
                        break;
                    }
            if (!kept && m.ground[cityIndex(x, y)] == Sidewalk) m.ground[cityIndex(x, y)] = Asphalt;
        }
}

// Waypoints at the sidewalk corners of every junction, crossings between them,
// crossings in the middle of long blocks and at the landmarks' doors.
void Builder::placeJunctions() {
    struct Stop {
        double t;
        bool junction;
    };
    std::vector<std::vector<Stop>> stops(streets.size());
    for (size_t a = 0; a < streets.size(); a++)
        for (size_t b = a + 1; b < streets.size(); b++) {
            const Street &s = streets[a], &o = streets[b];
            double den = s.dx * o.dy - s.dy * o.dx;
            if (std::fabs(den) < 1e-9) continue;
            double qx = o.ax - s.ax, qy = o.ay - s.ay;
            double ts = (qx * o.dy - qy * o.dx) / den;
            double to = (qx * s.dy - qy * s.dx) / den;
            if (ts < -0.5 || ts > s.len + 0.5 || to < -0.5 || to > o.len + 0.5) continue;
            stops[a].push_back({ts, true});
            stops[b].push_back({to, true});
            double as = s.half + s.walk / 2, ao = o.half + o.walk / 2;
            int corner[2][2];
            for (int i = 0; i < 2; i++)
                for (int j = 0; j < 2; j++) {
                    double us = i ? as : -as, uo = j ? ao : -ao;
                    // Solve n_s . (p - a_s) = us and n_o . (p - a_o) = uo.
                    double c1 = us + s.nx * s.ax + s.ny * s.ay;
                    double c2 = uo + o.nx * o.ax + o.ny * o.ay;
                    double d = s.nx * o.ny - s.ny * o.nx;
                    double px = (c1 * o.ny - s.ny * c2) / d;
                    double py = (s.nx * c2 - c1 * o.nx) / d;
                    corner[i][j] = -1;
                    if (std::hypot(px - PlazaX, py - PlazaY) < PlazaR + 2) continue;
                    if (px < 2 || py < 2 || px > W - 2 || py > H - 2) continue;
                    corner[i][j] = addWaypoint(px, py);
                }
            // Crossing street s keeps o's side; crossing o keeps s's side.
            for (int j = 0; j < 2; j++) addCrossing(corner[0][j], corner[1][j], o.walk / 2);
            for (int i = 0; i < 2; i++) addCrossing(corner[i][0], corner[i][1], s.walk / 2);
        }
    // Where a street leaves the city, both its sidewalks end in a waypoint, so
    // people walk out to the edge and threats walk in from it.
    for (const Street &s : streets)
        for (int end = 0; end < 2; end++) {
            double ex = end ? s.bx : s.ax, ey = end ? s.by : s.ay;
            if (ex >= 0 && ey >= 0 && ex < W && ey < H) continue;
            for (int side = -1; side <= 1; side += 2)
                for (double d = 0; d < s.len; d += 0.5) {
                    double x, y;
                    streetPoint(s, end ? s.len - d : d, side * (s.half + s.walk / 2), x, y);
                    if (x >= 8 && y >= 8 && x < W - 8 && y < H - 8) {
                        addWaypoint(x, y);
                        stops[&s - &streets[0]].push_back({end ? s.len - d : d, true});
                        break;
                    }
                }
        }
    // Doors of the landmarks that face a street get a crossing of their own: (street, t).
    const double doors[][2] = {
        {3, 91},     // the bank, West Street
        {3, 274},    // the cathedral, West Street
        {6, 275},    // the hotel, Park Street
        {7, 91},     // the embassy gate, Embassy Row
        {2, 660},    // the opera, South Street
    };
    for (const auto &door : doors) stops[static_cast<int>(door[0])].push_back({door[1], false});
    for (size_t k = 0; k < streets.size(); k++) {
        std::vector<Stop> &list = stops[k];
        std::sort(list.begin(), list.end(), [](const Stop &a, const Stop &b) { return a.t < b.t; });
        std::vector<double> extra;
        for (size_t i = 0; i + 1 < list.size(); i++) {
            if (!list[i].junction || !list[i + 1].junction) continue;
            double gap = list[i + 1].t - list[i].t;
            if (gap <= 150) continue;
            double mid = (list[i].t + list[i + 1].t) / 2;
            bool doorNear = false;
            for (const Stop &st : list)
                if (!st.junction && std::fabs(st.t - mid) < 45) doorNear = true;
            if (!doorNear) extra.push_back(mid);
        }
        for (const Stop &st : list)
            if (!st.junction) extra.push_back(st.t);
        const Street &s = streets[k];
        double a = s.half + s.walk / 2;
        for (double t : extra) {
            double x1, y1, x2, y2;
            streetPoint(s, t, a, x1, y1);
            streetPoint(s, t, -a, x2, y2);
            if (std::hypot(x1 - PlazaX, y1 - PlazaY) < PlazaR + 8 || std::hypot(x2 - PlazaX, y2 - PlazaY) < PlazaR + 8)
                continue;
            addCrossing(addWaypoint(x1, y1), addWaypoint(x2, y2), s.walk / 2);
        }
    }
}

// Crossings, parking lanes with gaps, medians, lane lines.
void Builder::paintRoads() {
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int i = cityIndex(x, y);
            if (m.ground[i] != Asphalt) continue;
            double px = x + 0.5, py = y + 0.5;
            int owner = -1, owners = 0;
            double ot = 0, ou = 0;
            for (size_t k = 0; k < streets.size(); k++) {
                double t, u;
                if (along(streets[k], px, py, t, u) && std::fabs(u) < streets[k].half) {
                    owners++;
                    owner = static_cast<int>(k);
                    ot = t;
                    ou = u;
                }
            }
            if (owners != 1) continue;
            const Street &s = streets[owner];
            double a = std::fabs(ou);
            bool gap = nearOtherStreet(owner, px, py, 3) || nearCrossing(px, py, s.half > 15 ? 7 : 6) ||
                       std::hypot(px - PlazaX, py - PlazaY) < PlazaR + 10;
            if (s.median > 0 && a < s.median) {
                if (!nearOtherStreet(owner, px, py, 1) && !nearCrossing(px, py, 5)) m.ground[i] = Median;
                continue;
            }
            int side = ou > 0 ? 1 : 2;
            if ((s.parking & side) && a >= s.half - 6 && !gap) {
                m.ground[i] = ParkingLane;
                continue;
            }
            if (gap) continue;
            // A dashed centre line on two-way streets, lane lines on the avenues.
            if (s.median == 0 && s.half >= 14 && a < 0.75) {
                m.ground[i] = CentreLine;
                if (static_cast<int>(std::floor(ot / 6)) % 2 == 0) m.detail[i] = RoadLine;
            }
            if (s.median > 0 && std::fabs(a - (s.median + (s.half - s.median) / 2)) < 0.5 &&
                static_cast<int>(std::floor(ot / 8)) % 2 == 0)
                m.detail[i] = RoadLine;
            if (s.median > 0 && std::fabs(a - s.median) < 1.0) m.detail[i] = YellowLine;
        }
    // Zebra crossings: bars across the walking direction, every other 2 pixels.
    for (const Crossing &c : crossings) {
        int x0 = static_cast<int>(std::min(c.x1, c.x2)) - 6, x1 = static_cast<int>(std::max(c.x1, c.x2)) + 6;
        int y0 = static_cast<int>(std::min(c.y1, c.y2)) - 6, y1 = static_cast<int>(std::max(c.y1, c.y2)) + 6;
        for (int y = std::max(0, y0); y <= std::min(H - 1, y1); y++)
            for (int x = std::max(0, x0); x <= std::min(W - 1, x1); x++) {
                int i = cityIndex(x, y);
                uint8_t g = m.ground[i];
                if (g != Asphalt && g != Median && g != ParkingLane) continue;
                double t;
                double d = crossingDistance(c, x + 0.5, y + 0.5, &t);
                if (d > c.halfWidth) continue;
                m.ground[i] = Crosswalk;
                m.detail[i] = static_cast<int>(std::floor(t / 2)) % 2 == 0 ? RoadLine : NoDetail;
            }
    }
}

// Felzenszwalb's squared distance transform in one dimension.
static void distance1d(const std::vector<float> &f, std::vector<float> &d, int n) {
    std::vector<int> v(n);
    std::vector<float> z(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; q++) {
        float s;
        while (true) {
            s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
            if (s <= z[k] && k > 0) k--;
            else break;
        }
        if (s <= z[k]) {
            v[0] = q;
            z[0] = -1e20f;
            z[1] = 1e20f;
            k = 0;
            continue;
        }
        k++;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e20f;
    }
    k = 0;
    for (int q = 0; q < n; q++) {
        while (z[k + 1] < q) k++;
        d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
    }
}

// Euclidean distance of every pixel to the nearest pixel where `feature` is set.
std::vector<float> distanceTransform(const std::vector<uint8_t> &feature, int w, int h) {
    const float inf = 1e12f;
    std::vector<float> grid(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < grid.size(); i++) grid[i] = feature[i] ? 0.0f : inf;
    int n = std::max(w, h);
    std::vector<float> f(n), d(n);
    for (int x = 0; x < w; x++) {
        for (int y = 0; y < h; y++) f[y] = grid[static_cast<size_t>(y) * w + x];
        distance1d(f, d, h);
        for (int y = 0; y < h; y++) grid[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) f[x] = grid[static_cast<size_t>(y) * w + x];
        distance1d(f, d, w);
        for (int x = 0; x < w; x++) grid[static_cast<size_t>(y) * w + x] = std::sqrt(d[x]);
    }
    return grid;
}

// Labels the blocks: four-connected areas of private ground.
void Builder::findBlocks() {
    blockId.assign(W * H, -1);
    int next = 0;
    std::vector<int> stack;
    for (int start = 0; start < W * H; start++) {
        if (m.ground[start] != Yard || blockId[start] >= 0) continue;
        stack.push_back(start);
        blockId[start] = next;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % W, y = i / W;
            const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto &d : nb) {
                int nx = x + d[0], ny = y + d[1];
                if (!inside(nx, ny)) continue;
                int j = cityIndex(nx, ny);
                if (m.ground[j] == Yard && blockId[j] < 0) {
                    blockId[j] = next;
                    stack.push_back(j);
                }
            }
        }
        next++;
    }
    std::vector<uint8_t> feature(W * H);
    for (int i = 0; i < W * H; i++) feature[i] = blockId[i] < 0;
    edgeDistance = distanceTransform(feature, W, H);
}

// Colour tables for roofs. Every value is already exact in RGB565 after the
// final quantisation, but they are only starting points for light and texture.
static const Rgb tileColours[] = {{176, 96, 72}, {152, 84, 64}, {136, 72, 60}, {168, 112, 80}, {112, 100, 100}, {96, 104, 120}};
static const Rgb flatColours[] = {{152, 148, 140}, {136, 136, 132}, {168, 160, 148}, {128, 124, 120}, {160, 156, 152}};
static const Rgb tarColours[] = {{100, 100, 104}, {92, 92, 96}, {112, 108, 108}};
static const Rgb industrialColours[] = {{128, 132, 136}, {144, 140, 128}, {120, 112, 104}, {104, 112, 120}};

static Rgb pick(Rng &rng, const Rgb *table, int n) { return table[rng.below(n)]; }

// An ordinary block: its free ground split into lots, houses or sheds on
// some of them, and what is left open made into gardens, yards and car parks.
void Builder::ordinaryBlock(int block, bool industrial) {
    int bx0 = W, by0 = H, bx1 = -1, by1 = -1;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (blockId[cityIndex(x, y)] == block && m.building[cityIndex(x, y)] < 0 && m.ground[cityIndex(x, y)] == Yard) {
                bx0 = std::min(bx0, x);
                by0 = std::min(by0, y);
                bx1 = std::max(bx1, x);
                by1 = std::max(by1, y);
            }
    if (bx1 < 0) return;
    const Lot bounds = {bx0, by0, bx1, by1};
    for (const Lot &l : splitIntoLots(bounds, industrial)) buildOnLot(block, l, industrial);
    openGround(block, bounds, industrial);
}

// Halves lots at a random cut until each is small enough; now and then a
// lot that would do is cut once more.
std::vector<Lot> Builder::splitIntoLots(const Lot &bounds, bool industrial) {
    std::vector<Lot> lots, work = {bounds};
    int maxSide = industrial ? 70 : 48;
    while (!work.empty()) {
        Lot l = work.back();
        work.pop_back();
        int w = l.x1 - l.x0 + 1, h = l.y1 - l.y0 + 1;
        bool splitX = w >= h;
        int side = splitX ? w : h;
        if (side <= maxSide && !(side > 30 && rng.chance(0.25))) {
            lots.push_back(l);
            continue;
        }
        int cut = side * (35 + rng.below(31)) / 100;
        if (splitX) {
            work.push_back({l.x0, l.y0, l.x0 + cut - 1, l.y1});
            work.push_back({l.x0 + cut, l.y0, l.x1, l.y1});
        } else {
            work.push_back({l.x0, l.y0, l.x1, l.y0 + cut - 1});
            work.push_back({l.x0, l.y0 + cut, l.x1, l.y1});
        }
    }
    return lots;
}

// A building on the lot, or a lawn, or nothing (a courtyard).
void Builder::buildOnLot(int block, const Lot &l, bool industrial) {
    // How far the lot lies from the street decides what it holds.
    float nearest = 1e9f;
    int pixels = 0;
    for (int y = l.y0; y <= l.y1; y++)
        for (int x = l.x0; x <= l.x1; x++) {
            int i = cityIndex(x, y);
            if (blockId[i] != block || m.ground[i] != Yard) continue;
            nearest = std::min(nearest, edgeDistance[i]);
            pixels++;
        }
    if (pixels < 12) return;
    bool front = nearest < 3;
    double roll = rng.unit();
    // Inner lots are left open for courtyards more often than not.
    if (!front && roll < 0.6) return;
    if (front && roll < 0.05 && !industrial) {
        setGround(block, l.x0, l.y0, l.x1, l.y1, Lawn, [&](int x, int y) { return m.ground[cityIndex(x, y)] == Yard; });
        return;
    }
    RoofStyle style;
    Rgb colour;
    double r = rng.unit();
    if (industrial) {
        style = r < 0.5 ? Sawtooth : r < 0.8 ? FlatTar : Gable;
        colour = pick(rng, industrialColours, 4);
    } else if (r < 0.30) {
        style = FlatGravel;
        colour = pick(rng, flatColours, 5);
    } else if (r < 0.42) {
        style = FlatTar;
        colour = pick(rng, tarColours, 3);
    } else if (r < 0.66) {
        style = Gable;
        colour = pick(rng, tileColours, 6);
    } else if (r < 0.92) {
        style = Hip;
        colour = pick(rng, tileColours, 6);
    } else {
        style = GreenRoof;
        colour = {104, 136, 80};
    }
    float height = static_cast<float>(front ? rng.range(8, 22) : rng.range(5, 10));
    if (front && !industrial && rng.chance(0.12)) height = static_cast<float>(rng.range(28, 40));
    int depth = industrial ? 200 : rng.range(22, 40);
    int setback = (!industrial && front && rng.chance(0.15)) ? 3 : 0;
    bool ridgeX = (l.x1 - l.x0) >= (l.y1 - l.y0);
    int b = addBuilding(style, colour, height, l.x0, l.y0, l.x1, l.y1, ridgeX);
    // Lots are inset one pixel from their neighbours' side now and then: a
    // visible gap between houses reads better than one long roof.
    int inset = rng.chance(0.2) ? 1 : 0;
    claim(b, block, l.x0 + inset, l.y0 + inset, l.x1 - inset, l.y1 - inset, [&](int x, int y) {
        float e = edgeDistance[cityIndex(x, y)];
        return e < depth && e >= setback;
    });
    if (setback > 0)
        setGround(block, l.x0, l.y0, l.x1, l.y1, Lawn, [&](int x, int y) {
            return m.ground[cityIndex(x, y)] == Yard && edgeDistance[cityIndex(x, y)] < setback;
        });
}

// What is left open inside the block becomes gardens, paved yards and car parks.
void Builder::openGround(int block, const Lot &bounds, bool industrial) {
    std::vector<int> stack, component;
    std::vector<uint8_t> seen(W * H, 0);
    for (int y = bounds.y0; y <= bounds.y1; y++)
        for (int x = bounds.x0; x <= bounds.x1; x++) {
            int start = cityIndex(x, y);
            if (seen[start] || blockId[start] != block || m.ground[start] != Yard || m.building[start] >= 0) continue;
            component.clear();
            stack.push_back(start);
            seen[start] = 1;
            int cx0 = W, cy0 = H, cx1 = -1, cy1 = -1;
            while (!stack.empty()) {
                int i = stack.back();
                stack.pop_back();
                component.push_back(i);
                int px = i % W, py = i / W;
                cx0 = std::min(cx0, px);
                cy0 = std::min(cy0, py);
                cx1 = std::max(cx1, px);
                cy1 = std::max(cy1, py);
                const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto &d : nb) {
                    int nx = px + d[0], ny = py + d[1];
                    if (!inside(nx, ny)) continue;
                    int j = cityIndex(nx, ny);
                    if (!seen[j] && blockId[j] == block && m.ground[j] == Yard && m.building[j] < 0) {
                        seen[j] = 1;
                        stack.push_back(j);
                    }
                }
            }
            double roll = rng.unit();
            if (industrial || (component.size() > 300 && roll < 0.45)) {
                parkingLot(block, cx0, cy0, cx1, cy1);
            } else if (roll < 0.8) {
                for (int i : component) m.ground[i] = Lawn;
            }
        }
}

// A car park: painted bays in rows, most of them taken.
void Builder::parkingLot(int block, int x0, int y0, int x1, int y1) {
    auto free = [&](int x, int y) {
        return inside(x, y) && blockId[cityIndex(x, y)] == block && m.ground[cityIndex(x, y)] == Yard &&
               m.building[cityIndex(x, y)] < 0;
    };
    for (int row = y0 + 2; row + 11 <= y1 - 1; row += 14)
        for (int bay = x0 + 2; bay + 6 <= x1 - 1; bay += 7) {
            bool fits = true;
            for (int y = row; y <= row + 11 && fits; y++)
                for (int x = bay; x <= bay + 6; x++)
                    if (!free(x, y)) {
                        fits = false;
                        break;
                    }
            if (!fits) continue;
            for (int y = row; y <= row + 10; y++) m.detail[cityIndex(bay, y)] = RoadLine;
            if (rng.chance(0.3)) continue;
            float dir = rng.chance(0.5) ? 1.0f : -1.0f;
            m.cars.push_back({bay + 4.0f, row + 6.0f, 0, dir, 11, 5, CarColours[rng.below(8)], false});
        }
}

} // namespace citygen

const CityModel &cityModel() {
    using namespace citygen;
    static CityModel model;
    static bool built = false;
    if (built) return model;
    built = true;
    model.ground.assign(W * H, Yard);
    model.building.assign(W * H, -1);
    model.detail.assign(W * H, NoDetail);
    model.tree.assign(W * H, -1);
    model.car.assign(W * H, -1);
    model.height.assign(W * H, 0.0f);
    model.wall.assign(W * H, 0);
    Builder b(model);
    b.classify();
    b.roundKerbs();
    b.placeJunctions();
    b.paintRoads();
    b.findBlocks();
    b.fillBlocks();
    b.plaza();
    b.railway();
    b.streetTrees();
    b.yardTrees();
    b.parkedCars();
    b.roofDetails();
    b.placeSpawns();
    b.heights();
    b.walls();
    return model;
}
