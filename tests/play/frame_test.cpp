// The frame driver with a controlled clock: ticks and carried remainder, per-slot order, the
// end of a game inside a frame, the shot cooldown on game time, and the spawn schedule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "floor/rules.h"
#include "play/frame.h"
#include "play_world.h"
#include "shell/game_over.h"
#include "test_support.h"

namespace {

const Uint16 idleCrosshair = 0xFF00;

class FrameTest : public PlayWorldTest {
protected:
    void arrange() override { fillScreen(0x1234); }
    // A hit marker far from every other: at zoom 1 it is drawn as an 8x8 box.
    Agent &marker(int slot, float x, float y) {
        Agent &agent = placeAgent(slot, HitMarker, x, y);
        agent.timer = 100;
        return agent;
    }
    static Uint16 hitMarkerColour() { return rgb565(159, 0, 0); }
};

TEST_F(FrameTest, UnderTenMillisecondsNothingStepsButTheFrameIsDrawnAndCounted) {
    marker(0, 40.0f, 40.0f);
    game.profiledAgent = &game.agents[0];
    setFakeTicks(100009);
    runFrame();
    EXPECT_EQ(game.agents[0].timer, 100);
    EXPECT_EQ(game.simClock, 100000);
    EXPECT_EQ(game.swayClock, 0);
    EXPECT_EQ(game.frameCount, 1);
    EXPECT_EQ(game.profiledAgent, nullptr) << "cleared at the start of every frame";
    EXPECT_EQ(screenPixel(100, 100), cityColour) << "city view drawn";
    EXPECT_EQ(screenPixel(40, 40), hitMarkerColour()) << "agent drawn";
    EXPECT_EQ(screenPixel(5, 120), idleCrosshair) << "HUD drawn";
}

TEST_F(FrameTest, ThirtyFiveMillisecondsRunThreeStepsAndThreeTicksAndCarryFive) {
    marker(0, 40.0f, 40.0f);
    marker(7, 60.0f, 40.0f);
    setFakeTicks(100035);
    runFrame();
    EXPECT_EQ(game.agents[0].timer, 97);
    EXPECT_EQ(game.agents[7].timer, 97);
    EXPECT_EQ(game.simClock, 100030);
    EXPECT_EQ(game.swayClock, 30) << "one camera pan per tick";
    setFakeTicks(100039);
    runFrame();
    EXPECT_EQ(game.agents[0].timer, 97);
    EXPECT_EQ(game.simClock, 100030);
    setFakeTicks(100040);
    runFrame();
    EXPECT_EQ(game.agents[0].timer, 96);
    EXPECT_EQ(game.simClock, 100040);
    EXPECT_EQ(game.frameCount, 3);
}

TEST_F(FrameTest, CameraPansOncePerTick) {
    game.inputFlags = PanRight;
    setFakeTicks(100020);
    runFrame();
    float v1 = 3.5f / 21.0f;
    float x1 = v1;
    float v2 = (3.5f + v1 * 20.0f) / 21.0f;
    EXPECT_FLOAT_EQ(game.cameraX, x1 + v2);
    EXPECT_FLOAT_EQ(game.panVelocityX, v2);
}

TEST_F(FrameTest, CooldownLosesTenMillisecondsPerTickNotTheCarriedRemainder) {
    game.shotCooldown = 3000;
    game.simClock = 1000;
    game.gameStartTicks = 1000;
    setFakeTicks(1005);
    runFrame();
    EXPECT_EQ(game.shotCooldown, 3000);
    setFakeTicks(1012);
    runFrame();
    EXPECT_EQ(game.shotCooldown, 2990);
    EXPECT_EQ(game.simClock, 1010);
    setFakeTicks(1018);
    runFrame();
    EXPECT_EQ(game.shotCooldown, 2990) << "the 8 ms carried are not taken off again";
    setFakeTicks(1045);
    runFrame();
    EXPECT_EQ(game.shotCooldown, 2960);
    setFakeTicks(5000);
    runFrame();
    EXPECT_EQ(game.shotCooldown, 0) << "never below 0";
}

TEST_F(FrameTest, CooldownLastsThreeSecondsOfGameTimeAtAnyFrameRate) {
    for (uint32_t frameMs : {2u, 7u, 45u}) {
        resetWorld();
        game.shotCooldown = ShotCooldownMs;
        uint32_t t = 100000;
        while (game.shotCooldown > 0 && t < 110000) {
            t += frameMs;
            setFakeTicks(t);
            runFrame();
        }
        // It runs out in the frame whose ticks bring the game time to 3000 ms.
        EXPECT_GE(game.simClock - 100000, ShotCooldownMs) << frameMs << " ms frames";
        EXPECT_LT(game.simClock - 100000, ShotCooldownMs + static_cast<int32_t>(frameMs) + TickMs) << frameMs << " ms frames";
    }
}

TEST_F(FrameTest, ClockBehindSimClockRunsNoTicks) {
    marker(0, 40.0f, 40.0f);
    game.shotCooldown = 500;
    setFakeTicks(99950);
    runFrame();
    EXPECT_EQ(game.agents[0].timer, 100);
    EXPECT_EQ(game.simClock, 100000);
    EXPECT_EQ(game.shotCooldown, 500);
}

// Slot 2 holds a threat one city pixel from the VIP it hunts; its first step
// catches the VIP and records the verdict. Zoomed in, drawing an agent under
// the crosshair makes it the profiled one, the last drawn winning: markers
// there in slots 1 and 3 tell which slots were drawn.
TEST_F(FrameTest, GameEndedBySlotTwoStopsTheFrameThere) {
    game.zoom = 0.25f;
    game.targetZoom = 0.25f;
    marker(0, 40.0f, 40.0f);
    marker(1, 160.0f, 120.0f);
    Agent &threat = placeAgent(2, Threat, 200.0f, 200.0f);
    threat.target = 4;
    threat.waypoint = -1;
    threat.speed = 0.05f;
    marker(3, 160.0f, 120.0f);
    Agent &vip = placeAgent(4, Vip, 201.0f, 200.0f);
    vip.target = 1;
    vip.waypoint = 1;
    marker(5, 100.0f, 40.0f);
    game.threatCount = 1;
    game.vipCount = 1;
    game.profiledAgent = &game.agents[5];
    setFakeTicks(100030);
    runFrame();

    EXPECT_EQ(game.gameRunning, 0);
    EXPECT_EQ(game.verdict, VipKilled);
    EXPECT_EQ(game.score, -10000);
    EXPECT_EQ(game.agents[2].kind, Free);
    EXPECT_EQ(game.agents[4].kind, Free);
    // Slots before the catch took their steps and were drawn; later slots
    // were neither stepped nor drawn.
    EXPECT_EQ(game.agents[0].timer, 97);
    EXPECT_EQ(game.agents[1].timer, 97);
    EXPECT_EQ(game.agents[3].timer, 100);
    EXPECT_EQ(game.agents[5].timer, 100);
    EXPECT_EQ(game.profiledAgent, &game.agents[1]);
    // No ticks: no pan, no spawn schedule, simClock stays.
    EXPECT_EQ(game.simClock, 100000);
    EXPECT_EQ(game.swayClock, 0);
    EXPECT_EQ(game.frameCount, 1);
    // Nor was the HUD: the crosshair's row still shows the city.
    EXPECT_EQ(screenPixel(299, 120), cityColour);
    // The main loop shows the verdict next, over the whole screen.
    dismissNextVerdict();
    EXPECT_TRUE(showPendingVerdict());
    EXPECT_EQ(screenPixel(24, 9), rgb565(0, 127, 0));
    EXPECT_EQ(screenPixel(299, 120), rgb565(0, 63, 0));
    EXPECT_EQ(screenPixel(160, 215), rgb565(0, 63, 0));
}

// ---- The spawn schedule, one tick at a time, as the frame runs it.

class SpawnScheduleTest : public PlayWorldTest {
protected:
    int capacity() const override { return 256; }
    void arrange() override {
        game.gameStartTicks = 0;
        game.simClock = 0;
    }
    // Runs the schedule for the tick at game time g (simClock = gameStartTicks + g).
    void tickAt(int32_t g) {
        game.simClock = static_cast<int32_t>(game.gameStartTicks) + g;
        runSpawnSchedule();
    }
    static int vipsIn() {
        int n = 0;
        for (int i = 0; i < game.agentCapacity; i++) n += game.agents[i].kind == Vip;
        return n;
    }
};

TEST_F(SpawnScheduleTest, FirstVipAtTwoSecondsThenTheRuleEveryTwentySeconds) {
    game.nextThreatSpawn = 1e9f;
    tickAt(1990);
    EXPECT_EQ(game.vipCount, 0);
    EXPECT_EQ(game.nextVipSpawn, 2000.0f);
    tickAt(2000);
    EXPECT_EQ(game.vipCount, 1);
    EXPECT_EQ(vipsIn(), 1);
    EXPECT_EQ(game.nextVipSpawn, 22000.0f);
    tickAt(21990);
    EXPECT_EQ(game.nextVipSpawn, 22000.0f);
    tickAt(22000);
    EXPECT_EQ(game.nextVipSpawn, 42000.0f);
    // A schedule that fell behind catches up one due time per tick.
    game.vipCount = 0;
    for (int i = 0; i < game.agentCapacity; i++) game.agents[i].kind = Free;
    tickAt(90000);
    EXPECT_EQ(game.nextVipSpawn, 62000.0f);
    EXPECT_EQ(game.vipCount, 1);
    tickAt(90010);
    EXPECT_EQ(game.nextVipSpawn, 82000.0f);
    EXPECT_EQ(game.vipCount, 1);
}

// How many rand() values the VIP rule draws with `alive` VIPs (none spawned:
// the draw is above the chance, as it almost always is).
TEST_F(SpawnScheduleTest, VipRuleDrawsOnlyWhereTheCountMatches) {
    game.nextThreatSpawn = 1e9f;
    struct Case {
        int alive;
        int draws;
    } cases[] = {{3, 0}, {2, 1}, {1, 1}};
    for (const Case &c : cases) {
        for (int seed = 1; seed < 50; seed++) {
            srand(static_cast<unsigned>(seed));
            int first = rand();
            int second = rand();
            if (first < 8192) continue; // a seed that would spawn
            game.vipCount = c.alive;
            game.nextVipSpawn = 2000.0f;
            srand(static_cast<unsigned>(seed));
            tickAt(2000);
            EXPECT_EQ(game.vipCount, c.alive) << c.alive;
            EXPECT_EQ(game.nextVipSpawn, 22000.0f);
            EXPECT_EQ(rand(), c.draws == 0 ? first : second) << c.alive << " alive";
            break;
        }
    }
}

TEST_F(SpawnScheduleTest, ThreatAtEveryDueTimeWithTheIntervalOfThatMoment) {
    game.nextVipSpawn = 1e9f;
    game.threatCount = 40; // no limit on live threats
    std::vector<int32_t> spawnedAt;
    for (int32_t g = 0; g <= 20000; g += 10) {
        int before = game.threatCount;
        tickAt(g);
        if (game.threatCount != before) spawnedAt.push_back(g);
    }
    // Each due time adds the interval as it stands at that tick, before the
    // tick's own decay: 8000 less one for each simClock 0, 40, 80 ... passed.
    // 3000 + (8000 - 75) = 10925, due at the tick 10930;
    // 10925 + (8000 - 274) = 18651, due at the tick 18660;
    // 18651 + (8000 - 467) = 26184.
    ASSERT_EQ(spawnedAt.size(), 3u);
    EXPECT_EQ(spawnedAt[0], 3000);
    EXPECT_EQ(spawnedAt[1], 10930);
    EXPECT_EQ(spawnedAt[2], 18660);
    EXPECT_EQ(game.threatCount, 43);
    EXPECT_EQ(game.nextThreatSpawn, 26184.0f);
}

TEST_F(SpawnScheduleTest, IntervalDecaysOnSimClockEveryFortyMillisecondsDownToThreeThousand) {
    game.nextVipSpawn = 1e9f;
    game.nextThreatSpawn = 1e9f;
    struct Case {
        uint32_t start;
        int32_t simClock;
        float interval;
        float expected;
    } cases[] = {
        {0, 40, 8000.0f, 7999.0f},
        {0, 50, 8000.0f, 8000.0f},
        {15, 80, 5000.0f, 4999.0f}, // game time 65: the clock's own value counts
        {15, 55, 5000.0f, 5000.0f}, // game time 40, but simClock 55
        {0, 120, 3000.5f, 3000.0f},
        {0, 120, 3000.0f, 3000.0f},
        {0, 130, 2000.0f, 3000.0f}, // the floor holds on any tick
    };
    for (const Case &c : cases) {
        game.gameStartTicks = c.start;
        game.simClock = c.simClock;
        game.threatSpawnInterval = c.interval;
        runSpawnSchedule();
        EXPECT_EQ(game.threatSpawnInterval, c.expected) << c.simClock << " from " << c.interval;
    }
}

TEST_F(SpawnScheduleTest, IntervalReachesTheFloorAfterFiveThousandDecrements) {
    game.nextVipSpawn = 1e9f;
    game.nextThreatSpawn = 1e9f;
    for (int32_t g = 0; g < 200000; g += 10) tickAt(g);
    EXPECT_EQ(game.threatSpawnInterval, ThreatIntervalFloorMs);
    game.threatSpawnInterval = 8000.0f;
    for (int32_t g = 0; g < 199960; g += 10) tickAt(g);
    EXPECT_EQ(game.threatSpawnInterval, 3001.0f);
}

} // namespace
