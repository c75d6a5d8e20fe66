// Boxes written straight into the screen: every pixel as SDL_FillRect's, at every edge and clip.
#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"
#include "view/screen_box.h"
#include "view_test_support.h"

namespace {

std::vector<Uint16> screenPixels() {
    std::vector<Uint16> out;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) out.push_back(screenPixel(x, y));
    return out;
}

// Each box as the drawing code hands it over, int fields that SDL's
// rectangle cuts to 16 bits: past each edge, wholly off, empty, negative
// sizes, positions that wrap, in each clip rectangle, and colours with bits
// above the 16 drawn.
TEST(ScreenBox, FillsWhatSdlFillRectFills) {
    resetGameState();
    openDummyScreen();
    struct Box {
        int x, y, w, h;
    } boxes[] = {
        {10, 20, 8, 8},       {-3, 50, 8, 8},      {316, 50, 8, 8},      {50, -5, 8, 8},        {50, 236, 8, 8},
        {-8, 50, 8, 8},       {320, 50, 8, 8},     {50, 240, 8, 8},      {0, 0, 320, 240},      {-100, -100, 1000, 1000},
        {0, 120, 320, 1},     {160, 0, 1, 240},    {5, 5, 0, 9},         {5, 5, 9, 0},          {5, 5, -1, 3},
        {5, 5, 3, -2},        {65541, 7, 4, 4},    {40000, 7, 4, 4},     {-40000, 7, 70000, 4}, {32767, 7, 65535, 4},
        {-32768, -32768, 65535, 65535},            {7, 9, 65536 + 5, 3}, {300, 200, 100000, 100000},
    };
    const SDL_Rect clips[] = {{0, 0, 320, 240}, {33, 22, 9, 3}, {0, 0, 0, 0}, {310, 230, 10, 10}, {100, 0, 1, 240}};
    const Uint32 colours[] = {0x0000F81Fu, 0xFFFFu, 0x12345678u, 0x00010000u};
    for (const SDL_Rect &clip : clips) {
        for (const Box &b : boxes) {
            for (const Uint32 colour : colours) {
                SCOPED_TRACE(testing::Message() << "box " << b.x << "," << b.y << " " << b.w << "x" << b.h
                                                << " in clip " << clip.x << "," << clip.y << " " << clip.w << "x"
                                                << clip.h << ", colour " << colour);
                SDL_Rect c = clip;
                SDL_SetClipRect(game.screen, &c);
                fillScreen(0x0841);
                SDL_Rect rect;
                rect.x = static_cast<Sint16>(b.x);
                rect.y = static_cast<Sint16>(b.y);
                rect.w = static_cast<Uint16>(b.w);
                rect.h = static_cast<Uint16>(b.h);
                SDL_FillRect(game.screen, &rect, colour);
                const std::vector<Uint16> expected = screenPixels();
                fillScreen(0x0841);
                fillScreenBox(b.x, b.y, b.w, b.h, colour);
                SDL_SetClipRect(game.screen, nullptr);
                ASSERT_EQ(screenPixels(), expected);
            }
        }
    }
}

} // namespace
