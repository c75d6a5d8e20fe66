// Shots: the square that hits, scoring by kind, the marker, the cooldown and the VIP verdict.
#include <gtest/gtest.h>

#include "play/camera.h"
#include "play/shooting.h"
#include "shell/game_over.h"
#include "play_world.h"
#include "test_support.h"
#include "view/text.h"

namespace {

// Checks what a single fireShot does to the score, the counters, the agent table and the verdict.
// The tests place agents around a fixed aim, fire, and read the result from the shared game state.
// The aim and the starting score are set in arrange, which resetWorld calls at its end, so a test
// that loops over cases gets them afresh each time. FullTableShootingTest reuses all this with a
// table small enough to fill.
class ShootingTest : public PlayWorldTest {
protected:
    CrosshairPoint cross{};
    void arrange() override {
        // Zoom 1 and no sway: the crosshair point is (cameraX + 160, cameraY + 120).
        game.cameraX = 140.0f;
        // 140 + 160 and 180 + 120 both give 300, which a float holds exactly, so the checks below
        // need no tolerance.
        game.cameraY = 180.0f;
        cross = crosshairPosition();
        ASSERT_EQ(cross.x, 300.0f);
        ASSERT_EQ(cross.y, 300.0f);
        game.score = 5000;
        // Tests that place threats or VIPs set these counts by hand to match.
        game.threatCount = 0;
        game.vipCount = 0;
    }
};

TEST_F(ShootingTest, MissLeavesAMissMarkerAndStillKicksAndCoolsDown) {
    // Five pixels right of the aim, well outside the square that hits.
    placeAgent(0, Pedestrian, 305.0f, 300.0f);
    // A stale value in the slot the marker will take, so the check for 0 below proves that the
    // shot clears it.
    game.agents[1].recentNext = 5;
    game.swayClock = 100;
    fireShot();
    EXPECT_EQ(game.score, 5000);
    EXPECT_EQ(game.pedestriansWasted, 0);
    EXPECT_EQ(game.agents[0].kind, Pedestrian);
    EXPECT_EQ(game.swayClock, 100 + 2048);
    EXPECT_EQ(game.shotCooldown, 3000);
    EXPECT_EQ(game.soundRequests, 0u) << "the caller asks for the sound";
    const Agent &marker = game.agents[1];
    EXPECT_EQ(marker.kind, MissMarker);
    EXPECT_EQ(marker.x, 300.0f);
    EXPECT_EQ(marker.y, 300.0f);
    EXPECT_EQ(marker.timer, 100);
    EXPECT_EQ(marker.recentNext, 0);
    EXPECT_EQ(game.agents[2].kind, Free);
}

// The sway clock wraps around like the pan's +10 does, rather than
// overflowing, when a shot's kick passes the 32-bit limit.
TEST_F(ShootingTest, KickWrapsTheSwayClockAtTheLimit) {
    game.swayClock = INT32_MAX - 1000;
    fireShot();
    // The kick is 2048: INT32_MAX - 1000 + 2048 is 1048 past the maximum, and the first step past
    // it lands on INT32_MIN itself, which leaves 1047.
    EXPECT_EQ(game.swayClock, INT32_MIN + 1047);
}

TEST_F(ShootingTest, TheSquareIsOpenOneCityPixelEachWay) {
    struct Case {
        float dx, dy;
        bool hit;
    } cases[] = {
        {0.0f, 0.0f, true},     {0.999f, -0.999f, true}, {-0.5f, 0.5f, true},   {1.0f, 0.0f, false},
        {-1.0f, 0.0f, false},   {0.0f, 1.0f, false},     {0.0f, -1.0f, false}, {0.5f, 1.0f, false},
        {-1.0f, -1.0f, false},
    };
    // Both offsets must lie strictly within 1 to hit: (0.999, -0.999) does, while (0.5, 1) misses
    // although its x is inside.
    for (const Case &c : cases) {
        // Without a fresh world the last case's marker would still hold slot 0 and its score would
        // carry over.
        resetWorld();
        placeAgent(3, Threat, 300.0f + c.dx, 300.0f + c.dy);
        game.threatCount = 1;
        fireShot();
        EXPECT_EQ(game.agents[3].kind, c.hit ? Free : Threat) << c.dx << "," << c.dy;
        EXPECT_EQ(game.agents[0].kind, c.hit ? HitMarker : MissMarker) << c.dx << "," << c.dy;
        EXPECT_EQ(game.score, c.hit ? 6000 : 5000) << c.dx << "," << c.dy;
    }
}

TEST_F(ShootingTest, EveryAgentInsideIsScoredByKindUnderOneHitMarker) {
    // Out of range, and it holds slot 0, so the marker has to look further.
    placeAgent(0, Pedestrian, 50.0f, 50.0f);
    placeAgent(1, Threat, 300.5f, 299.5f);
    placeAgent(2, Pedestrian, 299.2f, 300.0f);
    placeAgent(4, Threat, 300.0f, 300.9f);
    placeAgent(5, MissMarker, 300.0f, 300.0f); // an old marker just goes
    game.threatCount = 2;
    game.threatsNeutralized = 3;
    fireShot();
    // Two threats at 1000 each, less 100 for the one pedestrian hit: 6900.
    EXPECT_EQ(game.score, 5000 + 2000 - 100);
    EXPECT_EQ(game.threatCount, 0);
    EXPECT_EQ(game.threatsNeutralized, 5);
    EXPECT_EQ(game.pedestriansWasted, 1);
    // Shooting the last threat does not end the game.
    EXPECT_EQ(game.gameRunning, 1);
    EXPECT_EQ(game.agents[0].kind, Pedestrian);
    EXPECT_EQ(game.agents[3].kind, HitMarker) << "the lowest slot free before the shot";
    EXPECT_EQ(game.agents[3].timer, 100);
    for (int slot : {1, 2, 4, 5}) EXPECT_EQ(game.agents[slot].kind, Free) << slot;
    int markers = 0;
    for (int i = 0; i < game.agentCapacity; i++) markers += game.agents[i].kind == HitMarker || game.agents[i].kind == MissMarker;
    EXPECT_EQ(markers, 1);
}

TEST_F(ShootingTest, MarkerNeverTakesTheSlotOfAnAgentHitBySameShot) {
    placeAgent(0, Threat, 300.0f, 300.0f);
    placeAgent(1, Pedestrian, 20.0f, 20.0f);
    game.threatCount = 1;
    fireShot();
    // Slot 0 is free by the end and slot 1 is taken, yet the marker sits in 2, the lowest slot
    // that was free before the shot.
    EXPECT_EQ(game.agents[0].kind, Free);
    EXPECT_EQ(game.agents[2].kind, HitMarker);
}

class FullTableShootingTest : public ShootingTest {
protected:
    // Matches the loops to 8 in the test below, which fill every slot.
    int capacity() const override { return 8; }
};

TEST_F(FullTableShootingTest, WithNoFreeSlotTheShotScoresButLeavesNoMarker) {
    // The x values run from 10 to 17, far from the aim, so only slot 6, replaced next, can be hit.
    for (int i = 0; i < 8; i++) placeAgent(i, Pedestrian, 10.0f + static_cast<float>(i), 10.0f);
    placeAgent(6, Threat, 300.0f, 300.0f);
    game.threatCount = 1;
    fireShot();
    EXPECT_EQ(game.score, 6000);
    EXPECT_EQ(game.threatCount, 0);
    EXPECT_EQ(game.shotCooldown, 3000);
    EXPECT_EQ(game.agents[6].kind, Free) << "no marker in the slot just freed";
    for (int i = 0; i < 8; i++)
        if (i != 6) {
            EXPECT_EQ(game.agents[i].kind, Pedestrian);
        }
}

// Drawing `text` again where the verdict screen put it changes nothing when
// the screen shows exactly that text in that colour.
bool screenShowsText(int x, int y, int colour, const char *text) {
    // Copied before drawing, because drawText changes the very pixels being compared. The copy
    // covers eight full rows of 320 pixels from y down.
    std::vector<Uint16> before(320 * 8);
    for (int row = 0; row < 8; row++)
        for (int col = 0; col < 320; col++) before[static_cast<size_t>(row * 320 + col)] = screenPixel(col, y + row);
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    drawText(x, y, colour, "%s", text);
    for (int row = 0; row < 8; row++)
        for (int col = 0; col < 320; col++)
            if (before[static_cast<size_t>(row * 320 + col)] != screenPixel(col, y + row)) return false;
    return true;
}

TEST_F(ShootingTest, VipAndThreatHitTogetherEndTheGameWithBothScored) {
    placeAgent(2, Vip, 300.2f, 300.2f).target = 1;
    placeAgent(3, Threat, 299.8f, 299.9f);
    game.vipCount = 1;
    game.threatCount = 1;
    game.score = 0;
    fireShot();
    // From 0, the threat adds 1000 and the VIP takes 100000.
    EXPECT_EQ(game.score, -99000);
    EXPECT_EQ(game.vipCount, 0);
    EXPECT_EQ(game.threatCount, 0);
    EXPECT_EQ(game.gameRunning, 0);
    EXPECT_EQ(game.verdict, ShotVip);
    // The shot finished before its verdict is shown: the marker is left.
    EXPECT_EQ(game.agents[0].kind, HitMarker);
    // The verdict shows both hits in the score.
    dismissNextVerdict();
    EXPECT_TRUE(showPendingVerdict());
    EXPECT_EQ(game.verdict, NoVerdict);
    EXPECT_EQ(screenPixel(24, 9), rgb565(0, 127, 0));
    // A passing check leaves the screen as it was, so the next one still sees the verdict as
    // drawn.
    EXPECT_TRUE(screenShowsText(90, 86, Red, "Your final score was: -99000"));
    EXPECT_TRUE(screenShowsText(90, 38, White, "You shot a VIP!"));
}

} // namespace
