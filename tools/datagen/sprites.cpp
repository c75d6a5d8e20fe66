// The sprite sheet, data/charseq.bmp: 34 cells of 32x32 in one column.
// Cells 0-31 show a walker seen from above, one per direction; cell 32 is the
// puff of dust a missed shot raises, cell 33 the splat a hit leaves.
//
// The game reads a pixel's green as its opacity (0-63) and its red and blue
// (0-31) as its colour, and paints green as red + blue itself, except in
// cell 33, which paints no green. So every colour here is chosen as a red and
// a blue; what shows is (8r, 4(r+b), 8b).
#include <algorithm>
#include <cmath>

#include "datagen.h"
#include "rng.h"

namespace {

constexpr int Cell = 32;
constexpr int Frames = 34;

// A colour as the game will show it: red and blue in 5 bits.
struct Ink {
    double r5, b5;
};

struct Sample {
    bool hit = false;
    Ink ink{0, 0};
    double light = 1;
};

// Light from the upper left and above, fixed on the screen like the city's.
const double LightX = -0.55, LightY = -0.55, LightZ = 0.63;

double lambert(double nx, double ny, double nz) {
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    double l = (nx * LightX + ny * LightY + nz * LightZ) / len;
    return 0.55 + 0.75 * std::max(0.0, l);
}

// The walker in its own frame: `a` forward, `b` to its right; (fx, fy) is the
// screen direction of forward, (rx, ry) of right.
struct Walker {
    double fx, fy, rx, ry;

    // A screen normal from a normal given in the walker's frame.
    double light(double na, double nb, double nz) const {
        return lambert(na * fx + nb * rx, na * fy + nb * ry, nz);
    }
    // Inside the ellipse centred (ca, cb) with radii (ra, rb)? Sets a dome normal.
    bool ellipse(double a, double b, double ca, double cb, double ra, double rb, double &light) const {
        double u = (a - ca) / ra, v = (b - cb) / rb;
        double d = u * u + v * v;
        if (d >= 1) return false;
        light = this->light(u / ra, v / rb, std::sqrt(1 - d) / std::max(ra, rb) * 1.3);
        return true;
    }
    // Inside the capsule from (a1, b1) to (a2, b2) of radius r? Sets a tube normal.
    bool capsule(double a, double b, double a1, double b1, double a2, double b2, double r, double &light) const {
        double ea = a2 - a1, eb = b2 - b1;
        double t = std::clamp(((a - a1) * ea + (b - b1) * eb) / (ea * ea + eb * eb), 0.0, 1.0);
        double da = a - (a1 + ea * t), db = b - (b1 + eb * t);
        double d2 = da * da + db * db;
        if (d2 >= r * r) return false;
        light = this->light(da / r, db / r, std::sqrt(r * r - d2) / r);
        return true;
    }

