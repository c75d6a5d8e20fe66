// Where the SDL 1.2 layer puts the 320x240 screen on a full screen (src/compat/sdl12/screen_fit.h).
#include <gtest/gtest.h>

#include "compat/sdl12/screen_fit.h"

namespace {

struct Display {
    const char *name;
    int width, height;
    ScreenArea expected;
};
void PrintTo(const Display &display, std::ostream *out) { *out << display.name; }

class ScreenFitTest : public testing::TestWithParam<Display> {};

TEST_P(ScreenFitTest, LargestWholeFactorCentred) {
    const Display &d = GetParam();
    ScreenArea got = screenFit(d.width, d.height, 320, 240);
    EXPECT_EQ(got.x, d.expected.x);
    EXPECT_EQ(got.y, d.expected.y);
    EXPECT_EQ(got.w, d.expected.w);
    EXPECT_EQ(got.h, d.expected.h);
}

// The handhelds' screens, a desktop's, one a pixel short of 2x, and one
// smaller than the game (its middle, at 1).
INSTANTIATE_TEST_SUITE_P(Displays, ScreenFitTest,
                         testing::Values(Display{"vga_640x480", 640, 480, {0, 0, 640, 480}},
                                         Display{"wide_854x480", 854, 480, {107, 0, 640, 480}},
                                         Display{"square_720x720", 720, 720, {40, 120, 640, 480}},
                                         Display{"hd_1280x720", 1280, 720, {160, 0, 960, 720}},
                                         Display{"small_480x320", 480, 320, {80, 40, 320, 240}},
                                         Display{"full_hd_1920x1080", 1920, 1080, {320, 60, 1280, 960}},
                                         Display{"short_639x480", 639, 480, {159, 120, 320, 240}},
                                         Display{"tiny_240x160", 240, 160, {-40, -40, 320, 240}}),
                         [](const testing::TestParamInfo<Display> &info) { return std::string(info.param.name); });

} // namespace
