// watchpost-contactsheet DATA_DIR OUT.bmp: one picture of the game's look for
// the documentation: the 34 sprite frames enlarged and blended the way the
// game blends them, the city at zoom 1, the title screen, and the AI map with
// its points enlarged. Turn it into the committed PNG with
//   convert OUT.bmp docs/contact-sheet.png
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/output_paths.h"
#include "desktop/quit_signals.h"
#include "desktop/program_options.h"
#include "loading/asset_decode.h"
#include "loading/data_file.h"
#include "record/checked_output.h"
#include "floor/game_state.h"
#include "sim/nav_graph.h"

namespace {

constexpr int SheetWidth = 800;
constexpr int FrameScale = 3;
// Each frame is 32 * 3 = 96 pixels wide plus a gap of 4, so a box is 100 and eight of them fill
// the 800-pixel sheet. The rows start at x = 4, which puts the last frame of a row at 704 to 799.
constexpr int FrameBox = 32 * FrameScale + 4;
constexpr int FramesPerRow = 8;

// A decoded picture with its rows top-down and no padding: pixel (x, y) sits at y * w + x in both
// vectors. An empty index means the source was not 8-bit; label and the AI map loops read index,
// so their pictures must be.
struct Picture {
    int w = 0, h = 0;
    std::vector<Uint32> rgb; // 0xRRGGBB
    std::vector<Uint8> index; // 8-bit pictures only
};

// Reads a data file as the game reads it for `role` (loading's own checks,
// so the sheet trusts what the game trusts: the sprite sheet's 34 frames, the
// font's 91 cells, the AI map's 800x600 indices) and copies its colours out.
// A file the game refuses is refused with the game's line.
bool load(const std::string &path, PictureRole role, Picture &out) {
    LoadProblem problem;
    FileBytes file;
    SDL_Surface *s = nullptr;
    if (readDataFile(path.c_str(), &file, &problem) == 0) {
        s = decodePicture(role, file.bytes, file.size, &problem);
        freeFileBytes(&file);
    }
    if (s == nullptr) {
        fprintf(stderr, "watchpost-contactsheet: Unable to load %s: %s\n", path.c_str(), problem.text);
        return false;
    }
    out.w = s->w;
    out.h = s->h;
    out.rgb.resize(static_cast<size_t>(s->w) * s->h);
    if (s->format->BitsPerPixel == 8) out.index.resize(out.rgb.size());
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            Uint32 value = 0;
            for (int b = 0; b < s->format->BytesPerPixel; b++) value |= static_cast<Uint32>(p[b]) << (8 * b);
            Uint8 r, g, bl;
            SDL_GetRGB(value, s->format, &r, &g, &bl);
            out.rgb[static_cast<size_t>(y) * s->w + x] = static_cast<Uint32>(r) << 16 | g << 8 | bl;
            if (!out.index.empty()) out.index[static_cast<size_t>(y) * s->w + x] = p[0];
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

// The canvas that everything is drawn on before it becomes an SDL surface. put drops pixels
// outside the sheet, so pasted pictures and dots may overhang its edges; get has no such check and
// needs coordinates inside.
struct Sheet {
    int h;
    std::vector<Uint32> px;
    explicit Sheet(int height) : h(height), px(static_cast<size_t>(SheetWidth) * height, 0x202428) {}
    void put(int x, int y, Uint32 c) {
        if (x >= 0 && y >= 0 && x < SheetWidth && y < h) px[static_cast<size_t>(y) * SheetWidth + x] = c;
    }
    Uint32 get(int x, int y) const { return px[static_cast<size_t>(y) * SheetWidth + x]; }
    void paste(const Picture &p, int ox, int oy) {
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) put(ox + x, oy + y, p.rgb[static_cast<size_t>(y) * p.w + x]);
    }
};

// A sprite pixel over a screen pixel, in RGB565 terms, as the game draws it.
Uint32 blend(Uint32 sprite, Uint32 under, bool hitMarker) {
    // The sprite's green channel is not a colour but its opacity a, from 0 to 63; only red and
    // blue carry the picture. Each channel is first cut to its RGB565 width.
    int sr = (sprite >> 16 & 0xFF) >> 3, a = (sprite >> 8 & 0xFF) >> 2, sb = (sprite & 0xFF) >> 3;
    int dr = (under >> 16 & 0xFF) >> 3, dg = (under >> 8 & 0xFF) >> 2, db = (under & 0xFF) >> 3;
    // The weights are a and 64 - a, so even at a = 63 one 64th of the background remains. Sprite
    // red 31 at a = 32 over background red 17 gives (992 + 544) >> 6 = 24.
    int r = (sr * a + dr * (64 - a)) >> 6;
    int b = (sb * a + db * (64 - a)) >> 6;
    // Green has to be rebuilt from red plus blue, whose sum of at most 62 fits the 6-bit green
    // range. The hit marker adds none: with red 31, blue 0, a = 32 and background green 32, an
    // ordinary sprite gets 31 and the marker 16.
    int g = hitMarker ? (dg * (64 - a)) >> 6 : ((sr + sb) * a + dg * (64 - a)) >> 6;
    return static_cast<Uint32>(r << 3) << 16 | static_cast<Uint32>(g << 2) << 8 | static_cast<Uint32>(b << 3);
}

// Draws text in one line without wrapping, 4 pixels per character. The font is a single column of
// 4x6 glyphs starting at the space, with index 0 as ink: 'A' is code 65, so its glyph starts at
// row 33 * 6 = 198. Characters outside the font leave their cell blank.
void label(Sheet &sheet, const Picture &font, int x, int y, const std::string &text) {
    for (size_t n = 0; n < text.size(); n++) {
        int code = static_cast<unsigned char>(text[n]);
        for (int row = 0; row < 6; row++)
            for (int col = 0; col < 4; col++) {
                int fy = (code - 32) * 6 + row;
                if (fy < 0 || fy >= font.h || font.index[static_cast<size_t>(fy) * font.w + col] != 0) continue;
                sheet.put(x + static_cast<int>(n) * 4 + col, y + row, 0xE0E0E0);
            }
    }
}

} // namespace