    Sample at(double a, double b) const {
        const double k = 1.25; // the figure's scale in cell pixels
        a /= k;
        b /= k;
        const Ink skin{26, 17}, hair{8, 3}, coat{10, 18}, sleeve{9, 16}, trousers{5, 8}, shoes{3, 3};
        Sample s;
        double l;
        auto put = [&](Ink ink, double light) {
            s.hit = true;
            s.ink = ink;
            s.light = light;
            return s;
        };
        // Mid-stride: the left foot forward, the right arm forward.
        const double front = 6.4, back = -5.6;
        // Head: hair behind and on top, the face in front, the nose.
        if (ellipse(a, b, 0.6, 0, 3.3, 3.1, l)) return put(a > 2.5 ? skin : hair, l);
        if (ellipse(a, b, 3.9, 0, 0.9, 0.75, l)) return put(skin, l * 0.9);
        // Hands at the ends of the swinging arms.
        if (ellipse(a, b, 4.0, 5.7, 1.1, 1.1, l) || ellipse(a, b, -3.8, -5.7, 1.1, 1.1, l)) return put(skin, l);
        // Shoulders and back.
        if (ellipse(a, b, -0.4, 0, 2.9, 5.6, l)) return put(coat, l);
        if (capsule(a, b, -0.3, 5.0, 3.0, 5.8, 1.45, l) || capsule(a, b, -0.3, -5.0, -2.9, -5.8, 1.45, l))
            return put(sleeve, l);
        // Shoes, then the legs reaching for them.
        if (ellipse(a, b, front, -1.9, 1.9, 1.25, l) || ellipse(a, b, back, 1.9, 1.9, 1.25, l)) return put(shoes, l);
        if (capsule(a, b, 0, -1.9, front - 0.9, -1.9, 1.55, l) || capsule(a, b, 0, 1.9, back + 0.9, 1.9, 1.55, l))
            return put(trousers, l);
        return s;
    }
};

struct Pixel {
    double r5 = 0, b5 = 0, alpha = 0;
};

// Four by four samples per pixel, centred on the cell's middle at (16, 16).
template <class Shape> void renderCell(std::vector<Pixel> &cell, Shape shape) {
    cell.assign(Cell * Cell, Pixel{});
    for (int y = 0; y < Cell; y++)
        for (int x = 0; x < Cell; x++) {
            double r = 0, b = 0, cover = 0;
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++) {
                    double sx = x + (i + 0.5) / 4 - 16, sy = y + (j + 0.5) / 4 - 16;
                    double weight;
                    Ink ink;
                    if (!shape(sx, sy, ink, weight)) continue;
                    r += ink.r5 * weight;
                    b += ink.b5 * weight;
                    cover += weight;
                }
            Pixel &p = cell[y * Cell + x];
            p.alpha = cover / 16;
            if (cover > 0) {
                p.r5 = r / cover;
                p.b5 = b / cover;
            }
        }
}

void walkerCell(int frame, std::vector<Pixel> &cell) {
    double fx, fy;
    frameDirection(frame, fx, fy);
    // To the walker's right: forward turned a quarter clockwise on the screen.
    Walker w{fx, fy, -fy, fx};
    std::vector<Pixel> figure, shadow;
    renderCell(figure, [&](double sx, double sy, Ink &ink, double &weight) {
        double a = sx * w.fx + sy * w.fy, b = sx * w.rx + sy * w.ry;
        Sample s = w.at(a, b);
        if (!s.hit) return false;
        ink = {std::min(31.0, s.ink.r5 * s.light), std::min(31.0, s.ink.b5 * s.light)};
        weight = 1;
        return true;
    });
    // A soft shadow toward the lower right, where the city's shadows fall.
    renderCell(shadow, [&](double sx, double sy, Ink &ink, double &weight) {
        double ox = sx - 2.2, oy = sy - 2.2;
        double a = ox * w.fx + oy * w.fy, b = ox * w.rx + oy * w.ry;
        double u = a / 8.5, v = b / 8.0;
        if (u * u + v * v >= 1) return false;
        ink = {0, 0};
        weight = 1;
        return true;
    });
    cell.assign(Cell * Cell, Pixel{});
    for (int i = 0; i < Cell * Cell; i++) {
        double af = figure[i].alpha, as = shadow[i].alpha * 0.38;
        double a = af + as * (1 - af);
        Pixel &p = cell[i];
        p.alpha = a;
        if (a > 0) {
            p.r5 = figure[i].r5 * af / a;
            p.b5 = figure[i].b5 * af / a;
        }
    }
}

// The miss marker: a low cloud of dust with grit thrown out of it.
void dustCell(std::vector<Pixel> &cell) {
    const double puffs[][3] = {{0, 0, 6.5}, {-4.5, -2, 4.5}, {4, -3, 4.8}, {3, 4, 4.2}, {-3.5, 4, 4},
                               {-7, 2, 3}, {7.5, 1, 3}, {0, -7, 3.2}, {1, 7.5, 2.8}};
    cell.assign(Cell * Cell, Pixel{});
    for (int y = 0; y < Cell; y++)
        for (int x = 0; x < Cell; x++) {
            double sx = x + 0.5 - 16, sy = y + 0.5 - 16;
            double density = 0, light = 0;
            for (const auto &p : puffs) {
                double d = std::hypot(sx - p[0], sy - p[1]) / p[2];
                if (d < 1) {
                    double w = 1 - d * d;
                    density += w;
                    // Lit on the upper left of each puff.
                    light += w * (1 + 0.35 * (-(sx - p[0]) - (sy - p[1])) / p[2]);
                }
            }
            Pixel &px = cell[y * Cell + x];
            if (density > 0) {
                double shade = light / density;
                double grain = hashUnit(x, y, 90) * 0.25;
                px.alpha = std::min(0.75, density * 0.45 + grain * 0.3);
                px.r5 = std::clamp(21 * shade + grain * 4, 0.0, 31.0);
                px.b5 = std::clamp(14 * shade + grain * 3, 0.0, 31.0);
            }
            // Grit: a few dark specks around the cloud.
            double r = std::hypot(sx, sy);
            if (r > 8 && r < 13 && hashUnit(x, y, 91) < 0.07) {
                px.alpha = 0.8;
                px.r5 = 10;
                px.b5 = 7;
            }
        }
}

