// The city view: edges, dither, grid backdrop, checked against a pixel-by-pixel rendering of the rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "floor/saturate.h"
#include "test_support.h"
#include "view/city_view.h"
#include "view_test_support.h"

namespace {

const Uint16 fill = 0x01E0;
const Uint16 grid = 0x0300;
const Uint16 sentinel = 0xABCD;
const float zoomLevels[] = {0.05f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f};

// City pixel (x, y) holds x in its low 10 bits and y mod 64 above them.
Uint16 cityValue(int x, int y) { return static_cast<Uint16>(((y & 63) << 10) | x); }
int cityColumn(Uint16 value) { return value & 1023; }
int cityRowMod64(Uint16 value) { return value >> 10; }

// Every pixel worked out on its own, straight from the rule: the row split
// with its divisions on every row, the dither pair by screen parity, the
// backdrop from the undithered positions.
std::vector<Uint16> referenceView(SDL_Surface *source, float left, float top, float step) {
    std::vector<Uint16> out(320 * 240);
    const Uint16 *pixels = static_cast<const Uint16 *>(source->pixels);
    const int rowLength = source->pitch / 2;
    int32_t rowWidth = truncSat(step * 1310720.0f);
    int32_t f = truncSat(step * 4096.0f);
    int32_t e = truncSat(top * 4096.0f);
    int32_t g0 = truncSat(left * 4096.0f);
    for (int i = 0; i < 240; i++) {
        bool picture[320] = {};
        if (!(e < 4096 || e > 2449408)) {
            if (g0 < 4096) {
                int jL = 1 - g0 / f;
                if (jL < 0) jL = 0;
                if (jL > 320) jL = 320;
                for (int c = jL; c < 320; c++) picture[c] = true;
            } else if (rowWidth + g0 <= 3276800) {
                for (int c = 0; c < 320; c++) picture[c] = true;
            } else {
                int q = (rowWidth + g0 - 3276800) / f;
                for (int c = 0; c <= 317 - q; c++) picture[c] = true;
            }
        }
        int32_t g = g0;
        for (int c = 0; c < 320; c++) {
            if (picture[c]) {
                int k = (i % 2) + 2 * (c % 2);
                int row = (e + game.ditherOffsets[2 * k]) >> 12;
                int column = (g + game.ditherOffsets[2 * k + 1]) >> 12;
                if (row < 1 || row > 598 || column < 0 || column > 800) {
                    ADD_FAILURE() << "sampled outside the picture rows at " << row << "," << column;
                    return out;
                }
                out[i * 320 + c] = pixels[row * rowLength + column];
            } else {
                out[i * 320 + c] = (((g >> 12) & 31) == 0 || ((e >> 12) & 31) == 0) ? grid : fill;
            }
            g += f;
        }
        e += f;
    }
    return out;
}

class CityViewTest : public testing::Test {
protected:
    SDL_Surface *city = nullptr;
    SDL_Surface *paddedCity = nullptr;
    std::vector<Uint16> paddedPixels;
    std::vector<Uint16> guarded; // the screen with two guard rows and 16 guard columns around it
    SDL_Surface *guardedScreen = nullptr;
    static const int guardedRowLength = 352;

