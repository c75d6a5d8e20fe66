// Drawing takes no input of its own: a drawn frame reads the clock and draws random numbers exactly
// as often as an undrawn one, at every zoom, so journals replay alike drawn, undrawn and on any host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "play/camera.h"
#include "play/frame.h"
#include "sim/agents.h"
#include "play_world.h"
#include "floor/rules.h"
#include "test_support.h"

namespace {

// What a run of frames took from the game's two inputs that drawing could
// reach: the clock (every read goes through game.tickSource) and rand().
struct InputsTaken {
    int clockReads = 0;
    long randDraws = 0;
};

// How far rand() has moved since srand(seed): the next values are looked up
// in the sequence the seed gives (a window of four values finds the place).
long drawsSince(unsigned seed) {
    int next[4];
    for (int &value : next) value = rand();
    srand(seed);
    std::vector<int> sequence;
    const long limit = 4000000;
    for (long at = 0; at < limit; at++) {
        sequence.push_back(rand());
        if (sequence.size() < 4) continue;
        const size_t start = sequence.size() - 4;
        if (sequence[start] == next[0] && sequence[start + 1] == next[1] && sequence[start + 2] == next[2] &&
            sequence[start + 3] == next[3]) {
            return static_cast<long>(start);
        }
    }
    return -1;
}

class DrawInputs : public PlayWorldTest {
protected:
    int capacity() const override { return 64; }

    // A hundred frames of play at `zoom`, drawn or not, from the same world,
    // seed and clock: threats, VIPs and pedestrians on and off the screen,
    // hit and miss markers, a citizen under the crosshair for the profile.
    InputsTaken run(float zoom, bool drawn) {
        resetWorld();
        const unsigned seed = 4242;
        srand(seed);
        useFakeClock(100000, 3);
        game.gameRunning = 1;
        game.gameStartTicks = 100000;
        game.simClock = 100000;
        game.zoom = zoom;
        game.targetZoom = zoom;
        updateCameraView();
        game.cameraX = 200.0f;
        game.cameraY = 200.0f;
        // Walkers as the game makes them, then one of each kind moved under
        // the crosshair and the rest left where they spawned (some off the
        // screen at close zooms); a hit and a miss marker beside the crosshair.
        for (AgentKind kind : {Threat, Vip, Pedestrian, Threat, Vip, Pedestrian}) spawnAgent(kind);
        const CrosshairPoint aim = crosshairPosition();
        for (int slot = 0; slot < 3; slot++) {
            game.agents[slot].x = aim.x + 0.5f * static_cast<float>(slot);
            game.agents[slot].y = aim.y;
        }
        placeAgent(6, HitMarker, aim.x + 5.0f, aim.y - 5.0f).timer = 300;
        placeAgent(7, MissMarker, aim.x - 5.0f, aim.y + 5.0f).timer = 300;
        game.drawsPlay = drawn;
        const int readsBefore = fakeClockReads();
        for (int frame = 0; frame < 100 && game.gameRunning; frame++) {
            advanceFakeTicks(16);
            runFrame();
        }
        InputsTaken taken;
        taken.clockReads = fakeClockReads() - readsBefore;
        taken.randDraws = drawsSince(seed);
        game.drawsPlay = true;
        return taken;
    }
};

// When this fails, a drawing change reads the clock or draws a random number
// where an undrawn frame does not: every committed journal would stop
// replaying, and the headless runner's --no-draw would give other lines.
// Drawing must take its times from what the frame already read (the HUD's
// `now`), and never call rand().
TEST_F(DrawInputs, DrawnAndUndrawnFramesTakeTheSameInputsAtEveryZoom) {
    const float zooms[] = {ClosestZoom, 0.25f, 0.5f, 0.75f, FarZoom, 1.25f, 1.5f, WidestZoom};
    for (float zoom : zooms) {
        const InputsTaken drawn = run(zoom, true);
        const InputsTaken undrawn = run(zoom, false);
        EXPECT_GT(drawn.clockReads, 0) << "zoom " << zoom;
        EXPECT_GE(drawn.randDraws, 0) << "zoom " << zoom << ": rand() moved past the search's reach";
        EXPECT_EQ(drawn.clockReads, undrawn.clockReads) << "zoom " << zoom << ": clock reads, drawn and undrawn";
        EXPECT_EQ(drawn.randDraws, undrawn.randDraws) << "zoom " << zoom << ": rand() draws, drawn and undrawn";
    }
}

} // namespace