int main(int argc, char **argv) {
    const ProgramUsage usage = {"watchpost-contactsheet", "usage: watchpost-contactsheet DATA_DIR OUT.bmp\n"
                                "Draws every sprite frame, the city, the title and the AI map of DATA_DIR onto one sheet.\n"};
    const char *paths[2] = {nullptr, nullptr};
    if (readOperands(usage, argc, argv, paths, 2, "too many arguments") < 2) refuseCommandLine(usage, "a data folder and a picture to write are both needed");
    const char *outPath = paths[1];
    std::string dir = paths[0];
    // The sheet may be none of the pictures it is drawn from.
    const std::string inputs[] = {dir + "/charseq.bmp", dir + "/citee2.bmp", dir + "/logoscreen.bmp", dir + "/aimap.bmp",
                                  dir + "/font4x6.bmp"};
    ProgramFile files[] = {{outPath, true},           {inputs[0].c_str(), false}, {inputs[1].c_str(), false},
                           {inputs[2].c_str(), false}, {inputs[3].c_str(), false}, {inputs[4].c_str(), false}};
    refuseClashingOutputs(usage.program, files, static_cast<int>(sizeof files / sizeof files[0]), nullptr);
    catchQuitSignals();
    // Loading converts the city and the sprites to the screen's format. The
    // sheet wants their colours as the files hold them, so its "screen" is
    // 32-bit: nothing is lost on the way, and nothing is shown.
    game.screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (game.screen == nullptr) {
        fprintf(stderr, "watchpost-contactsheet: cannot make a surface: %s\n", SDL_GetError());
        return 1;
    }
    Picture sprites, city, logo, aimap, font;
    if (!load(dir + "/charseq.bmp", SpritePicture, sprites) || !load(dir + "/citee2.bmp", CityPicture, city) ||
        !load(dir + "/logoscreen.bmp", LogoPicture, logo) || !load(dir + "/aimap.bmp", AiMapPicture, aimap) ||
        !load(dir + "/font4x6.bmp", FontPicture, font))
        return 1;

    const int frameRows = (34 + FramesPerRow - 1) / FramesPerRow;
    const int spritesTop = 14, cityTop = spritesTop + frameRows * (FrameBox + 8) + 14;
    const int bottomTop = cityTop + 600 + 14;
    Sheet sheet(bottomTop + 240 + 4);

    label(sheet, font, 4, 4, "charseq.bmp: frames 0-31 walking (0 down, 8 left, 16 up, 24 right), 32 miss, 33 hit");
    // Each frame over the city's plain sidewalk colour.
    for (int f = 0; f < 34; f++) {
        int ox = 4 + (f % FramesPerRow) * (FrameBox + 0), oy = spritesTop + (f / FramesPerRow) * (FrameBox + 8);
        for (int y = 0; y < 32 * FrameScale; y++)
            for (int x = 0; x < 32 * FrameScale; x++) {
                const Uint32 under = 0x888078;
                // The sheet may be wider than one frame (the game takes any
                // width of 32 or more); its frames are the first column.
                Uint32 s = sprites.rgb[static_cast<size_t>(f * 32 + y / FrameScale) * sprites.w + x / FrameScale];
                sheet.put(ox + x, oy + y, blend(s, under, f == 33));
            }
        label(sheet, font, ox, oy + 32 * FrameScale + 1, std::to_string(f));
    }
    label(sheet, font, 4, cityTop - 8, "citee2.bmp at zoom 1");
    sheet.paste(city, 0, cityTop);
    label(sheet, font, 4, bottomTop - 8, "logoscreen.bmp");
    sheet.paste(logo, 0, bottomTop);
    // The AI map at 2:5, walls dark; every point drawn as a 3x3 dot.
    label(sheet, font, 340, bottomTop - 8, "aimap.bmp: waypoints orange, VIP blue, threat red, pedestrian green");
    const int ax = 340;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            Uint8 v = aimap.index[static_cast<size_t>(y * 5 / 2) * aimap.w + x * 5 / 2];
            sheet.put(ax + x, bottomTop + y, v == MapWall ? 0x404450 : 0xD8D4C8);
        }
    for (int y = 0; y < aimap.h; y++)
        for (int x = 0; x < aimap.w; x++) {
            Uint8 v = aimap.index[static_cast<size_t>(y) * aimap.w + x];
            if (v < MapThreatSpawn || v > MapPedestrianSpawn) continue;
            Uint32 c = v == MapThreatSpawn ? 0xE00000 : v == MapVipPoint ? 0x0040FF : v == MapWaypoint ? 0xFFA000 : 0x00A000;
            for (int j = -1; j <= 1; j++)
                for (int i = -1; i <= 1; i++) sheet.put(ax + x * 2 / 5 + i, bottomTop + y * 2 / 5 + j, c);
        }

    SDL_Surface *out = SDL_CreateRGBSurface(SDL_SWSURFACE, SheetWidth, sheet.h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (out == nullptr) {
        fprintf(stderr, "watchpost-contactsheet: cannot make the sheet: %s\n", SDL_GetError());
        return 1;
    }
    for (int y = 0; y < sheet.h; y++)
        for (int x = 0; x < SheetWidth; x++) static_cast<Uint32 *>(out->pixels)[y * (out->pitch / 4) + x] = sheet.get(x, y);
    // SDL encodes into memory; the file gets it through the checked writer,
    // so a failed write names the file and its reason.
    checkedOutputProgram = "watchpost-contactsheet";
    std::vector<Uint8> encoded(static_cast<size_t>(SheetWidth) * static_cast<size_t>(sheet.h) * 4 + 4096);
    SDL_RWops *memory = SDL_RWFromMem(encoded.data(), static_cast<int>(encoded.size()));
    int saved = memory != nullptr ? SDL_SaveBMP_RW(out, memory, 0) : -1;
    long size = memory != nullptr ? SDL_RWtell(memory) : 0;
    if (memory != nullptr) SDL_RWclose(memory);
    SDL_FreeSurface(out);
    if (saved != 0 || size <= 0) {
        fprintf(stderr, "watchpost-contactsheet: cannot encode the sheet: %s\n", SDL_GetError());
        return 1;
    }
    // A quit signal before the sheet is written leaves no part of one.
    if (quitSignalTaken() != 0) {
        fprintf(stderr, "watchpost-contactsheet: stopped by signal %d: %s not written\n", quitSignalTaken(), outPath);
        return 128 + quitSignalTaken();
    }
    CheckedOutput sheetFile;
    if (!openChecked(&sheetFile, outPath, "wb")) return 1;
    writeChecked(&sheetFile, encoded.data(), static_cast<size_t>(size));
    if (!closeChecked(&sheetFile)) {
        fprintf(stderr, "watchpost-contactsheet: %s is incomplete\n", outPath);
        return 1;
    }
    return 0;
}