    void SetUp() override {
        resetGameState();
        openDummyScreen();
        city = makeScreenFormatSurface(800, 600);
        ASSERT_NE(city, nullptr);
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++) surfacePixel(city, x, y) = cityValue(x, y);
        // The same picture with rows longer than 800 pixels.
        const int paddedRowLength = 832;
        paddedPixels.assign(static_cast<size_t>(paddedRowLength) * 600, sentinel);
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++) paddedPixels[static_cast<size_t>(y) * paddedRowLength + x] = cityValue(x, y);
        const SDL_PixelFormat *fmt = game.screen->format;
        paddedCity = SDL_CreateRGBSurfaceFrom(paddedPixels.data(), 800, 600, 16, paddedRowLength * 2, fmt->Rmask,
                                              fmt->Gmask, fmt->Bmask, 0);
        guarded.assign(static_cast<size_t>(guardedRowLength) * 244, sentinel);
        guardedScreen = SDL_CreateRGBSurfaceFrom(guarded.data() + 2 * guardedRowLength + 16, 320, 240, 16,
                                                 guardedRowLength * 2, fmt->Rmask, fmt->Gmask, fmt->Bmask, 0);
    }
    void TearDown() override {
        SDL_FreeSurface(city);
        SDL_FreeSurface(paddedCity);
        SDL_FreeSurface(guardedScreen);
    }

    // Renders onto the guarded screen and returns its 320x240 pixels; fails
    // if anything around the screen was written.
    std::vector<Uint16> renderGuarded(SDL_Surface *source, float left, float top, float step) {
        std::fill(guarded.begin(), guarded.end(), sentinel);
        SDL_Surface *realScreen = game.screen;
        game.screen = guardedScreen;
        renderCityView(source, left, top, step);
        game.screen = realScreen;
        std::vector<Uint16> out(320 * 240);
        for (int y = 0; y < 244; y++) {
            for (int x = 0; x < guardedRowLength; x++) {
                Uint16 v = guarded[static_cast<size_t>(y) * guardedRowLength + x];
                bool inside = y >= 2 && y < 242 && x >= 16 && x < 336;
                if (inside) {
                    out[(y - 2) * 320 + (x - 16)] = v;
                } else if (v != sentinel) {
                    ADD_FAILURE() << "written outside the screen at " << x - 16 << "," << y - 2;
                    return out;
                }
            }
        }
        return out;
    }

    void expectMatchesReference(SDL_Surface *source, float left, float top, float step) {
        std::vector<Uint16> expected = referenceView(source, left, top, step);
        std::vector<Uint16> actual = renderGuarded(source, left, top, step);
        for (int i = 0; i < 320 * 240; i++) {
            ASSERT_EQ(actual[i], expected[i]) << "left " << left << " top " << top << " step " << step
                                              << " at column " << i % 320 << " row " << i / 320;
        }
    }

    void render(float left, float top, float step) { renderCityView(city, left, top, step); }
};

TEST_F(CityViewTest, MatchesThePixelRuleAtEveryZoomAndPosition) {
    const float lefts[] = {-700.0f, -160.3f, -1.0f, -0.00024f, 0.0f, 0.25f, 0.9999f, 1.0f, 123.456f,
                           600.5f, 783.96f, 799.75f, 1000.0f};
    const float tops[] = {-500.0f, -2.6f, 0.0f, 0.8f, 231.7f, 478.3f, 598.0f};
    for (float step : zoomLevels)
        for (float left : lefts)
            for (float top : tops) expectMatchesReference(city, left, top, step);
}

TEST_F(CityViewTest, MatchesThePixelRuleAtRandomCameraPositions) {
    srand(20240611);
    for (int n = 0; n < 150; n++) {
        float step = zoomLevels[rand() % 8];
        float left = static_cast<float>(rand() % 2000000) / 1000.0f - 500.0f;
        float top = static_cast<float>(rand() % 1600000) / 1000.0f - 400.0f;
        // Positions the camera really gives: pan, offset and sway summed in float.
        expectMatchesReference(n % 3 == 0 ? paddedCity : city, left, top, step);
    }
}

TEST_F(CityViewTest, WholeStepAtTheOriginShowsThePictureOneToOne) {
    render(0.0f, 0.0f, 1.0f);
    for (int x = 0; x < 320; x++) ASSERT_EQ(screenPixel(x, 0), grid) << x; // position 0 is a grid line
    for (int y = 1; y < 240; y++) {
        ASSERT_EQ(screenPixel(0, y), grid) << y;
        for (int x = 1; x < 320; x++) ASSERT_EQ(screenPixel(x, y), cityValue(x, y)) << x << "," << y;
    }
}

