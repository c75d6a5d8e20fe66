// The SDL 1.2 layer's screen, fills, colour keys and blits on SDL2's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "renderer_choice.h"

// The layer's own SDL.h, not SDL2's: 1.2's names are its macros.
static_assert(SDL_FULLSCREEN == SDL12_FULLSCREEN && SDLK_UP == 273, "the layer's SDL.h is the one seen");

namespace {

// Headless on purpose: the dummy video driver, named here.
class Sdl12Video : public testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // 1.2's SDL_Quit, the layer's: its window, renderer and texture go with
    // it (SDL2 2.26 alone would leave the renderer behind).
    void TearDown() override { SDL_Quit(); }
};

// A plain RGB565 surface the size of the screen, as the game's own are.
SDL_Surface *screenSized() { return SDL_CreateRGBSurface(0, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0); }

Uint16 pixelAt(SDL_Surface *s, int x, int y) {
    return static_cast<const Uint16 *>(s->pixels)[y * (s->pitch / 2) + x];
}

TEST_F(Sdl12Video, SixteenBitModeGivesAnRgb565ScreenOfThatSize) {
    SDL_Surface *screen = SDL_SetVideoMode(320, 240, 16, 0);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    EXPECT_EQ(screen->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB565));
    char name[32];
    ASSERT_NE(SDL_VideoDriverName(name, sizeof name), nullptr);
    EXPECT_STREQ(name, "dummy");
    // A drawn screen reaches the window through the renderer without a fault.
    SDL_FillRect(screen, nullptr, 0xF800);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    SDL_FreeSurface(screen);
}

TEST_F(Sdl12Video, OtherDepthsAreRefused) {
    for (int bpp : {0, 8, 15, 24, 32}) {
        SDL_ClearError();
        EXPECT_EQ(SDL_SetVideoMode(320, 240, bpp, 0), nullptr) << bpp << " bits";
        EXPECT_STRNE(SDL_GetError(), "") << bpp << " bits";
    }
}

struct Clip {
    const char *name;
    SDL_Rect asked, written; // the layer's 16-bit rectangle: SDL_Rect is SDL12_Rect here
};
void PrintTo(const Clip &c, std::ostream *out) { *out << c.name; }

class Sdl12FillClip : public Sdl12Video, public testing::WithParamInterface<Clip> {};

// What Debian's SDL 1.2 writes back for each, on a 320x240 surface.
TEST_P(Sdl12FillClip, WritesTheClippedRectangleBackAs12Does) {
    const Clip &c = GetParam();
    SDL_Surface *surface = screenSized();
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0);
    SDL_Rect rect = c.asked;
    EXPECT_EQ(SDL_FillRect(surface, &rect, 0xFFFF), 0);
    EXPECT_EQ(rect.x, c.written.x);
    EXPECT_EQ(rect.y, c.written.y);
    EXPECT_EQ(rect.w, c.written.w);
    EXPECT_EQ(rect.h, c.written.h);
    // Exactly the written rectangle is filled, nothing outside it.
    int filled = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            if (pixelAt(surface, x, y) == 0xFFFF) filled++;
    EXPECT_EQ(filled, c.written.w * c.written.h);
    if (c.written.w > 0 && c.written.h > 0) {
        EXPECT_EQ(pixelAt(surface, c.written.x, c.written.y), 0xFFFF);
        EXPECT_EQ(pixelAt(surface, c.written.x + c.written.w - 1, c.written.y + c.written.h - 1), 0xFFFF);
    }
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, Sdl12FillClip,
    testing::Values(Clip{"inside", {10, 10, 20, 20}, {10, 10, 20, 20}},
                    Clip{"past_left", {-5, 10, 20, 20}, {0, 10, 15, 20}},
                    Clip{"past_bottom_right", {310, 230, 20, 20}, {310, 230, 10, 10}},
                    Clip{"over_everything", {-10, -10, 400, 300}, {0, 0, 320, 240}},
                    Clip{"wholly_right", {400, 10, 20, 20}, {400, 10, 0, 20}},
                    Clip{"wholly_left", {-50, 10, 20, 20}, {0, 10, 0, 20}},
                    Clip{"wholly_above", {10, -50, 20, 20}, {10, 0, 20, 0}},
                    Clip{"wholly_below_right", {400, 300, 20, 20}, {400, 300, 0, 0}},
                    Clip{"far_left_16_bit", {-32768, 5, 10, 10}, {0, 5, 0, 10}}),
    [](const testing::TestParamInfo<Clip> &info) { return std::string(info.param.name); });

