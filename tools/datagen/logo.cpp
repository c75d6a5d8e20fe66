// The title screen, data/logoscreen.bmp, 320x240: the city at dusk seen
// through a rifle scope, the game's name above it. The top strip stays a
// plain middle grey so the "Loading.." bar and the start prompt (white on a
// black shadow) read well over it.
#include <algorithm>
#include <cmath>

#include "city_model.h"
#include "colour.h"
#include "datagen.h"

namespace {

// Composes the title picture in layers on one canvas of floating-point colours and turns it into
// 8-bit pixels only at the end, so the blends and gradients are rounded once. The scope scene is
// painted first, then the title, the caption and last the top band; later layers cover earlier
// ones, so the order matters. City pixels, walker sprites and the caption's small font come from
// the generator's other parts, while the large title letters are spelled out here.
constexpr int W = 320;
constexpr int H = 240;
constexpr int BandHeight = 12;

// Linear blend: t = 0 gives a and t = 1 gives b. t is not clamped, so callers keep it between 0
// and 1.
Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The title's own letters, 5x7.
const char *titleGlyph(char c, int row) {
    static const char *const w[7] = {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"};
    static const char *const a[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const char *const t[7] = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
    static const char *const c_[7] = {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."};
    static const char *const h[7] = {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const char *const p[7] = {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
    static const char *const o[7] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const char *const s[7] = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
    switch (c) {
    case 'W': return w[row];
    case 'A': return a[row];
    case 'T': return t[row];
    case 'C': return c_[row];
    case 'H': return h[row];
    case 'P': return p[row];
    case 'O': return o[row];
    // S doubles as the default, so a character without a case here is drawn as an S; a new title
    // needs its letters added first.
    default: return s[row];
    }
}

struct Canvas {
    std::vector<Colour> px = std::vector<Colour>(W * H, Colour{0, 0, 0});
    // Unchecked: x and y must lie on the canvas.
    Colour &at(int x, int y) { return px[y * W + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    // Pixels off the canvas are dropped, so shapes may overhang its edges. An a of 1 replaces the
    // old colour.
    void blend(int x, int y, Colour c, double a) {
        if (inside(x, y)) at(x, y) = mix(at(x, y), c, a);
    }
};

Colour cityAt(int x, int y) {
    const std::vector<Rgb> &city = cityPicture();
    // Coordinates outside the city repeat its border pixels instead of reading past the picture.
    x = std::clamp(x, 0, CityWidth - 1);
    y = std::clamp(y, 0, CityHeight - 1);
    Rgb c = city[cityIndex(x, y)];
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// A walker sprite blended the way the game blends it, at any size.
void drawSprite(Canvas &canvas, int frame, int cx, int cy, int size) {
    const std::vector<Rgb> &sheet = spriteSheet();
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            int sx = std::min(31, i * 32 / size), sy = std::min(31, j * 32 / size);
            // Frames are stacked down a sheet 32 pixels wide, so frame 5 starts at row 160.
            Rgb s = sheet[static_cast<size_t>(frame * 32 + sy) * 32 + sx];
            // Green holds the opacity, not a colour: 252 gives 63/64, so even the densest pixel
            // lets a trace of the background through.
            double a = (s.g / 4) / 64.0;
            if (a <= 0) continue;
            double r5 = s.r / 8, b5 = s.b / 8;
            // Green is rebuilt as the mean of red and blue: r5 = 31 with b5 = 0 gives 248, 124, 0,
            // and equal red and blue give a grey.
            canvas.blend(cx - size / 2 + i, cy - size / 2 + j, Colour{r5 * 8, (r5 + b5) * 4, b5 * 8}, a);
        }
}

void brackets(Canvas &canvas, int cx, int cy, int half, Colour c) {
    // With half = 20 the frame spans 41 pixels, both ends included, and each arm is 11 long, which
    // leaves a gap of 19 in the middle of each side.
    int left = cx - half, top = cy - half, side = 2 * half, arm = half / 2 + 1;
    for (int k = 0; k < arm; k++)
        for (int t = 0; t < 2; t++) {
            canvas.blend(left + k, top + t, c, 1);
            canvas.blend(left + t, top + k, c, 1);
            canvas.blend(left + side - k, top + t, c, 1);
            canvas.blend(left + side - t, top + k, c, 1);
            canvas.blend(left + k, top + side - t, c, 1);
            canvas.blend(left + t, top + side - k, c, 1);
            canvas.blend(left + side - k, top + side - t, c, 1);
            canvas.blend(left + side - t, top + side - k, c, 1);
        }
}

void paintScope(Canvas &canvas) {
    // The centre is a corner shared by four pixels, as pixel centres sit at +0.5. Mirrored marks
    // therefore use + k on one side and - k - 1 on the other: k = 6 gives columns 166 and 153,
    // both 6.5 from the centre.
    const double cx = 160, cy = 146, r = 68;
    // Outside the scope: the city at dusk, dimmed and cooled.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            Colour c = cityAt(232 + x, 176 + y);
            double grey = (c.r + c.g + c.b) / 3;
            // The grey share outweighs the pixel's own colour and leans to blue: a grey of 100
            // becomes 38, 44, 56.
            canvas.at(x, y) = {grey * 0.30 + c.r * 0.08, grey * 0.36 + c.g * 0.08, grey * 0.46 + c.b * 0.1};
        }
    // Inside: the plaza close up, sharp and by day.
    const double zoom = 0.5, ox = 440, oy = 318;
    // Half a city pixel per screen pixel doubles the scale, so the lens shows a circle of 34 city
    // pixels' radius around (ox, oy). It reads the city afresh, not the dimmed canvas.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= r) continue;
            Colour c = cityAt(static_cast<int>(std::floor(ox + (x + 0.5 - cx) * zoom)),
                              static_cast<int>(std::floor(oy + (y + 0.5 - cy) * zoom)));
            // A little vignette toward the rim of the lens.
            double v = 1 - 0.35 * std::pow(d / r, 4);
            // v is about 0.98 halfway out and 0.65 at the rim, so the darkening gathers near the
            // edge.
            canvas.at(x, y) = {c.r * v, c.g * v, c.b * v};
        }
    // Three people in view: a VIP with its escort's blue brackets, a
    // pedestrian, and the threat under the crosshair.
    drawSprite(canvas, 24, 120, 108, 20);
    brackets(canvas, 120, 108, 20, {0, 0, 160});
    drawSprite(canvas, 5, 200, 188, 20);
    drawSprite(canvas, 27, static_cast<int>(cx), static_cast<int>(cy), 20);
    brackets(canvas, static_cast<int>(cx), static_cast<int>(cy), 20, {248, 0, 0});
    // The reticle: thin posts with a gap in the middle, and mil dots.
    for (int k = 6; k < r; k++) {
        // Inside 30 pixels the posts are one pixel wide and slightly translucent; beyond that they
        // are three wide and solid.
        double a = k < 30 ? 0.85 : 1.0;
        int w = k < 30 ? 0 : 1;
        for (int t = -w; t <= w; t++) {
            canvas.blend(static_cast<int>(cx) + k, static_cast<int>(cy) + t, {8, 8, 8}, a);
            canvas.blend(static_cast<int>(cx) - k - 1, static_cast<int>(cy) + t, {8, 8, 8}, a);
            canvas.blend(static_cast<int>(cx) + t, static_cast<int>(cy) + k, {8, 8, 8}, a);
            canvas.blend(static_cast<int>(cx) + t, static_cast<int>(cy) - k - 1, {8, 8, 8}, a);
        }
        // Gives marks at 8, 16 and 24 on each arm, three pixels across the post.
        if (k % 8 == 0 && k < 30)
            for (int t = -1; t <= 1; t++) {
                canvas.blend(static_cast<int>(cx) + k, static_cast<int>(cy) + t, {8, 8, 8}, 1);
                canvas.blend(static_cast<int>(cx) - k - 1, static_cast<int>(cy) + t, {8, 8, 8}, 1);
                canvas.blend(static_cast<int>(cx) + t, static_cast<int>(cy) + k, {8, 8, 8}, 1);
                canvas.blend(static_cast<int>(cx) + t, static_cast<int>(cy) - k - 1, {8, 8, 8}, 1);
            }
    }
    // These four pixels surround the centre evenly.
    canvas.blend(static_cast<int>(cx), static_cast<int>(cy), {248, 32, 16}, 1);
    canvas.blend(static_cast<int>(cx) - 1, static_cast<int>(cy), {248, 32, 16}, 1);
    canvas.blend(static_cast<int>(cx), static_cast<int>(cy) - 1, {248, 32, 16}, 1);
    canvas.blend(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, {248, 32, 16}, 1);
    // The tube: a dark ring, lit on its upper left.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d = std::hypot(dx, dy);
            if (d < r - 0.5 || d > r + 7) continue;
            // Fades the ring over one pixel at both edges: d = 68 gives 0.5.
            double edge = std::min(1.0, std::min(d - (r - 0.5), r + 7 - d));
            // Cosine of the angle to the upper left: 1 there, -1 at the lower right. d cannot be
            // zero here, since the lens interior was skipped above.
            double lit = (-dx - dy) / (d * 1.414);
            Colour c = {40 + 36 * lit, 42 + 36 * lit, 48 + 36 * lit};
            canvas.blend(x, y, c, std::clamp(edge, 0.0, 1.0));
        }
}

void paintTitle(Canvas &canvas) {
    const char *name = "WATCHPOST";
    const int scale = 5, advance = 30, x0 = 28, y0 = 18;
    // The mask is written without a bounds check, so the name must fit: nine letters cover columns
    // 28 to 292 and rows 18 to 52. The passes below read the letter shapes from it, not from the
    // canvas.
    std::vector<uint8_t> mask(W * H, 0);
    for (int n = 0; name[n]; n++)
        for (int row = 0; row < 7; row++)
            for (int col = 0; col < 5; col++)
                if (titleGlyph(name[n], row)[col] == '#')
                    for (int j = 0; j < scale; j++)
                        for (int i = 0; i < scale; i++) mask[(y0 + row * scale + j) * W + x0 + n * advance + col * scale + i] = 1;
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && mask[y * W + x]; };
    // Drop shadow, then a dark outline, then the bevelled letters.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (on(x - 3, y - 3) && !on(x, y)) canvas.blend(x, y, {0, 0, 0}, 0.65);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (on(x, y)) continue;
            bool near = false;
            // Checking diagonal neighbours too closes the outline at the corners.
            for (int j = -1; j <= 1; j++)
                for (int i = -1; i <= 1; i++) near = near || on(x + i, y + j);
            if (near) canvas.blend(x, y, {24, 16, 8}, 1);
        }
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (!on(x, y)) continue;
            double t = (y - y0) / (7.0 * scale);
            Colour c = mix({248, 208, 104}, {208, 120, 40}, t);
            // The light edge is tested first, so a pixel on both a light and a dark edge comes out
            // light.
            if (!on(x - 1, y) || !on(x, y - 1)) c = mix(c, {255, 244, 200}, 0.7);
            else if (!on(x + 1, y) || !on(x, y + 1)) c = mix(c, {120, 60, 16}, 0.6);
            canvas.at(x, y) = c;
        }
}

void paintText(Canvas &canvas, const char *text, int x0, int y0, int scale, Colour ink) {
    for (int n = 0; text[n]; n++)
        for (int row = 0; row < 6; row++)
            for (int col = 0; col < 3; col++)
                if (glyphInk(static_cast<unsigned char>(text[n]), col, row))
                    for (int j = 0; j < scale; j++)
                        for (int i = 0; i < scale; i++) {
                            int x = x0 + (n * 4 + col) * scale + i, y = y0 + row * scale + j;
                            canvas.blend(x + 1, y + 1, {0, 0, 0}, 1);
                        }
    // The ink follows in a second pass, on top of all the shadows.
    for (int n = 0; text[n]; n++)
        for (int row = 0; row < 6; row++)
            for (int col = 0; col < 3; col++)
                if (glyphInk(static_cast<unsigned char>(text[n]), col, row))
                    for (int j = 0; j < scale; j++)
                        for (int i = 0; i < scale; i++) canvas.blend(x0 + (n * 4 + col) * scale + i, y0 + row * scale + j, ink, 1);
}

} // namespace

bool writeLogo(const std::string &dataDir) {
    Canvas canvas;
    paintScope(canvas);
    paintTitle(canvas);
    paintText(canvas, "VIP PROTECTION BUREAU", 76, 222, 2, {200, 204, 212});
    // The plain band at the top for the loading bar and the prompt.
    for (int y = 0; y < BandHeight; y++)
        for (int x = 0; x < W; x++) canvas.at(x, y) = y == BandHeight - 1 ? Colour{56, 60, 72} : Colour{112, 120, 136};
    std::vector<Rgb> out(W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            out[y * W + x] = y < BandHeight ? quantise(canvas.at(x, y), 0, 0) : quantise(canvas.at(x, y), x, y);
    return writeBmp24(dataDir + "/logoscreen.bmp", W, H, out);
}
