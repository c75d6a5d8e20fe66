// The camera: zoom steps and their sounds, the smoothed pan, the sway and the mappings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "play/camera.h"
#include "view/view_origin.h"
#include "test_support.h"

namespace {

// Sets fields of the global game state by hand, calls the camera functions and compares what they
// wrote. changeZoom moves the target and the zoom and requests sounds, stepCameraPan turns held
// pan flags into velocity, position and clock, and updateCameraView derives the view offset and
// the sway from the zoom and the clock. worldToScreen and crosshairPosition work from those stored
// results, so updateCameraView has to run before them. Every test begins with a reset state, and
// tables that run several cases in one test prepare it again themselves.
class CameraTest : public testing::Test {
protected:
    void SetUp() override { resetGameState(); }

    // The sounds requested since the last call, as request bits.
    static uint32_t takeSounds() {
        uint32_t requests = game.soundRequests;
        game.soundRequests = 0;
        return requests;
    }
};

const uint32_t noSound = 0;
const uint32_t zoomOutSound = 1u << ZoomOut;
const uint32_t zoomInSound = 1u << ZoomIn;

// The target is compared loosely because repeated sums of 0.3 pick up float rounding. The zoom is
// a quarter step or one of the limits, so it must match to the bit.
struct ZoomPress {
    float delta;
    float targetZoom; // expected afterwards, to float rounding
    float zoom;       // expected afterwards, exactly
    uint32_t sounds;
};

struct ZoomSequence {
    const char *name;
    float startTarget;
    float startZoom;
    std::vector<ZoomPress> presses;
};

// The target moves by the full 0.3 within 0.05 to 1.75, and the zoom is that target rounded down
// to a quarter within the same limits. From 1.0 a press of -0.3 gives target 0.7 and zoom 0.5; the
// next press goes on from 0.7, not 0.5, and gives 0.4 and 0.25.
TEST_F(CameraTest, ZoomPressesStepInQuartersWithTheirSounds) {
    // A sound goes with a change of zoom, not of target. In the first sequence the last press
    // still moves the target from 0.1 to 0.05, but the zoom is already 0.05, so it stays silent.
    const ZoomSequence sequences[] = {
        {"in from the start", 1.0f, 1.0f,
         {{-0.3f, 0.7f, 0.5f, zoomInSound},
          {-0.3f, 0.4f, 0.25f, zoomInSound},
          {-0.3f, 0.1f, 0.05f, zoomInSound},
          {-0.3f, 0.05f, 0.05f, noSound}}},
        {"out from the start", 1.0f, 1.0f,
         {{0.3f, 1.3f, 1.25f, zoomOutSound},
          {0.3f, 1.6f, 1.5f, zoomOutSound},
          {0.3f, 1.75f, 1.75f, zoomOutSound},
          {0.3f, 1.75f, 1.75f, noSound}}},
        // This path never lands on 1.0.
        {"out from the closest", 0.05f, 0.05f,
         {{0.3f, 0.35f, 0.25f, zoomOutSound},
          {0.3f, 0.65f, 0.5f, zoomOutSound},
          {0.3f, 0.95f, 0.75f, zoomOutSound},
          {0.3f, 1.25f, 1.25f, zoomOutSound},
          {0.3f, 1.55f, 1.5f, zoomOutSound},
          {0.3f, 1.75f, 1.75f, zoomOutSound}}},
        {"back in from the farthest", 1.75f, 1.75f,
         {{-0.3f, 1.45f, 1.25f, zoomInSound},
          {-0.3f, 1.15f, 1.0f, zoomInSound},
          {0.3f, 1.45f, 1.25f, zoomOutSound}}},
    };
    for (const ZoomSequence &sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        game.targetZoom = sequence.startTarget;
        game.zoom = sequence.startZoom;
        // Empties the request bits so that the first press is judged by its own sound alone.
        takeSounds();
        for (size_t i = 0; i < sequence.presses.size(); i++) {
            const ZoomPress &press = sequence.presses[i];
            SCOPED_TRACE(i);
            changeZoom(press.delta);
            EXPECT_NEAR(game.targetZoom, press.targetZoom, 1e-5f);
            EXPECT_EQ(game.zoom, press.zoom);
            EXPECT_EQ(takeSounds(), press.sounds);
        }
    }
}

// The offset is half the screen times one minus the zoom, which keeps the centre on the same city
// point. At 1.75 that is 160 * -0.75 = -120 and 120 * -0.75 = -90; at 0.05 it is 152 and 114.
TEST_F(CameraTest, ViewOffsetKeepsTheCentreAndSwayStartsAtRest) {
    updateCameraView();
    EXPECT_EQ(game.viewOffsetX, 0.0f);
    EXPECT_EQ(game.viewOffsetY, 0.0f);
    EXPECT_EQ(game.swayX, 0.0f);
    EXPECT_EQ(game.swayY, 0.0f);
    CrosshairPoint centre = crosshairPosition();
    EXPECT_EQ(centre.x, 160.0f);
    EXPECT_EQ(centre.y, 120.0f);

    game.zoom = 1.75f;
    updateCameraView();
    EXPECT_EQ(game.viewOffsetX, -120.0f);
    EXPECT_EQ(game.viewOffsetY, -90.0f);
    game.zoom = 0.05f;
    updateCameraView();
    EXPECT_EQ(game.viewOffsetX, 152.0f);
    EXPECT_EQ(game.viewOffsetY, 114.0f);
}

// The sway is three double-precision sines per axis, rounded once to float.
TEST_F(CameraTest, SwayFollowsTheClockAndStaysWithinTwoPixels) {
    for (int clock : {1, 10, 2048, 4813, 123450, 987654, 31415926, -7000}) {
        SCOPED_TRACE(clock);
        game.swayClock = clock;
        updateCameraView();
        double t = clock;
        // The grouping matters: floating-point addition is not associative, and the results are
        // compared exactly below.
        double sx = (std::sin(0.000654387 * t) + 2 * std::sin(0.000547867 * t)) + std::sin(0.000700133 * t);
        double sy = (std::sin(0.000537234 * t) + std::sin(0.000732897 * t)) + 2 * std::sin(0.000600613 * t);
        EXPECT_EQ(game.swayX, static_cast<float>(sx) * 0.5f);
        EXPECT_EQ(game.swayY, static_cast<float>(sy) * 0.5f);
    }
    // The weights 1, 2 and 1 add up to at most 4, and the final half brings that to 2 pixels. The
    // loop samples the clock in steps of 170 to check this bound.
    for (int clock = 0; clock < 200000; clock += 170) {
        game.swayClock = clock;
        updateCameraView();
        ASSERT_LE(std::fabs(game.swayX), 2.0f);
        ASSERT_LE(std::fabs(game.swayY), 2.0f);
    }
}

TEST_F(CameraTest, HeldPanApproachesThreeAndAHalfAndGlidesAfterRelease) {
    // Starts at the left limit so that the whole run, about 460 pixels and the glide of 70, ends
    // well before the right limit at 640.
    game.cameraX = -160.0f;
    game.inputFlags = PanRight;
    stepCameraPan();
    // A step averages the input with the old velocity, (input + 20 * velocity) / 21, so from rest
    // the first step gives a 21st of 3.5.
    EXPECT_EQ(game.panVelocityX, 3.5f / 21.0f);
    EXPECT_EQ(game.panVelocityY, 0.0f);
    EXPECT_EQ(game.cameraX, 3.5f / 21.0f + -160.0f);
    EXPECT_EQ(game.swayClock, 10);

    // The gap to 3.5 shrinks by 20/21 per step, so after 151 steps about 0.002 is left. The clock
    // gains 10 per step, hence 1510.
    for (int i = 0; i < 150; i++) stepCameraPan();
    EXPECT_NEAR(game.panVelocityX, 3.5f, 0.01f);
    EXPECT_EQ(game.swayClock, 1510);

    game.inputFlags = 0;
    float before = game.panVelocityX;
    float cameraBefore = game.cameraX;
    stepCameraPan();
    EXPECT_EQ(game.panVelocityX, (0.0f + before * 20.0f) / 21.0f);
    // With no input the remaining velocities form a geometric series that sums to 20 times the
    // velocity at release: 20 * 3.5 = 70 pixels at zoom 1.
    for (int i = 0; i < 400; i++) stepCameraPan();
    float glide = game.cameraX - cameraBefore;
    EXPECT_NEAR(glide, 70.0f, 0.5f);
}

TEST_F(CameraTest, PanContributionsAddWithoutNormalising) {
    // Each held flag adds its own 3.5 per axis. Down-right with right gives 7 across, and up with
    // both lower diagonals cancels across and leaves 3.5 down.
    struct Case {
        uint32_t flags;
        float dx;
        float dy;
    } cases[] = {
        {PanLeft, -3.5f, 0.0f},
        {PanUp, 0.0f, -3.5f},
        {PanDown, 0.0f, 3.5f},
        {PanUpLeft, -3.5f, -3.5f},
        {PanUpRight, 3.5f, -3.5f},
        {PanDownLeft, -3.5f, 3.5f},
        {PanDownRight | PanRight, 7.0f, 3.5f},
        {PanLeft | PanRight, 0.0f, 0.0f},
        {PanUp | PanDownLeft | PanDownRight, 0.0f, 3.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        // Without this reset the velocity of the previous case would be averaged into the next
        // one.
        resetGameState();
        game.zoom = 0.5f;
        game.cameraX = 300.0f;
        game.cameraY = 200.0f;
        game.inputFlags = c.flags;
        stepCameraPan();
        EXPECT_EQ(game.panVelocityX, c.dx / 21.0f);
        EXPECT_EQ(game.panVelocityY, c.dy / 21.0f);
        // City pixels per tick are the screen pixels times the zoom.
        EXPECT_EQ(game.cameraX, (c.dx / 21.0f) * 0.5f + 300.0f);
        EXPECT_EQ(game.cameraY, (c.dy / 21.0f) * 0.5f + 200.0f);
    }
}

TEST_F(CameraTest, ClampsHoldTheCameraButKeepTheVelocity) {
    game.cameraX = 639.0f;
    game.cameraY = -119.0f;
    game.inputFlags = PanUpRight;
    // Fifty steps bring the velocity to about 3.2, although the camera reached its corner within
    // the first few.
    for (int i = 0; i < 50; i++) stepCameraPan();
    EXPECT_EQ(game.cameraX, 640.0f);
    EXPECT_EQ(game.cameraY, -120.0f);
    EXPECT_GT(game.panVelocityX, 3.0f);
    EXPECT_LT(game.panVelocityY, -3.0f);

    game.inputFlags = 0;
    // The leftover velocity still pushes outwards, so the position must be held at the limit on
    // every step while the velocity fades.
    for (int i = 0; i < 30; i++) {
        stepCameraPan();
        ASSERT_EQ(game.cameraX, 640.0f);
        ASSERT_EQ(game.cameraY, -120.0f);
    }
    EXPECT_GT(game.panVelocityX, 0.0f);

    resetGameState();
    game.cameraX = -159.5f;
    game.cameraY = 479.5f;
    game.inputFlags = PanDownLeft;
    for (int i = 0; i < 50; i++) stepCameraPan();
    EXPECT_EQ(game.cameraX, -160.0f);
    EXPECT_EQ(game.cameraY, 480.0f);
}

TEST_F(CameraTest, WorldToScreenTruncatesTowardZeroWithoutSway) {
    game.cameraX = 0.5f;
    game.swayX = 1.75f; // ignored by the steady mapping
    updateCameraView();
    // Set again because updateCameraView has just overwritten the sway with the value for clock 0.
    game.swayX = 1.75f;
    game.swayY = -1.25f;
    int x = 0;
    int y = 0;
    worldToScreen(x, y);
    EXPECT_EQ(x, 0); // half a pixel left of the origin
    EXPECT_EQ(y, 0);
    // Here x maps to -1 - 0.5 = -1.5. Truncation gives -1 where rounding down would give -2.
    x = -1;
    y = -1;
    worldToScreen(x, y);
    EXPECT_EQ(x, -1); // one and a half pixels left
    EXPECT_EQ(y, -1);

    game.zoom = 0.25f;
    game.cameraX = 100.0f;
    game.cameraY = 50.0f;
    updateCameraView(); // offsets 120 and 90
    x = 381;
    y = 170;
    worldToScreen(x, y);
    // The origin is camera plus offset, 100 + 120 = 220 and 50 + 90 = 140, and dividing by a zoom
    // of 0.25 multiplies by 4. The result of 644 across shows that the mapping does not clamp to
    // the screen.
    EXPECT_EQ(x, (381 - 220) * 4);
    EXPECT_EQ(y, (170 - 140) * 4);
}

TEST_F(CameraTest, CrosshairPointIncludesTheStoredSway) {
    game.zoom = 0.5f;
    game.cameraX = 100.0f;
    game.cameraY = -20.0f;
    game.swayClock = 5000;
    updateCameraView();
    CrosshairPoint point = crosshairPosition();
    // Camera plus sway, then the view offset of 80, then half the screen times the zoom, again 80.
    // The sums keep this order because the comparison is exact.
    EXPECT_EQ(point.x, ((100.0f + game.swayX) + 80.0f) + 80.0f);
    EXPECT_EQ(point.y, ((-20.0f + game.swayY) + 60.0f) + 60.0f);
    // Makes sure that the two checks above really had a sway to include.
    EXPECT_NE(game.swayX, 0.0f);

    // A shot's kick only shows after the next view update.
    game.swayClock += 2048;
    CrosshairPoint same = crosshairPosition();
    EXPECT_EQ(same.x, point.x);
    EXPECT_EQ(same.y, point.y);
}

} // namespace
