// Agent drawing: zoom bands, boxes, lines, edge markers, sprites, brackets and the crosshair test.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "play/camera.h"
#include "test_support.h"
#include "view/agent_draw.h"
#include "view_test_support.h"

namespace {

const Uint16 background = 0x0841;
const Uint16 white = 0xFFFF;

struct Box {
    int x, y, w, h;
};

class AgentDrawTest : public testing::Test {
protected:
    SDL_Surface *sheet = nullptr;
    SpawnPoint points[2] = {};

    void SetUp() override {
        resetGameState();
        openDummyScreen();
        useFakeClock(0);
        makeAgentTable(8);
        sheet = makeScreenFormatSurface(32, 34 * 32);
        ASSERT_NE(sheet, nullptr);
        game.spriteSheet = sheet;
        paintSheet([](int, int, int) { return Uint16(0); }); // fully transparent
        game.spawnPoints = points;
        game.spawnPointCount = 2;
        fillScreen(background);
    }
    void TearDown() override { SDL_FreeSurface(sheet); }

    // Fills the sheet from (frame, column, row within the cell).
    void paintSheet(const std::function<Uint16(int, int, int)> &pixel) {
        for (int y = 0; y < sheet->h; y++)
            for (int x = 0; x < 32; x++) surfacePixel(sheet, x, y) = pixel(y / 32, x, y % 32);
    }

    // A still camera at the zoom, so that screen (sx, sy) is city (x, y) below.
    void setZoom(float zoom) {
        game.zoom = zoom;
        game.targetZoom = zoom;
        updateCameraView();
    }
    Agent *place(int slot, int kind, float sx, float sy) {
        Agent *a = &game.agents[slot];
        *a = Agent{};
        a->kind = kind;
        a->x = sx * game.zoom + game.viewOffsetX;
        a->y = sy * game.zoom + game.viewOffsetY;
        a->vy = 1.0f;
        a->target = -1;
        return a;
    }

