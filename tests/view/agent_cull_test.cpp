// The off-screen cull: exactly drawAgent's on-screen test, down to the last float at each edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "floor/saturate.h"
#include "play/camera.h"
#include "test_support.h"
#include "view/agent_cull.h"

namespace {

struct View {
    float zoom;
    float cameraX, cameraY;
    int h;
};

// Every zoom band, odd camera positions (the origin is then rounded), one
// far outside the city, and box sizes of each band (far ones doubled).
const View views[] = {
    {0.05f, 391.37f, 287.91f, 40}, {0.25f, 12.345f, -7.5f, 8},     {0.5f, 240.0f, 180.0f, 4},
    {0.75f, -160.0f, 480.0f, 2},   {1.0f, 640.0f, -120.0f, 4},    {1.75f, 333.3f, 222.2f, 4},
    {0.25f, 1.0e7f, -3.0e6f, 8},   {0.05f, 0.0f, 0.0f, 2},
};

float fromBits(uint32_t bits) {
    float v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

float stepFloat(float v, int steps) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    // Walks the floats in value order across zero too.
    int64_t key = (bits >> 31) ? -static_cast<int64_t>(bits & 0x7fffffffu) : static_cast<int64_t>(bits);
    key += steps;
    bits = key < 0 ? static_cast<uint32_t>(-key) | 0x80000000u : static_cast<uint32_t>(key);
    float out;
    memcpy(&out, &bits, sizeof out);
    return out;
}

// drawAgent's own test, from its own expressions.
bool failsOnScreenTest(float x, float y, int h) {
    const int64_t sx = truncSat((x - (game.cameraX + game.viewOffsetX)) / game.zoom);
    const int64_t sy = truncSat((y - (game.cameraY + game.viewOffsetY)) / game.zoom);
    return !(-h < sx && sx < 320 + 3 * h && -h < sy && sy < 240 + 3 * h);
}

// City positions to try along one axis: the 40 floats around each screen
// edge of the test (and a pixel either side), and values no view contains.
std::vector<float> probes(float camera, float offset, int h, int screenSize) {
    std::vector<float> out;
    for (int edge : {-h, screenSize + 3 * h}) {
        for (int shift : {-1, 0, 1}) {
            float centre = static_cast<float>(edge + shift) * game.zoom + (camera + offset);
            for (int s = -20; s <= 20; s++) out.push_back(stepFloat(centre, s));
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {0.0f, -0.0f, 1.0e-40f, -1.0e-40f, 400.0f, -1.0e30f, 1.0e30f, 3.0e38f, -3.0e38f, inf, -inf,
                    std::numeric_limits<float>::quiet_NaN()})
        out.push_back(v);
    // The ends of the keys' range, where a key minus the run's start wraps:
    // the largest floats, the smallest and largest NaNs of either sign.
    for (uint32_t bits : {0x7f7fffffu, 0xff7fffffu, 0x7f800001u, 0xff800001u, 0x7fffffffu, 0xffffffffu, 0x80000001u,
                          0x00000001u})
        out.push_back(fromBits(bits));
    return out;
}

TEST(AgentCull, AgreesWithTheOnScreenTestAtEveryEdge) {
    resetGameState();
    for (const View &view : views) {
        game.zoom = view.zoom;
        game.cameraX = view.cameraX;
        game.cameraY = view.cameraY;
        updateCameraView();
        const float middleX = 160.0f * game.zoom + (game.cameraX + game.viewOffsetX);
        const float middleY = 120.0f * game.zoom + (game.cameraY + game.viewOffsetY);
        for (float x : probes(game.cameraX, game.viewOffsetX, view.h, 320))
            EXPECT_EQ(outsideDrawnArea(x, middleY, view.h), failsOnScreenTest(x, middleY, view.h))
                << "zoom " << view.zoom << " x " << x;
        for (float y : probes(game.cameraY, game.viewOffsetY, view.h, 240))
            EXPECT_EQ(outsideDrawnArea(middleX, y, view.h), failsOnScreenTest(middleX, y, view.h))
                << "zoom " << view.zoom << " y " << y;
    }
}

// A view the bounds cannot be found for leaves the agent to the full test,
// even far out along that axis.
TEST(AgentCull, CullsNothingAlongAnAxisWithoutBounds) {
    resetGameState();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float zoom, cameraX, cameraY, x, y;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0e30f, -1.0e30f}, {-0.5f, 0.0f, 0.0f, 1.0e30f, -1.0e30f},
        {inf, 0.0f, 0.0f, 1.0e30f, -1.0e30f},  {0.5f, inf, 0.0f, 1.0e30f, 0.0f},
        {0.5f, 0.0f, -inf, 0.0f, -1.0e30f},    {nan, 0.0f, 0.0f, inf, -inf},
        // The keys at the very ends of the range, which the run of every key
        // reaches by wrapping: still never culled.
        {0.0f, 0.0f, 0.0f, fromBits(0x7fffffffu), fromBits(0xffffffffu)},
        {0.5f, nan, nan, fromBits(0x7f7fffffu), fromBits(0xff7fffffu)},
    };
    for (const Case &c : cases) {
        game.zoom = c.zoom;
        game.cameraX = c.cameraX;
        game.cameraY = c.cameraY;
        game.viewOffsetX = 0.0f;
        game.viewOffsetY = 0.0f;
        EXPECT_FALSE(outsideDrawnArea(c.x, c.y, 2)) << "zoom " << c.zoom << " camera " << c.cameraX << ", " << c.cameraY;
    }
}

// The bounds as drawAgent keeps them: found from the view's parts alone, with
// the box's size, and placed against an agent's position by its bits.
TEST(AgentCull, BoundsOfAViewAgreeWithTheTestForEveryBoxSize) {
    resetGameState();
    for (float zoom : {0.05f, 0.25f, 0.5f, 1.0f}) {
        game.zoom = zoom;
        game.cameraX = 123.456f;
        game.cameraY = 654.321f;
        updateCameraView();
        for (int h : {2, 4, 8, 40, 80}) {
            const CullBounds bounds =
                findCullBounds(game.cameraX, game.viewOffsetX, game.cameraY, game.viewOffsetY, game.zoom, h);
            const float middleX = 160.0f * game.zoom + (game.cameraX + game.viewOffsetX);
            const float middleY = 120.0f * game.zoom + (game.cameraY + game.viewOffsetY);
            for (float x : probes(game.cameraX, game.viewOffsetX, h, 320))
                EXPECT_EQ(outsideBounds(bounds, x, middleY), failsOnScreenTest(x, middleY, h))
                    << "zoom " << zoom << " h " << h << " x " << x;
            for (float y : probes(game.cameraY, game.viewOffsetY, h, 240))
                EXPECT_EQ(outsideBounds(bounds, middleX, y), failsOnScreenTest(middleX, y, h))
                    << "zoom " << zoom << " h " << h << " y " << y;
        }
    }
}

} // namespace
