// Drawing costs: the city view beside SDL's own scaled blit, and a whole drawn frame of 768 pedestrians.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "floor/game_state.h"
#include "floor/saturate.h"
#include "play/camera.h"
#include "view/agent_draw.h"
#include "view/city_view.h"
#include "view/hud.h"
#include "view/text.h"

namespace {

SDL_Surface *city = nullptr;
Agent agentTable[1024];

SDL_Surface *screenFormatSurface(int w, int h) {
    const SDL_PixelFormat *f = game.screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, f->Rmask, f->Gmask, f->Bmask, 0);
}

Uint16 &pixelAt(SDL_Surface *s, int x, int y) { return static_cast<Uint16 *>(s->pixels)[y * (s->pitch / 2) + x]; }

// A 4x6 font of 96 cells with some ink in every glyph, in the five colours.
void makeFonts() {
    const SDL_Color inks[5] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 255, 0, 0}, {255, 255, 0, 0}, {255, 0, 0, 0}};
    for (int i = 0; i < 5; i++) {
        SDL_Surface *font = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 96 * 6, 8, 0, 0, 0, 0);
        SDL_Color palette[2] = {inks[i], {1, 2, 3, 0}};
        SDL_SetColors(font, palette, 0, 2);
        for (int y = 0; y < font->h; y++)
            for (int x = 0; x < 4; x++)
                static_cast<Uint8 *>(font->pixels)[y * font->pitch + x] = ((x * 7 + y * 3) % 5 == 0) ? 0 : 1;
        SDL_SetColorKey(font, SDL_SRCCOLORKEY, 1);
        learnFontGlyphs(font); // as loading the font set does
        game.fonts[i] = font;
    }
}

void setUp() {
    if (city != nullptr) return;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    game.screen = SDL_SetVideoMode(320, 240, 16, 0);

    city = screenFormatSurface(800, 600);
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) pixelAt(city, x, y) = static_cast<Uint16>((x * 37) ^ (y * 101) ^ ((x / 32 + y / 32) << 11));
    game.cityMap = city;

    // Sprites: an opaque-ish disc in every cell, transparent corners.
    SDL_Surface *sheet = screenFormatSurface(32, 34 * 32);
    for (int y = 0; y < sheet->h; y++) {
        for (int x = 0; x < 32; x++) {
            int dx = x - 16, dy = y % 32 - 16;
            int a = dx * dx + dy * dy < 196 ? 40 + (x + y) % 24 : 0;
            pixelAt(sheet, x, y) = static_cast<Uint16>(((y / 32) % 32) << 11 | a << 5 | (x % 32));
        }
    }
    game.spriteSheet = sheet;
    makeFonts();

    game.agents = agentTable;
    game.agentCapacity = 1024;
    srand(7);
    for (int i = 0; i < 1024; i++) {
        Agent &a = agentTable[i];
        a = Agent{};
        a.kind = i < 768 ? Pedestrian : Free;
        a.x = static_cast<float>(rand() % 8000) / 10.0f;
        a.y = static_cast<float>(rand() % 6000) / 10.0f;
        a.vx = static_cast<float>(rand() % 200 - 100) / 100.0f;
        a.vy = static_cast<float>(rand() % 200 - 100) / 100.0f;
        a.target = -1;
    }
}

// The camera over the city centre, swaying, at the given zoom.
void aimCamera(float zoom) {
    game.zoom = zoom;
    game.targetZoom = zoom;
    game.cameraX = 240.0f;
    game.cameraY = 180.0f;
    game.swayClock = 12345;
    updateCameraView();
}

float viewLeft() { return game.swayX + (game.viewOffsetX + game.cameraX); }
float viewTop() { return game.swayY + (game.viewOffsetY + game.cameraY); }

const float zooms[] = {1.75f, 1.0f, 0.25f, 0.05f};

void BM_RenderCityView(benchmark::State &state) {
    setUp();
    aimCamera(zooms[state.range(0)]);
    for (auto _ : state) {
        renderCityView(city, viewLeft(), viewTop(), game.zoom);
        benchmark::ClobberMemory();
    }
    state.SetLabel("zoom " + std::to_string(game.zoom).substr(0, 4));
}

// SDL's nearest-pixel stretch of the same city area onto the whole screen.
void BM_SoftStretch(benchmark::State &state) {
    setUp();
    aimCamera(zooms[state.range(0)]);
    SDL_Rect from;
    from.x = static_cast<Sint16>(truncSat(viewLeft()));
    from.y = static_cast<Sint16>(truncSat(viewTop()));
    from.w = static_cast<Uint16>(truncSat(320.0f * game.zoom));
    from.h = static_cast<Uint16>(truncSat(240.0f * game.zoom));
    for (auto _ : state) {
        SDL_Rect src = from;
        SDL_Rect dst = {0, 0, 320, 240};
        benchmark::DoNotOptimize(SDL_SoftStretch(city, &src, game.screen, &dst));
        benchmark::ClobberMemory();
    }
    state.SetLabel("zoom " + std::to_string(game.zoom).substr(0, 4));
}

// The floor of any full-screen picture: a plain copy of 320x240 pixels of the
// city, row by row, into the screen (what the memory can do, no scaling).
void BM_PlainCopy(benchmark::State &state) {
    setUp();
    const Uint16 *from = static_cast<const Uint16 *>(city->pixels) + 180 * (city->pitch / 2) + 240;
    for (auto _ : state) {
        Uint16 *to = static_cast<Uint16 *>(game.screen->pixels);
        for (int y = 0; y < 240; y++) memcpy(to + y * (game.screen->pitch / 2), from + y * (city->pitch / 2), 320 * sizeof(Uint16));
        benchmark::ClobberMemory();
    }
}

// Everything a frame draws: view, every slot, HUD (no simulation, no present).
void BM_DrawnFrame768Pedestrians(benchmark::State &state) {
    setUp();
    const float frameZooms[] = {1.0f, 0.5f, 0.25f, 0.05f};
    aimCamera(frameZooms[state.range(0)]);
    int profiled = 0;
    for (auto _ : state) {
        game.profiledAgent = nullptr;
        game.frameCount++;
        updateCameraView();
        renderCityView(city, viewLeft(), viewTop(), game.zoom);
        // As the frame driver draws the slots.
        const SlotView &view = slotView();
        for (int i = 0; i < game.agentCapacity; i++) drawAgentInView(view, &game.agents[i]);
        drawHud();
        profiled += game.profiledAgent != nullptr;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(profiled);
    state.SetLabel("zoom " + std::to_string(game.zoom).substr(0, 4));
}

// The parts of a drawn frame on their own, at the frame's four zooms: the
// sway's sines, the pass over every slot, and that pass with the HUD after
// it (the HUD shows a profile when a slot is under the crosshair).
void BM_FramePart(benchmark::State &state) {
    setUp();
    const float frameZooms[] = {1.0f, 0.5f, 0.25f, 0.05f};
    aimCamera(frameZooms[state.range(1)]);
    const char *names[] = {"camera sway", "every slot", "every slot and the HUD"};
    for (auto _ : state) {
        game.profiledAgent = nullptr;
        if (state.range(0) == 0) updateCameraView();
        if (state.range(0) >= 1) {
            const SlotView &view = slotView();
            for (int i = 0; i < game.agentCapacity; i++) drawAgentInView(view, &game.agents[i]);
        }
        if (state.range(0) == 2) drawHud();
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(names[state.range(0)]) + ", zoom " + std::to_string(game.zoom).substr(0, 4));
}

} // namespace

BENCHMARK(BM_RenderCityView)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftStretch)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePart)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrame768Pedestrians)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