    // Every pixel is `colour` inside the union of the boxes and the background elsewhere.
    void expectExactly(const std::vector<Box> &boxes, Uint16 colour) {
        for (int y = 0; y < 240; y++) {
            for (int x = 0; x < 320; x++) {
                bool inside = false;
                for (const Box &b : boxes) inside |= x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                ASSERT_EQ(screenPixel(x, y), inside ? colour : background) << x << "," << y;
            }
        }
    }
    void expectUntouched() { expectExactly({}, 0); }
};

TEST_F(AgentDrawTest, ScreenIsRgb565) {
    EXPECT_EQ(rgb565(255, 0, 0), 0xF800);
    EXPECT_EQ(rgb565(0, 255, 0), 0x07E0);
    EXPECT_EQ(rgb565(0, 0, 255), 0x001F);
}

TEST_F(AgentDrawTest, FreeSlotDrawsNothingAndIsNeverProfiled) {
    setZoom(0.25f);
    Agent *a = place(0, Free, 160.0f, 120.0f);
    drawAgent(a);
    EXPECT_EQ(game.profiledAgent, nullptr);
    expectUntouched();
}

TEST_F(AgentDrawTest, BoxesFollowTheZoomBands) {
    const Uint16 grey = rgb565(159, 159, 159);
    const Uint16 blue = rgb565(0, 0, 159);
    const Uint16 splat = rgb565(159, 0, 0);
    struct Case {
        float zoom;
        int kind;
        Uint16 colour;
        int half; // 0: nothing drawn
    } cases[] = {
        {1.0f, Pedestrian, grey, 0}, // far away the crowd vanishes
        {1.75f, Pedestrian, grey, 0},
        {1.0f, HitMarker, splat, 4},
        {1.25f, MissMarker, 0x0000, 4},
        {0.75f, Pedestrian, grey, 2},
        {0.5f, Pedestrian, grey, 4},
        {0.5f, Vip, blue, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " kind " << c.kind);
        fillScreen(background);
        setZoom(c.zoom);
        Agent *a = place(0, c.kind, 100.0f, 90.0f);
        a->target = 0;
        drawAgent(a);
        if (c.half == 0) {
            expectUntouched();
        } else {
            expectExactly({{100 - c.half, 90 - c.half, 2 * c.half, 2 * c.half}}, c.colour);
        }
        EXPECT_EQ(game.profiledAgent, nullptr);
    }
}

TEST_F(AgentDrawTest, NearBandDrawsEightBracketsAroundTheSteadySquare) {
    const Uint16 grey = rgb565(159, 159, 159);
    for (float zoom : {0.25f, 0.05f}) {
        SCOPED_TRACE(zoom);
        fillScreen(background);
        setZoom(zoom);
        game.swayX = 1.5f; // brackets ignore the sway
        Agent *a = place(0, Pedestrian, 100.0f, 110.0f);
        drawAgent(a);
        const int h = zoom == 0.25f ? 8 : 40;
        const int t = h / 8 + 1;
        const int L = h / 2 + 1;
        const int left = 100 - h;
        const int top = 110 - h;
        expectExactly({{left, top, L, t},
                       {left, top, t, L},
                       {left + 2 * h - L + t, top, L, t},
                       {left, top + 2 * h - L + t, t, L},
                       {left, top + 2 * h, L, t},
                       {left + 2 * h, top, t, L},
                       {left + 2 * h - L + t, top + 2 * h, L, t},
                       {left + 2 * h, top + 2 * h - L + t, t, L}},
                      grey);
    }
}

TEST_F(AgentDrawTest, CrosshairTestIsStrictAndTheLastSlotWins) {
    setZoom(0.25f); // h = 8
    struct Case {
        float sx, sy;
        bool profiled;
    } cases[] = {
        {168.0f, 120.0f, false}, // sx - h = 160
        {153.0f, 120.0f, true},  // sx + h = 161
        {152.0f, 120.0f, false}, // sx + h = 160
        {160.0f, 128.0f, false}, // sy - h = 120
        {160.0f, 113.0f, true},
        {160.0f, 112.0f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
        game.profiledAgent = nullptr;
        Agent *a = place(0, Threat, c.sx, c.sy);
        drawAgent(a);
        EXPECT_EQ(game.profiledAgent, c.profiled ? a : nullptr);
    }

    game.profiledAgent = nullptr;
    Agent *first = place(1, Pedestrian, 158.0f, 121.0f);
    Agent *second = place(2, MissMarker, 162.0f, 119.0f);
    drawAgent(first);
    drawAgent(second);
    EXPECT_EQ(game.profiledAgent, second);

    // Only the near band looks for the profiled agent.
    setZoom(0.5f);
    game.profiledAgent = nullptr;
    drawAgent(place(0, Threat, 160.0f, 120.0f));
    EXPECT_EQ(game.profiledAgent, nullptr);
}

TEST_F(AgentDrawTest, OffScreenThreatsAndVipsLeaveEdgeMarkers) {
    const Uint16 red = rgb565(255, 0, 0);
    const Uint16 blue = rgb565(0, 0, 159);
    setFakeTicks(256); // a blinking threat would be dark red now; the marker is not
    struct Case {
        float zoom;
        int kind;
        float sx, sy;
        Uint16 colour;
        Box box;
    } cases[] = {
        {1.0f, Threat, -500.0f, -400.0f, red, {0, 0, 10, 10}},
        {1.0f, Threat, 900.0f, 700.0f, red, {310, 230, 10, 10}},
        {0.05f, Vip, 100.0f, 400.0f, blue, {95, 230, 10, 10}},
        {0.5f, Vip, -30.0f, 3.0f, blue, {0, 0, 10, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
        fillScreen(background);
        setZoom(c.zoom);
        Agent *a = place(0, c.kind, c.sx, c.sy);
        a->target = c.kind == Vip ? 0 : -1;
        drawAgent(a);
        expectExactly({c.box}, c.colour);
    }
    // Other kinds off the screen draw nothing at all.
    for (int kind : {Pedestrian, HitMarker, MissMarker}) {
        fillScreen(background);
        setZoom(0.5f);
        drawAgent(place(0, kind, -300.0f, 50.0f));
        expectUntouched();
    }
}

TEST_F(AgentDrawTest, AgentsJustOffTheEdgeStillDrawTheirClippedBox) {
    const Uint16 grey = rgb565(159, 159, 159);
    setZoom(0.5f); // h = 4: on the screen while -8 < left < 328
    drawAgent(place(0, Pedestrian, -3.0f, 50.0f));
    expectExactly({{0, 46, 1, 8}}, grey);
    fillScreen(background);
    drawAgent(place(0, Pedestrian, -4.0f, 50.0f)); // left -8: off the screen
    expectUntouched();
}

// The on-screen test's bounds are kept from slot to slot: a camera or a
// centring offset that moves at the same zoom moves them too.
TEST_F(AgentDrawTest, TheCullFollowsTheCameraAtTheSameZoom) {
    const Uint16 grey = rgb565(159, 159, 159);
    setZoom(0.5f); // h = 4
    Agent *a = place(0, Pedestrian, 100.0f, 90.0f);
    drawAgent(a);
    expectExactly({{96, 86, 8, 8}}, grey);
    struct Move {
        float *part;
        float by; // city pixels
        Box box;  // where the box is then, w 0 for nowhere
    } moves[] = {
        {&game.cameraX, 200.0f, {0, 0, 0, 0}},       // 400 screen pixels to the left: gone
        {&game.cameraX, -200.0f, {96, 86, 8, 8}},    // back
        {&game.viewOffsetY, 150.0f, {0, 0, 0, 0}},   // 300 up: gone
        {&game.viewOffsetY, -200.0f, {96, 186, 8, 8}}, // 100 down from where it was
        {&game.cameraY, -20.0f, {96, 226, 8, 8}},
        {&game.viewOffsetX, 2.5f, {91, 226, 8, 8}},
    };
    for (const Move &m : moves) {
        *m.part += m.by;
        fillScreen(background);
        // The first slot of a view finds the bounds, the next is placed by them.
        drawAgent(a);
        drawAgent(a);
        if (m.box.w == 0) {
            expectUntouched();
        } else {
            expectExactly({m.box}, grey);
        }
    }
}

TEST_F(AgentDrawTest, ThreatsBlinkEvery256Milliseconds) {
    setZoom(0.5f);
    Agent *a = place(0, Threat, 50.0f, 50.0f);
    setFakeTicks(1024);
    drawAgent(a);
    EXPECT_EQ(screenPixel(50, 50), rgb565(255, 0, 0));
    setFakeTicks(1024 + 256);
    drawAgent(a);
    EXPECT_EQ(screenPixel(50, 50), rgb565(192, 0, 0));

    // Each threat reads the clock itself: with 256 ms passing per reading,
    // two threats drawn one after the other show both phases.
    useFakeClock(1024, 256);
    Agent *b = place(1, Threat, 80.0f, 50.0f);
    drawAgent(a);
    drawAgent(b);
    EXPECT_EQ(screenPixel(50, 50), rgb565(255, 0, 0));
    EXPECT_EQ(screenPixel(80, 50), rgb565(192, 0, 0));
}

TEST_F(AgentDrawTest, FarBandJoinsThreatsAndVipsToTheirTargetsOrCrossesThem) {
    const Uint16 blue = rgb565(0, 0, 159);
    const Uint16 red = rgb565(255, 0, 0);
    setZoom(1.0f);
    points[0] = {200, 150, 0, VipPoint};
    Agent *vip = place(1, Vip, 100.0f, 100.0f);
    vip->target = 0;
    drawAgent(vip);
    // From (100, 100) toward (200, 150): 100 steps of (1, 0.5) from the pixel centre.
    EXPECT_EQ(screenPixel(150, 125), blue);
    EXPECT_EQ(screenPixel(199, 150), blue);
    EXPECT_EQ(screenPixel(200, 150), background);
    EXPECT_EQ(screenPixel(100, 200), background);

    // A threat hunting that VIP: a line to the VIP's truncated position.
    fillScreen(background);
    vip->x = 40.9f;
    vip->y = 200.7f;
    Agent *threat = place(2, Threat, 20.0f, 200.0f);
    threat->target = 1;
    drawAgent(threat);
    EXPECT_EQ(screenPixel(30, 200), red);
    EXPECT_EQ(screenPixel(39, 200), red);
    EXPECT_EQ(screenPixel(40, 200), background);

    // No target, or an end outside columns 2..318 or rows 2..238: cross lines.
    struct Case {
        float sx, sy;
        int target;
        int pointX, pointY;
    } crosses[] = {
        {60.0f, 70.0f, -1, 0, 0},
        {60.0f, 70.0f, 0, 319, 100},
        {60.0f, 70.0f, 0, 100, 1},
        {1.0f, 70.0f, 0, 100, 100},
    };
    for (const Case &c : crosses) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.pointX << "," << c.pointY);
        fillScreen(background);
        points[0] = {c.pointX, c.pointY, 0, VipPoint};
        Agent *a = place(0, c.target == -1 ? Threat : Vip, c.sx, c.sy);
        a->target = c.target;
        Uint16 colour = c.target == -1 ? red : blue;
        drawAgent(a);
        int sx = static_cast<int>(c.sx);
        int sy = static_cast<int>(c.sy);
        expectExactly({{0, sy, 320, 1}, {sx, 0, 1, 240}, {sx - 4, sy - 4, 8, 8}}, colour);
    }
}

TEST_F(AgentDrawTest, DirectionFramesComeFromTheVelocity) {
    // Frame n: opaque, red n mod 32 and blue 5 + 10 * (n / 32); over white
    // an opaque pixel keeps its own red and blue exactly.
    paintSheet([](int frame, int, int) { return pack565(frame % 32, 63, 5 + 10 * (frame / 32)); });
    setZoom(0.25f);
    struct Case {
        int kind;
        float vx, vy;
        int frame;
    } cases[] = {
        {Pedestrian, 0.0f, 1.0f, 0},   {Threat, -1.0f, 0.0f, 7},  {Vip, 0.0f, -1.0f, 16},
        {Pedestrian, 1.0f, 0.0f, 24},  {Pedestrian, 0.7f, 0.7f, 28}, {Pedestrian, 0.0f, 0.0f, 0},
        {HitMarker, 1.0f, 0.0f, 33},   {MissMarker, 1.0f, 0.0f, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy);
        fillScreen(white);
        Agent *a = place(0, c.kind, 100.0f, 100.0f);
        a->vx = c.vx;
        a->vy = c.vy;
        a->target = 0;
        drawAgent(a);
        Uint16 v = screenPixel(100, 100);
        EXPECT_EQ((v >> 11) + 32 * (((v & 31) - 5) / 10), c.frame);
    }
}

TEST_F(AgentDrawTest, SpriteSitsAtTheSwayedPosition) {
    paintSheet([](int, int, int) { return pack565(31, 63, 31); });
    setZoom(0.25f);
    game.swayX = 1.0f; // four screen pixels at this zoom
    game.swayY = -0.5f;
    fillScreen(background);
    Agent *a = place(0, Pedestrian, 100.0f, 100.0f);
    drawAgent(a);
    // The 8x8 sprite from (wx - 4 + 1, wy - 4) with wx = 96, wy = 102.
    for (int y = 90; y < 120; y++) {
        for (int x = 85; x < 115; x++) {
            bool sprite = x >= 93 && x < 101 && y >= 98 && y < 106;
            if (sprite) {
                EXPECT_NE(screenPixel(x, y), background) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(screenPixel(101, 101), background);
    EXPECT_EQ(screenPixel(92, 101), background);
}

TEST_F(AgentDrawTest, SpriteRowsAndColumnsSampleDifferently) {
    // Cell pixel (column, row): opaque, red = column, blue = row.
    paintSheet([](int, int column, int row) { return pack565(column, 63, row); });
    struct Case {
        int size;
        std::vector<int> columns; // source column shown at screen column x + 1 + j
        std::vector<int> rows;    // source row shown at screen row y + i
    } cases[] = {
        {8, {4, 8, 12, 16, 20, 24, 28, 31}, {0, 4, 8, 12, 16, 20, 24, 28}},
        {32, {}, {}},
    };
    for (int j = 0; j < 32; j++) {
        cases[1].columns.push_back(j == 31 ? 31 : j + 1);
        cases[1].rows.push_back(j);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        fillScreen(white);
        drawSpriteBlended(50, 60, c.size, 0);
        for (int i = 0; i < c.size; i++) {
            for (int j = 0; j < c.size; j++) {
                Uint16 v = screenPixel(51 + j, 60 + i);
                ASSERT_EQ(v >> 11, c.columns[j]) << j << "," << i;
                ASSERT_EQ(v & 31, c.rows[i]) << j << "," << i;
            }
            EXPECT_EQ(screenPixel(50, 60 + i), white);
            EXPECT_EQ(screenPixel(51 + c.size, 60 + i), white);
        }
        EXPECT_EQ(screenPixel(51, 59), white);
        EXPECT_EQ(screenPixel(51, 60 + c.size), white);
    }
}

TEST_F(AgentDrawTest, SpritesAreCutPixelByPixelAtTheScreenEdges) {
    paintSheet([](int, int column, int row) { return pack565(column, 63, row); });
    fillScreen(white);
    drawSpriteBlended(-10, -5, 32, 0);
    // Screen (0, 0) is sprite column 9 (source 10) and row 5.
    EXPECT_EQ(screenPixel(0, 0) >> 11, 10);
    EXPECT_EQ(screenPixel(0, 0) & 31, 5);
    drawSpriteBlended(300, 225, 32, 0); // runs off the right and bottom
    EXPECT_EQ(screenPixel(319, 239) >> 11, 19);
    EXPECT_EQ(screenPixel(319, 239) & 31, 14);
}

TEST_F(AgentDrawTest, BlendUsesGreenAsOpacityAndHitMarkersAddNoGreen) {
    struct Case {
        Uint16 source;
        Uint16 screen;
        int frame;
        Uint16 expected;
    } cases[] = {
        {pack565(31, 63, 31), pack565(0, 63, 0), 33, pack565(30, 0, 30)},
        {pack565(31, 63, 31), pack565(0, 63, 0), 5, pack565(30, 62, 30)},
        {pack565(31, 0, 31), pack565(3, 40, 7), 5, pack565(3, 40, 7)}, // transparent
        {pack565(31, 32, 0), pack565(0, 0, 31), 5, pack565(15, 15, 15)},
        {pack565(31, 32, 0), pack565(0, 0, 31), 33, pack565(15, 0, 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        paintSheet([&](int, int, int) { return c.source; });
        fillScreen(c.screen);
        drawSpriteBlended(10, 10, 4, c.frame);
        EXPECT_EQ(screenPixel(12, 11), c.expected);
        EXPECT_EQ(screenPixel(10, 11), c.screen);
    }
}

TEST_F(AgentDrawTest, LinesStopOnePixelShortOfTheirEnd) {
    const Uint16 ink = 0x1234;
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    } cases[] = {
        {10, 10, 13, 11, {{10, 10}, {11, 10}, {12, 11}}},
        {50, 60, 50, 55, {{50, 60}, {50, 59}, {50, 58}, {50, 57}, {50, 56}}},
        {20, 20, 16, 22, {{20, 20}, {19, 21}, {18, 21}, {17, 22}}},
        {7, 7, 7, 7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        fillScreen(background);
        drawLine(game.screen, c.x1, c.y1, c.x2, c.y2, 0xABCD0000u | ink);
        std::vector<Box> boxes;
        for (auto [x, y] : c.pixels) boxes.push_back({x, y, 1, 1});
        expectExactly(boxes, ink);
    }
    // The empty line left the screen unlocked: a blit onto it still works.
    SDL_Surface *dot = makeScreenFormatSurface(1, 1);
    surfacePixel(dot, 0, 0) = ink;
    SDL_Rect at = {5, 5, 1, 1};
    EXPECT_EQ(SDL_BlitSurface(dot, nullptr, game.screen, &at), 0);
    EXPECT_EQ(screenPixel(5, 5), ink);
    SDL_FreeSurface(dot);
}

} // namespace