TEST_F(CityViewTest, DitherPairsFollowScreenParity) {
    render(600.5f, 100.0f, 1.0f);
    const int evenRow[] = {600, 602, 602, 604};
    const int oddRow[] = {601, 601, 603, 603};
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 4; x++) {
            EXPECT_EQ(cityColumn(screenPixel(x, y)), y % 2 == 0 ? evenRow[x] : oddRow[x]) << x << "," << y;
        }
    }
    // Rows: even rows sample a quarter down on even columns and three
    // quarters on odd ones, odd rows a half and nothing.
    render(10.0f, 100.5f, 1.0f);
    EXPECT_EQ(cityRowMod64(screenPixel(0, 0)), (100) % 64);
    EXPECT_EQ(cityRowMod64(screenPixel(1, 0)), (101) % 64);
    EXPECT_EQ(cityRowMod64(screenPixel(0, 1)), (102) % 64);
    EXPECT_EQ(cityRowMod64(screenPixel(1, 1)), (101) % 64);
}

TEST_F(CityViewTest, RowsOneAndFiveHundredNinetyEightAreTheLastShown) {
    const float unit = 1.0f / 4096.0f;
    struct Case {
        float top;
        int row; // screen row at the bound
        bool picture;
    } cases[] = {
        {1.0f, 0, true},
        {1.0f - unit, 0, false},
        {359.0f, 239, true},          // row 239 at exactly 598.0
        {359.0f + unit, 239, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top);
        fillScreen(sentinel);
        render(50.0f, c.top, 1.0f);
        Uint16 v = screenPixel(10, c.row);
        if (c.picture) {
            EXPECT_EQ(cityColumn(v), 60);
        } else {
            EXPECT_TRUE(v == fill || v == grid) << v;
        }
    }
}

TEST_F(CityViewTest, RightEdgeAtWholeStepHasGridLinesEveryThirtyTwoColumns) {
    render(600.0f, 1.0f, 1.0f);
    const int y = 5; // city row 6, off the horizontal lines
    for (int x = 0; x <= 197; x++) ASSERT_EQ(cityColumn(screenPixel(x, y)), 600 + x) << x;
    for (int x = 198; x < 320; x++) {
        bool line = x == 200 || x == 232 || x == 264 || x == 296;
        ASSERT_EQ(screenPixel(x, y), line ? grid : fill) << x;
    }
    // A row whose own position is on a line is grid colour all along the backdrop.
    render(600.0f, 0.0f, 1.0f);
    for (int x = 198; x < 320; x++) ASSERT_EQ(screenPixel(x, 32), grid) << x;
}

TEST_F(CityViewTest, ClosestZoomUsesTheTruncatedRowWidthAtTheRightEdge) {
    // With 320 steps of 204 the row would end inside the picture; with the
    // row width of 65536 it reaches past it, so the last two columns are backdrop.
    const float left = 3211400.0f / 4096.0f;
    render(left, 100.0f, 0.05f);
    for (int y = 0; y < 240; y += 7) {
        EXPECT_EQ(screenPixel(318, y), fill) << y;
        EXPECT_EQ(screenPixel(319, y), fill) << y;
        EXPECT_NE(screenPixel(317, y), fill) << y;
    }
}

TEST_F(CityViewTest, ViewsWhollyOutsideThePictureShowOnlyBackdrop) {
    const struct {
        float left, top;
    } views[] = {{-600.0f, 100.0f}, {900.0f, 100.0f}, {100.0f, -500.0f}, {100.0f, 700.0f}, {-5000.0f, -5000.0f},
                 {1e7f, 1e7f}, {-1e7f, 3e9f}};
    for (float step : zoomLevels) {
        for (const auto &view : views) {
            std::vector<Uint16> pixels = renderGuarded(city, view.left, view.top, step);
            for (Uint16 v : pixels) ASSERT_TRUE(v == fill || v == grid) << view.left << "," << view.top << " " << step;
        }
    }
    // The grid continues the city's 32-pixel cells: at step 0.05 (204/4096
    // per column) the line at -64 covers the columns whose position lies in
    // -64..-63, columns 161 to 180: 20 screen pixels thick.
    render(-72.0f, -40.0f, 0.05f);
    for (int x = 0; x < 320; x++) {
        bool line = x >= 161 && x <= 180;
        ASSERT_EQ(screenPixel(x, 10), line ? grid : fill) << x;
    }
}

} // namespace
