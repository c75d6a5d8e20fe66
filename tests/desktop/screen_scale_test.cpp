// The picture's place in a window or a full screen, and its scaling: whole factors, centred, every pixel sharp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/screen_scale.h"

namespace {

struct Place {
    const char *name;
    int width, height;        // the window's or the desktop's
    PicturePlace expected;    // the 320x240 picture's place in it
};
void PrintTo(const Place &p, std::ostream *out) { *out << p.name; }

class PlacePicture : public testing::TestWithParam<Place> {};

TEST_P(PlacePicture, IsTheLargestSharpPictureCentred) {
    const Place &p = GetParam();
    PicturePlace got = placePicture(p.width, p.height, 320, 240);
    EXPECT_EQ(got.factor, p.expected.factor);
    EXPECT_EQ(got.x, p.expected.x);
    EXPECT_EQ(got.y, p.expected.y);
    EXPECT_EQ(got.w, p.expected.w);
    EXPECT_EQ(got.h, p.expected.h);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlacePicture,
    testing::Values(Place{"full_hd", 1920, 1080, {4, 320, 60, 1280, 960}},
                    Place{"laptop_1366x768", 1366, 768, {3, 203, 24, 960, 720}},
                    Place{"vga_640x480", 640, 480, {2, 0, 0, 640, 480}},
                    Place{"the_screen_itself", 320, 240, {1, 0, 0, 320, 240}},
                    Place{"one_short_of_twice", 639, 479, {1, 159, 119, 320, 240}},
                    Place{"ultrawide_3440x1440", 3440, 1440, {6, 760, 0, 1920, 1440}},
                    Place{"upright_phone_1080x1920", 1080, 1920, {3, 60, 600, 960, 720}},
                    Place{"4k", 3840, 2160, {9, 480, 0, 2880, 2160}},
                    // Smaller than the screen: the largest picture of its shape, shrunk.
                    Place{"narrower", 200, 240, {0, 0, 45, 200, 150}},
                    Place{"lower", 320, 120, {0, 80, 0, 160, 120}},
                    Place{"both_smaller", 160, 100, {0, 13, 0, 133, 100}},
                    Place{"one_pixel", 1, 1, {0, 0, 0, 1, 1}},
                    Place{"empty", 0, 0, {0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<Place> &info) { return std::string(info.param.name); });

// A 320x240 picture whose every pixel differs from its neighbours.
std::vector<unsigned short> patterned() {
    std::vector<unsigned short> picture(320 * 240);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) picture[y * 320 + x] = static_cast<unsigned short>((x * 7 + y * 331) | 1);
    return picture;
}

struct Window {
    int width, height;
    std::vector<unsigned short> pixels;
    unsigned short at(int x, int y) const { return pixels[y * width + x]; }
};
Window blackWindow(int width, int height) { return Window{width, height, std::vector<unsigned short>(width * height, 0)}; }

// Every game pixel is a k x k block of its own colour at its place, and
// nothing around the picture is touched.
void expectBlocks(const Window &window, const PicturePlace &place, const std::vector<unsigned short> &picture) {
    const int k = place.factor;
    int wrong = 0;
    for (int y = 0; y < window.height; y++)
        for (int x = 0; x < window.width; x++) {
            bool inside = x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
            unsigned short want = inside ? picture[((y - place.y) / k) * 320 + (x - place.x) / k] : 0;
            if (window.at(x, y) != want && wrong++ < 5) ADD_FAILURE() << "window pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ScalePicture, EveryGamePixelBecomesABlockOfOneColourCentredOnBlack) {
    const std::vector<unsigned short> picture = patterned();
    for (int size : {0, 1}) {
        const int width = size == 0 ? 1366 : 1920, height = size == 0 ? 768 : 1080;
        Window window = blackWindow(width, height);
        PicturePlace place = placePicture(width, height, 320, 240);
        WindowArea area =
            scalePicture(picture.data(), 320 * 2, 320, 240, 0, 0, 320, 240, place, window.pixels.data(), width * 2);
        EXPECT_EQ(area.x, place.x);
        EXPECT_EQ(area.y, place.y);
        EXPECT_EQ(area.w, place.w);
        EXPECT_EQ(area.h, place.h);
        expectBlocks(window, place, picture);
    }
}

// The loading bar shows one small area: only its blocks are written, and
// the area handed to SDL is theirs.
TEST(ScalePicture, APartialShowWritesItsBlocksAlone) {
    const std::vector<unsigned short> picture = patterned();
    Window window = blackWindow(1366, 768);
    PicturePlace place = placePicture(1366, 768, 320, 240);
    WindowArea area =
        scalePicture(picture.data(), 320 * 2, 320, 240, 0, 20, 90, 10, place, window.pixels.data(), 1366 * 2);
    EXPECT_EQ(area.x, 203);
    EXPECT_EQ(area.y, 24 + 60);
    EXPECT_EQ(area.w, 270);
    EXPECT_EQ(area.h, 30);
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1366; x++) {
            bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            unsigned short want = inside ? picture[((y - 24) / 3) * 320 + (x - 203) / 3] : 0;
            ASSERT_EQ(window.at(x, y), want) << x << "," << y;
        }
    // An area past the picture's edge is clipped to it.
    area = scalePicture(picture.data(), 320 * 2, 320, 240, 300, 230, 50, 50, place, window.pixels.data(), 1366 * 2);
    EXPECT_EQ(area.w, 20 * 3);
    EXPECT_EQ(area.h, 10 * 3);
}

// Narrower than the screen: the whole picture, shrunk by nearest neighbour
// (every window pixel one of the game's, never a blend), inside its place.
TEST(ScalePicture, AWindowSmallerThanTheScreenShowsTheWholePictureShrunk) {
    const std::vector<unsigned short> picture = patterned();
    Window window = blackWindow(200, 240);
    PicturePlace place = placePicture(200, 240, 320, 240);
    WindowArea area = scalePicture(picture.data(), 320 * 2, 320, 240, 0, 20, 90, 10, place, window.pixels.data(), 200 * 2);
    EXPECT_EQ(area.w, place.w);
    EXPECT_EQ(area.h, place.h);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 200; x++) {
            bool inside = y >= place.y && y < place.y + place.h;
            unsigned short want = inside ? picture[((y - place.y) * 240 / place.h) * 320 + x * 320 / place.w] : 0;
            ASSERT_EQ(window.at(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(window.at(0, place.y), picture[0]);
    EXPECT_EQ(window.at(199, place.y + place.h - 1), picture[238 * 320 + 318]);
}

} // namespace