// The game's sprites: a colour-keyed picture blitted at a point, clipped at
// the screen's edges, the key colour leaving the screen as it was.
TEST_F(Sdl12Video, ColourKeyedBlitKeepsTheKeyedPixelsAndWritesTheClipBack) {
    SDL_Surface *screen = screenSized();
    SDL_Surface *sprite = SDL_CreateRGBSurface(0, 4, 4, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_TRUE(screen && sprite);
    const Uint32 magenta = SDL_MapRGB(sprite->format, 255, 0, 255);
    const Uint32 green = SDL_MapRGB(sprite->format, 0, 255, 0);
    SDL_FillRect(sprite, nullptr, magenta);
    SDL_Rect middle = {1, 1, 2, 2};
    SDL_FillRect(sprite, &middle, green);
    ASSERT_EQ(SDL_SetColorKey(sprite, SDL_SRCCOLORKEY | SDL_RLEACCEL, magenta), 0);
    SDL_FillRect(screen, nullptr, 0x001F);

    SDL_Rect at = {100, 50, 0, 0};
    ASSERT_EQ(SDL_BlitSurface(sprite, nullptr, screen, &at), 0);
    EXPECT_EQ(at.w, 4);
    EXPECT_EQ(at.h, 4);
    EXPECT_EQ(pixelAt(screen, 100, 50), 0x001F);  // keyed: the screen shows through
    EXPECT_EQ(pixelAt(screen, 101, 51), green);   // the sprite's own colour
    EXPECT_EQ(pixelAt(screen, 103, 53), 0x001F);

    // Half off the top left corner: the visible part, written back.
    SDL_Rect corner = {-2, -2, 0, 0};
    ASSERT_EQ(SDL_BlitSurface(sprite, nullptr, screen, &corner), 0);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    EXPECT_EQ(corner.w, 2);
    EXPECT_EQ(corner.h, 2);
    EXPECT_EQ(pixelAt(screen, 0, 0), green);

    // A part of the source: one frame of a sheet.
    SDL_Rect frame = {1, 1, 2, 1};
    SDL_Rect to = {200, 200, 0, 0};
    ASSERT_EQ(SDL_BlitSurface(sprite, &frame, screen, &to), 0);
    EXPECT_EQ(to.w, 2);
    EXPECT_EQ(to.h, 1);
    EXPECT_EQ(pixelAt(screen, 200, 200), green);
    EXPECT_EQ(pixelAt(screen, 200, 201), 0x001F);

    // The key switched off: the key colour is drawn like any other.
    ASSERT_EQ(SDL_SetColorKey(sprite, 0, 0), 0);
    SDL_Rect plain = {10, 10, 0, 0};
    ASSERT_EQ(SDL_BlitSurface(sprite, nullptr, screen, &plain), 0);
    EXPECT_EQ(pixelAt(screen, 10, 10), magenta);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(screen);
}

// 1.2's palettes have no alpha: every colour the layer sets is opaque.
TEST_F(Sdl12Video, PaletteColoursAreSetOpaque) {
    SDL_Surface *picture = SDL_CreateRGBSurface(0, 2, 2, 8, 0, 0, 0, 0);
    ASSERT_NE(picture, nullptr);
    SDL_Color colours[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    EXPECT_EQ(SDL_SetColors(picture, colours, 3, 2), 1);
    const SDL_Color &got = picture->format->palette->colors[4];
    EXPECT_EQ(got.r, 40);
    EXPECT_EQ(got.a, SDL_ALPHA_OPAQUE);
    SDL_FreeSurface(picture);
}

// Vsync asked for through the variable sdl12-compat reads. Debian 12's SDL2
// (2.26) offers it on every renderer, the dummy window's software one too, so
// here the screen is made with it.
TEST_F(Sdl12Video, VsyncAskedForIsTakenWhereOffered) {
    setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", 1);
    SDL_Surface *screen = SDL_SetVideoMode(320, 240, 16, 0);
    unsetenv("SDL12COMPAT_SYNC_TO_VBLANK");
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    SDL_FreeSurface(screen);
}

// Where vsync cannot be had (a firmware's old software renderer), the same
// window gets a renderer without it, and one line says so. A maker that
// refuses vsync stands for that SDL2 and notes what it was last asked for.
Uint32 lastAsked = 0;
SDL_Renderer *SDLCALL noVsyncRenderer(SDL_Window *window, int index, Uint32 flags) {
    lastAsked = flags;
    if (flags & SDL_RENDERER_PRESENTVSYNC) {
        SDL_SetError("no vsync on this renderer");
        return nullptr;
    }
    return SDL_CreateRenderer(window, index, flags);
}

TEST_F(Sdl12Video, NoVsyncMeansARendererWithout) {
    SDL_Window *window = SDL_CreateWindow("test", 0, 0, 320, 240, 0);
    ASSERT_NE(window, nullptr);
    testing::internal::CaptureStderr();
    SDL_Renderer *renderer = rendererFor(window, true, noVsyncRenderer);
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(lastAsked, 0u); // made without vsync
    EXPECT_NE(said.find("no vsync here (no vsync on this renderer)"), std::string::npos) << said;
    SDL_DestroyRenderer(renderer);

    // Not asked for: asked without at once, no line.
    testing::internal::CaptureStderr();
    renderer = rendererFor(window, false, noVsyncRenderer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(renderer, nullptr);
    EXPECT_EQ(lastAsked, 0u);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

// A renderer that gives vsync keeps it: the first request is the one taken.
TEST_F(Sdl12Video, VsyncOfferedIsKept) {
    SDL_Window *window = SDL_CreateWindow("test", 0, 0, 320, 240, 0);
    ASSERT_NE(window, nullptr);
    testing::internal::CaptureStderr();
    SDL_Renderer *renderer = rendererFor(window, true, [](SDL_Window *w, int index, Uint32 flags) {
        lastAsked = flags;
        return SDL_CreateRenderer(w, index, flags);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(lastAsked, static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

} // namespace
