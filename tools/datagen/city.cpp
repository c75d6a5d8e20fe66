// The city picture, data/citee2.bmp: the city model painted by day, lit from
// the upper left, with shadows falling to the lower right.
#include <algorithm>
#include <cmath>

#include "city_model.h"
#include "colour.h"
#include "datagen.h"
#include "rng.h"

namespace {

constexpr int W = CityWidth;
constexpr int H = CityHeight;

// Colours are doubles and are not clamped here, so highlights may pass 255 between steps. They
// become bytes only at quantise, the last step for each pixel.
Colour operator*(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour mix(Colour a, Colour b, double t) { return a * (1 - t) + b * t; }
Colour rgb(int r, int g, int b) { return {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)}; }
Colour fromRgb(Rgb c) { return rgb(c.r, c.g, c.b); }
// Adds the same offset to all three channels, so the speckle changes brightness and leaves the
// tint alone. Callers pass a different salt for each material to keep the patterns apart.
Colour grain(Colour c, int x, int y, uint32_t salt, double amount) {
    double n = hashUnit(x, y, salt) - 0.5;
    return c + Colour{n * amount, n * amount, n * amount};
}

// Light from the upper left and above.
const double LightX = -0.55, LightY = -0.55, LightZ = 0.63;

// Lambert light of a height field at a pixel, relative to a flat surface;
// `same` says which neighbours belong to the same surface.
template <class Same> double relief(const CityModel &m, int x, int y, double steep, Same same) {
    int i = cityIndex(x, y);
    float z = m.height[i];
    auto at = [&](int nx, int ny) -> float {
        // A neighbour off the map or on another surface counts as level with this pixel, so an
        // edge does not shade like a cliff. The bounds are tested first, which lets the callers'
        // same functions index the map without a check of their own.
        if (nx < 0 || ny < 0 || nx >= W || ny >= H || !same(nx, ny)) return z;
        return m.height[cityIndex(nx, ny)];
    };
    double gx = (at(x + 1, y) - at(x - 1, y)) / 2.0 * steep;
    double gy = (at(x, y + 1) - at(x, y - 1)) / 2.0 * steep;
    double len = std::sqrt(gx * gx + gy * gy + 1);
    // Dividing by LightZ makes flat ground exactly 1, so it keeps its colour. A slope of 1 rising
    // to the right faces the light and comes out near 1.19; one falling to the right gets about
    // 0.45.
    double lambert = std::max(0.0, (-gx * LightX - gy * LightY + LightZ) / len) / LightZ;
    // A good share of sky light keeps the faces turned away from the sun readable.
    return 0.4 + 0.6 * lambert;
}

bool isRoadSurface(uint8_t g) { return g == Asphalt || g == CentreLine || g == ParkingLane || g == Crosswalk || g == Median; }

Colour asphalt(int x, int y) {
    Colour c = rgb(90, 90, 94);
    c = c * (0.94 + 0.12 * valueNoise(x, y, 23, 11));
    return grain(c, x, y, 12, 10);
}

// Colours a pixel that no building covers. The ground kind picks the base, and painted lines,
// rails and sleepers from the detail layer are applied here because detailColour does not know
// them.
Colour groundColour(const CityModel &m, int x, int y) {
    int i = cityIndex(x, y);
    uint8_t g = m.ground[i];
    uint8_t d = m.detail[i];
    auto groundAt = [&](int nx, int ny) -> int {
        // Off the map the answer is -1, which is no ground kind.
        if (nx < 0 || ny < 0 || nx >= W || ny >= H) return -1;
        return m.ground[cityIndex(nx, ny)];
    };
    auto touches = [&](auto pred) {
        return pred(groundAt(x + 1, y)) || pred(groundAt(x - 1, y)) || pred(groundAt(x, y + 1)) || pred(groundAt(x, y - 1));
    };
    switch (g) {
    case Asphalt:
    case CentreLine:
    case ParkingLane: {
        Colour c = asphalt(x, y);
        if (g == ParkingLane) c = c * 1.05;
        if (d == RoadLine) c = mix(c, rgb(200, 200, 192), 0.85);
        if (d == YellowLine) c = mix(c, rgb(200, 172, 72), 0.85);
        return c;
    }
    case Crosswalk: {
        Colour c = asphalt(x, y);
        if (d == RoadLine) c = grain(rgb(196, 196, 188), x, y, 13, 12);
        return c;
    }
    case Median: {
        // A median pixel with a carriageway pixel on one of its four sides becomes the stone kerb;
        // the rest is planted. Median itself counts as road surface and has to be excluded, or the
        // whole strip would turn to kerb.
        if (touches([](int n) { return isRoadSurface(static_cast<uint8_t>(n)) && n != Median; }))
            return grain(rgb(152, 148, 140), x, y, 14, 8);
        return grain(rgb(92, 124, 68) * (0.9 + 0.2 * valueNoise(x, y, 4, 15)), x, y, 16, 14);
    }
    case Sidewalk: {
        if (touches([](int n) { return isRoadSurface(static_cast<uint8_t>(n)); }))
            return grain(rgb(164, 160, 152), x, y, 17, 6);
        Colour c = rgb(140, 132, 120);
        if (x % 5 == 0 || y % 5 == 0) c = c * 0.93;
        return grain(c, x, y, 18, 8);
    }
    case PlazaPaving: {
        double r = std::hypot(x + 0.5 - PlazaX, y + 0.5 - PlazaY);
        double a = std::atan2(y + 0.5 - PlazaY, x + 0.5 - PlazaX);
        Colour c = rgb(152, 140, 124);
        // Paving rings 7 pixels wide around the plaza's centre, in two alternating tones: a radius
        // of 10 falls in ring 1, the lighter one. The first 0.9 pixels of each ring form a dark
        // joint.
        int ring = static_cast<int>(r / 7);
        if (ring % 2 == 0) c = rgb(144, 132, 116);
        if (std::fmod(r, 7.0) < 0.9) c = c * 0.88;
        // a * r is the length along the arc, so the cross joints stay 6 pixels apart at every
        // radius. The added 100 keeps the argument of fmod positive for negative angles, where the
        // remainder would otherwise pass the test everywhere.
        if (std::fmod(a * r / 6.0 + 100, 1.0) < 0.12 && r > 24) c = c * 0.92;
        return grain(c, x, y, 19, 8);
    }
    case Forecourt: {
        Colour c = rgb(156, 148, 136);
        if (x % 6 == 0 || y % 6 == 0) c = c * 0.9;
        return grain(c, x, y, 20, 7);
    }
    case Yard: {
        Colour c = grain(rgb(124, 120, 112) * (0.94 + 0.1 * valueNoise(x, y, 9, 21)), x, y, 22, 12);
        if (d == RoadLine) c = mix(c, rgb(196, 196, 188), 0.7);
        return c;
    }
    case Alley:
        return grain(rgb(108, 104, 100), x, y, 23, 10);
    case Lawn:
        return grain(rgb(96, 128, 72) * (0.9 + 0.18 * valueNoise(x, y, 6, 24)), x, y, 25, 12);
    case ParkGrass: {
        Colour c = rgb(100, 136, 72) * (0.9 + 0.16 * valueNoise(x, y, 7, 26));
        // Mowing stripes along the diagonal, 6 pixels of x + y each: sums 0 to 5 are lighter, 6 to
        // 11 are not.
        if ((x + y) / 6 % 2 == 0) c = c * 1.03;
        return grain(c, x, y, 27, 12);
    }
    case ParkPath:
        return grain(rgb(176, 160, 128), x, y, 28, 14);
    case Water: {
        bool shore = touches([](int n) { return n != Water; });
        // Halving x and doubling y stretches the noise to four times as long across as down, which
        // reads as ripples.
        Colour c = rgb(64, 108, 132) * (0.92 + 0.14 * valueNoise(x * 0.5, y * 2.0, 3, 29));
        if (shore) c = rgb(136, 128, 112);
        return grain(c, x, y, 30, 6);
    }
    case Ballast: {
        Colour c = grain(rgb(112, 104, 96), x, y, 31, 26);
        if (d == Sleeper) c = grain(rgb(88, 72, 56), x, y, 32, 10);
        if (d == Rail) c = rgb(172, 172, 176);
        if (d == Kerb) c = rgb(92, 96, 92);
        return c;
    }
    case CompoundWall:
        return grain(rgb(192, 184, 168), x, y, 33, 6);
    case Fountain: {
        double r = std::hypot(x + 0.5 - PlazaX, y + 0.5 - PlazaY);
        // Stone forms the outer rim and an inner ring between 3.6 and 5.5 pixels from the centre;
        // the rest is water, with a bright ripple every 4 pixels.
        if (r > 17.5 || (r > 3.6 && r < 5.5)) return grain(rgb(184, 176, 164), x, y, 34, 6);
        Colour c = rgb(80, 136, 164) * (0.9 + 0.2 * valueNoise(x, y, 2, 35));
        if (std::fmod(r, 4.0) < 0.8) c = c * 1.12;
        return c;
    }
    default:
        return rgb(128, 128, 128);
    }
}

// Only for pixels with a building, since its number is used as an index. The style sets the
// material, then the edge line is added, and the light is multiplied in last so that it shades
// both.
Colour roofColour(const CityModel &m, int x, int y) {
    int i = cityIndex(x, y);
    const Building &b = m.buildings[m.building[i]];
    Colour base = fromRgb(b.colour);
    int id = m.building[i];
    auto same = [&](int nx, int ny) { return m.building[cityIndex(nx, ny)] == id; };
    double light = relief(m, x, y, 0.8, same);
    Colour c = base;
    switch (b.style) {
    case FlatGravel:
        // The building's number is part of the salt, so neighbouring roofs of one style do not
        // share the same blotches.
        c = grain(base * (0.95 + 0.08 * valueNoise(x, y, 5, 40 + id)), x, y, 41, 16);
        break;
    case FlatTar:
        c = grain(base * (0.93 + 0.12 * valueNoise(x, y, 8, 42 + id)), x, y, 43, 8);
        break;
    case GreenRoof:
        c = grain(base * (0.88 + 0.2 * valueNoise(x, y, 3, 44)), x, y, 45, 16);
        break;
    case Gable:
    case Hip:
    case Copper: {
        // Courses of tiles run along the slope's contour lines.
        float z = m.height[i];
        // Every 2 / 1.8, or about 1.1, units of height start a new dark course: z = 0 and z = 1.2
        // are dark, z = 0.5 is not.
        bool course = std::fmod(z * 1.8f + 100.0f, 2.0f) < 0.55f;
        c = base * (course ? 0.9 : 1.0);
        // Copper starts again from the base colour, dropping the tile courses in favour of streaky
        // noise.
        if (b.style == Copper) c = base * (0.92 + 0.14 * valueNoise(x * 2.0, y * 0.7, 4, 46));
        c = grain(c, x, y, 47, b.style == Copper ? 6 : 10);
        break;
    }
    case GlassVault: {
        int along = b.ridgeAlongX ? x : y;
        c = base * (0.92 + 0.1 * valueNoise(x, y, 12, 48));
        if (along % 8 == 0) c = rgb(96, 100, 108);
        if (b.ridgeAlongX ? (y - b.y0) % 6 == 0 : (x - b.x0) % 6 == 0) c = c * 0.9;
        break;
    }
    case Sawtooth: {
        // Each tooth is 10 pixels deep, counted from the building's own corner: phases 0 to 7 are
        // roof, 8 and 9 the blue-grey strip.
        int phase = b.ridgeAlongX ? (y - b.y0) % 10 : (x - b.x0) % 10;
        c = phase >= 8 ? rgb(88, 104, 120) : grain(base, x, y, 49, 8);
        break;
    }
    case Dome: {
        double a = std::atan2(y + 0.5 - b.cy, x + 0.5 - b.cx);
        c = base * (0.94 + 0.1 * valueNoise(x, y, 3, 50));
        if (std::fmod(a * 12 / DomeRibPi + 100, 2.0) < 0.35) c = c * 0.88;
        double r = std::hypot(x + 0.5 - b.cx, y + 0.5 - b.cy);
        if (r < 2.0) c = rgb(184, 168, 104);
        break;
    }
    }
    // Roof edges read as a lighter coping line.
    if (b.style != Dome && b.style != GlassVault) {
        bool edge = false;
        const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto &n : nb) {
            int nx = x + n[0], ny = y + n[1];
            // Another building and no building at all both count as an edge. The border of the map
            // does not, so a roof cut off by the picture gets no coping line there.
            if (nx >= 0 && ny >= 0 && nx < W && ny < H && m.building[cityIndex(nx, ny)] != id) edge = true;
        }
        if (edge) c = mix(c, rgb(176, 172, 164), 0.35);
    }
    return c * light;
}

