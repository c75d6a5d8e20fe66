// The desktop icon: a 16x16 piece of the city seen through the scope, its crosshair on a threat.
//
// Drawn once at 16x16 from the city picture itself, then enlarged by whole
// factors (32, 48, 64, 128, 256) so every size keeps the game's crisp pixels.
// icon.bmp (32x32) is the window's icon; icon-N.png are for desktop menus.
#include <string>
#include <vector>

#include "datagen.h"

namespace {

constexpr int Size = 16;

// The part of the city under the scope: the plaza, 96 city pixels square.
constexpr int AreaLeft = 352;
constexpr int AreaTop = 252;
constexpr int AreaSize = 96;

std::vector<Rgb> drawIcon() {
    const std::vector<Rgb> &city = cityPicture();
    std::vector<Rgb> icon(Size * Size);
    const int box = AreaSize / Size;
    for (int y = 0; y < Size; y++) {
        for (int x = 0; x < Size; x++) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < box; dy++) {
                for (int dx = 0; dx < box; dx++) {
                    const Rgb &c = city[static_cast<size_t>((AreaTop + y * box + dy) * 800 + AreaLeft + x * box + dx)];
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            // Darkened a little, as the scope's glass does, so the marks stand out.
            const int n = box * box;
            icon[static_cast<size_t>(y * Size + x)] = {static_cast<uint8_t>(r / n * 3 / 4), static_cast<uint8_t>(g / n * 3 / 4),
                                                       static_cast<uint8_t>(b / n * 3 / 4)};
        }
    }
    auto put = [&](int x, int y, Rgb c) { icon[static_cast<size_t>(y * Size + x)] = c; };
    // The scope's black ring cuts the corners.
    const Rgb black = {0, 0, 0};
    for (int y = 0; y < Size; y++) {
        for (int x = 0; x < Size; x++) {
            int cx = 2 * x - (Size - 1);
            int cy = 2 * y - (Size - 1);
            if (cx * cx + cy * cy > (Size + 1) * (Size + 1)) put(x, y, black);
        }
    }
    // The crosshair in the HUD's own yellow, a gap where the threat stands.
    const Rgb crosshair = {255, 224, 0};
    for (int i = 2; i < Size - 2; i++) {
        if (i < 6 || i > 9) {
            put(i, 7, crosshair);
            put(7, i, crosshair);
        }
    }
    // The threat in red under the crosshair, a VIP in blue walking away.
    const Rgb threat = {248, 0, 0};
    const Rgb vip = {0, 96, 248};
    put(7, 6, threat);
    put(6, 7, threat);
    put(7, 7, threat);
    put(8, 7, threat);
    put(7, 8, threat);
    put(11, 3, vip);
    put(12, 3, vip);
    put(11, 4, vip);
    put(12, 4, vip);
    return icon;
}

std::vector<Rgb> enlarge(const std::vector<Rgb> &icon, int factor) {
    const int size = Size * factor;
    std::vector<Rgb> out(static_cast<size_t>(size * size));
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) out[static_cast<size_t>(y * size + x)] = icon[static_cast<size_t>((y / factor) * Size + x / factor)];
    return out;
}

} // namespace

bool writeIcons(const std::string &dataDir) {
    const std::vector<Rgb> icon = drawIcon();
    if (!writeBmp24(dataDir + "/icon.bmp", 32, 32, enlarge(icon, 2))) return false;
    for (int factor : {1, 2, 3, 4, 8, 16}) {
        const int size = Size * factor;
        if (!writePngRgb(dataDir + "/icon-" + std::to_string(size) + ".png", size, size, enlarge(icon, factor))) return false;
    }
    return true;
}