// The hit marker: a splat with droplets flung outward. Drawn with no green.
void splatCell(std::vector<Pixel> &cell) {
    cell.assign(Cell * Cell, Pixel{});
    Rng rng(0x5B1A7);
    struct Drop {
        double x, y, r;
    };
    std::vector<Drop> drops = {{0, 0, 5.2}, {1.5, -1, 4.2}, {-1.5, 1.5, 4}};
    for (int k = 0; k < 9; k++) {
        double a = k * 2 * Pi / 9 + rng.unit() * 0.5;
        double dist = 5 + rng.unit() * 4;
        drops.push_back({std::cos(a) * dist, std::sin(a) * dist, 1.6 + rng.unit() * 1.4});
        double far = dist + 3 + rng.unit() * 4;
        drops.push_back({std::cos(a) * far, std::sin(a) * far, 0.7 + rng.unit() * 0.8});
    }
    renderCell(cell, [&](double sx, double sy, Ink &ink, double &weight) {
        double depth = 0;
        for (const Drop &d : drops) {
            double q = std::hypot(sx - d.x, sy - d.y) / d.r;
            if (q < 1) depth = std::max(depth, 1 - q);
        }
        if (depth <= 0) return false;
        // Darker where the splat is thick, a glint on the upper left.
        ink = {std::clamp(23 - depth * 9 + (sx + sy < -3 && depth > 0.5 ? 3 : 0), 0.0, 31.0), 1};
        weight = 1;
        return true;
    });
    for (Pixel &p : cell) p.alpha = std::min(1.0, p.alpha * 1.0);
}

std::vector<Rgb> paintSheet() {
    std::vector<Rgb> sheet(static_cast<size_t>(Cell) * Cell * Frames);
    std::vector<Pixel> cell;
    for (int f = 0; f < Frames; f++) {
        if (f < 32) walkerCell(f, cell);
        else if (f == 32) dustCell(cell);
        else splatCell(cell);
        for (int y = 0; y < Cell; y++)
            for (int x = 0; x < Cell; x++) {
                const Pixel &p = cell[y * Cell + x];
                int alpha = static_cast<int>(std::lround(p.alpha * 63));
                Rgb out{0, 0, 0};
                // Column 0 of a cell never shows on screen; keep it empty.
                if (alpha > 0 && x > 0) {
                    int r5 = static_cast<int>(std::lround(std::clamp(p.r5, 0.0, 31.0)));
                    int b5 = static_cast<int>(std::lround(std::clamp(p.b5, 0.0, 31.0)));
                    out = {static_cast<uint8_t>(r5 * 8), static_cast<uint8_t>(alpha * 4), static_cast<uint8_t>(b5 * 8)};
                }
                sheet[static_cast<size_t>(f * Cell + y) * Cell + x] = out;
            }
    }
    return sheet;
}

} // namespace

// Frame f covers the directions the game maps to it: atan2(vx, vy) between
// -f and -(f + 1) times 11.25 degrees. Each frame is drawn facing the middle
// of its range, so no direction is drawn more than 5.6 degrees off.
void frameDirection(int frame, double &x, double &y) {
    double theta = -(frame + 0.5) * Pi / 16;
    x = std::sin(theta);
    y = std::cos(theta);
}

const std::vector<Rgb> &spriteSheet() {
    static const std::vector<Rgb> sheet = paintSheet();
    return sheet;
}

bool writeSprites(const std::string &dataDir) { return writeBmp24(dataDir + "/charseq.bmp", Cell, Cell * Frames, spriteSheet()); }