// Paints what stands on the ground or roof. lit tells the caller whether a detail was painted;
// without one, the colour underneath comes back unchanged and must not be shaded a second time.
Colour detailColour(const CityModel &m, int x, int y, Colour under, bool &lit) {
    int i = cityIndex(x, y);
    lit = true;
    switch (m.detail[i]) {
    case RoofUnit: return grain(rgb(172, 172, 168), x, y, 60, 6);
    case Skylight: return rgb(112, 136, 152) * (0.9 + 0.2 * ((x + y) % 4 == 0));
    case SolarPanel: return (x % 3 == 0 || y % 4 == 0) ? rgb(120, 128, 140) : rgb(52, 68, 108);
    case WaterTank: return grain(rgb(140, 116, 92), x, y, 61, 10);
    case Pool: return rgb(72, 148, 172) * (0.92 + 0.16 * valueNoise(x, y, 3, 62));
    case PoolDeck: return grain(rgb(184, 164, 136), x, y, 63, 6);
    case Helipad: return rgb(84, 88, 92);
    case HelipadMark: return rgb(200, 188, 96);
    case Flagpole: return rgb(200, 200, 200);
    case Flag: return y == 200 ? rgb(200, 196, 188) : rgb(168, 48, 56);
    case Bench: return rgb(120, 92, 64);
    case Bollard: return rgb(72, 72, 76);
    case Planter: {
        // Of every five columns, 0 and 4 are the stone rim and 1 to 3 the plants.
        bool rim = std::abs(x % 5 - 2) == 2;
        return rim ? rgb(150, 144, 136) : grain(rgb(88, 124, 64), x, y, 64, 20);
    }
    case Canopy: return grain(rgb(104, 116, 124), x, y, 65, 6);
    case Awning: {
        // Stalls are 11 pixels wide from x = 8: 8 to 18 is red, 19 to 29 blue, and the four
        // colours then repeat. Odd columns are the pale stripes between.
        int stall = (x - 8) / 11;
        static const Colour stripes[] = {rgb(176, 64, 56), rgb(56, 104, 152), rgb(200, 160, 56), rgb(72, 128, 80)};
        return (x % 2 == 0) ? stripes[stall % 4] : rgb(196, 188, 172);
    }
    case Statue: return rgb(96, 124, 108);
    case TrainRoof: return grain((y % 9 == 0) ? rgb(120, 120, 124) : rgb(168, 64, 56), x, y, 66, 6);
    case TrainWindow: return rgb(56, 64, 80);
    default:
        lit = false;
        return under;
    }
}

// Needs a pixel that has a tree. The kind indexes the four leaf colours, so it must be 0 to 3, and
// the tree's number in the noise salt gives each crown its own mottling.
Colour treeColour(const CityModel &m, int x, int y) {
    int i = cityIndex(x, y);
    int t = m.tree[i];
    const Tree &tr = m.trees[t];
    static const Colour leaves[] = {rgb(80, 120, 56), rgb(60, 100, 52), rgb(52, 88, 60), rgb(184, 140, 152)};
    Colour c = leaves[tr.kind] * (0.85 + 0.3 * valueNoise(x * 1.0, y * 1.0, 1.6, 70 + t));
    auto same = [&](int nx, int ny) { return m.tree[cityIndex(nx, ny)] == t; };
    double light = relief(m, x, y, 1.2, same);
    return grain(c, x, y, 71, 10) * light;
}

Colour carColour(const CityModel &m, int x, int y) {
    int i = cityIndex(x, y);
    int k = m.car[i];
    const Car &car = m.cars[k];
    const CarSpot spot = carSpot(car, x, y);
    const float a = spot.a, b = spot.b, ha = spot.ha, hb = spot.hb;
    Colour body = fromRgb(car.colour);
    Colour c = body;
    if (car.bus) {
        if (std::fabs(b) < hb - 1.5f && static_cast<int>(a + ha) % 6 == 2) c = body * 1.15;
        if (std::fabs(b) >= hb - 0.8f) c = body * 0.85;
    } else {
        bool cabin = inCabin(spot);
        // Both glass bands lie inside the cabin. With ha = 8, cabin pixels with a above 0.6 or
        // below -2.3 are dark glass, and those between are slightly brightened bodywork.
        bool windscreen = cabin && a > ha * 0.35f - 2.2f;
        bool rear = cabin && a < -ha * 0.45f + 1.3f;
        if (windscreen || rear) c = rgb(48, 56, 68);
        else if (cabin) c = body * 1.08;
    }
    auto same = [&](int nx, int ny) { return m.car[cityIndex(nx, ny)] == k; };
    return c * relief(m, x, y, 0.8, same);
}

// Is the pixel in the shadow of something taller toward the light?
double shadowAt(const CityModel &m, int x, int y) {
    // Walks diagonally toward the light while a ray climbs 1.5 per step from this pixel's height.
    // Over flat ground, something 30 high shades the 19 pixels down the diagonal from it.
    float z = m.height[cityIndex(x, y)];
    const float rise = 1.5f;
    double best = 0;
    for (int j = 1; j <= 48; j++) {
        int qx = x - j, qy = y - j;
        if (qx < 0 || qy < 0) break;
        float above = m.height[cityIndex(qx, qy)] - (z + j * rise);
        // The strength grows with how far the obstacle tops the ray, which softens the shadow's
        // tip: 0.3 above gives 0.55, and 0.975 or more gives full shadow.
        if (above > 0) best = std::max(best, std::min(1.0, above / 1.5 + 0.35));
        if (best >= 1.0) break;
    }
    return best;
}

std::vector<Rgb> paintCity() {
    const CityModel &m = cityModel();
    std::vector<Rgb> out(W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int i = cityIndex(x, y);
            Colour c;
            // The topmost thing wins: a tree hides a car, and either hides the ground and its
            // details. Trees and cars bring their own relief shading.
            if (m.tree[i] >= 0) c = treeColour(m, x, y);
            else if (m.car[i] >= 0) c = carColour(m, x, y);
            else {
                c = m.building[i] >= 0 ? roofColour(m, x, y) : groundColour(m, x, y);
                bool lit;
                Colour d = detailColour(m, x, y, c, lit);
                // A detail on a roof has replaced the roof's shaded colour, so it needs relief of
                // its own. Details on the ground stay unshaded, like the ground itself.
                if (lit && m.building[i] >= 0 && m.ground[i] == Roof) {
                    int id = m.building[i];
                    auto same = [&](int nx, int ny) { return m.building[cityIndex(nx, ny)] == id; };
                    d = d * relief(m, x, y, 1.0, same);
                }
                c = d;
            }
            // Ambient occlusion at the foot of walls.
            float z = m.height[i];
            int higher = 0;
            for (int j = -2; j <= 2; j++)
                for (int k = -2; k <= 2; k++) {
                    int nx = x + k, ny = y + j;
                    if (nx >= 0 && ny >= 0 && nx < W && ny < H && m.height[cityIndex(nx, ny)] > z + 4) higher++;
                }
            // Each of the 25 pixels around that stands more than 4 higher takes off 1.8 percent,
            // up to 18 percent from ten such pixels on. Five of them leave 0.91.
            c = c * (1.0 - std::min(0.18, higher * 0.018));
            double s = shadowAt(m, x, y);
            // Shadow keeps more blue than red, as if lit by the sky alone. Strength s blends
            // toward it: at 0.55, red drops to about 0.8 of its value.
            if (s > 0) c = mix(c, Colour{c.r * 0.64, c.g * 0.67, c.b * 0.76}, s);
            out[i] = quantise(c, x, y);
        }
    return out;
}

} // namespace

// Painted on the first call and kept until the program ends, so later callers share the same
// picture and the reference stays valid.
const std::vector<Rgb> &cityPicture() {
    static const std::vector<Rgb> picture = paintCity();
    return picture;
}

bool writeCity(const std::string &dataDir) { return writeBmp24(dataDir + "/citee2.bmp", W, H, cityPicture()); }
