// The HUD: crosshair and its closing lines, status lines, the citizen profile and the readouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "sim/nav_graph.h"
#include "test_support.h"
#include "view/hud.h"
#include "view/text.h"
#include "view_test_support.h"

namespace {

const Uint16 background = 0x0841;
const uint32_t now = 1000000;

class HudTest : public testing::Test {
protected:
    Uint16 yellow = 0, green = 0, red = 0;
    SpawnPoint points[3] = {};

    void SetUp() override {
        resetGameState();
        openDummyScreen();
        loadTestFonts();
        useFakeClock(now);
        makeAgentTable(8);
        game.spawnPoints = points;
        game.spawnPointCount = 3;
        game.gameStartTicks = now;
        game.fpsStartTicks = now - 1000;
        // Seen already, so the counters do not flash unless a test wants it.
        game.lastVipCount = 0;
        game.lastThreatCount = 0;
        game.vipCountChangedAt = now - 10000;
        game.threatCountChangedAt = now - 10000;
        yellow = rgb565(255, 255, 0);
        green = rgb565(0, 255, 0);
        red = rgb565(255, 0, 0);
        fillScreen(background);
    }
    void TearDown() override {
        freeTestFonts();
    }

    void redraw() {
        fillScreen(background);
        drawHud();
    }
    std::string statusLine(int y) { return statusLine(y, yellow); }
    std::string statusLine(int y, Uint16 ink) { return readText(0, y, 14, ink); }
    std::string profileLine(int y) { return profileLine(y, yellow); }
    std::string profileLine(int y, Uint16 ink) { return readText(236, y, 20, ink); }
    bool blankProfileLine(int y) {
        for (int row = y; row < y + 6; row++)
            for (int x = 236; x < 320; x++)
                if (screenPixel(x, row) != background) return false;
        return true;
    }
    std::string fileId(int slot) {
        uint32_t v = agentIdentity(slot);
        char text[32];
        snprintf(text, sizeof text, "      %03X-%07X/%02X", (v * 7001337u) % 4096u, (v * 1337357u) % 268435456u,
                 (v * 70741u) % 256u);
        return text;
    }
};

TEST_F(HudTest, CrosshairClosesInAlongACubicWhileCoolingDown) {
    struct Case {
        int cooldown;
        int rows[2];
        int columns[2];
    } cases[] = {
        {3000, {200, 40}, {266, 54}},
        {1500, {130, 110}, {173, 146}},
        {1, {120, 120}, {160, 160}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cooldown);
        game.shotCooldown = c.cooldown;
        redraw();
        const bool closed = c.cooldown == 1;
        // The black centre lines, hidden under the red ones at the end.
        EXPECT_EQ(screenPixel(100, 120), closed ? 0xC000 : 0x0000);
        EXPECT_EQ(screenPixel(160, 150), closed ? 0xC000 : 0x0000);
        for (int row : c.rows)
            for (int x = 70; x < 230; x++) ASSERT_EQ(screenPixel(x, row), 0xC000) << x << "," << row;
        for (int column : c.columns)
            for (int y = 60; y < 240; y++) ASSERT_EQ(screenPixel(column, y), 0xC000) << column << "," << y;
        // Nothing between them.
        EXPECT_EQ(screenPixel(100, c.rows[0] + 1), background);
        EXPECT_EQ(screenPixel(c.columns[0] + 1, 230), background);
    }

    game.shotCooldown = 0;
    redraw();
    for (int x = 0; x < 320; x++) ASSERT_EQ(screenPixel(x, 120), 0xFF00) << x;
    for (int y = 0; y < 240; y++) ASSERT_EQ(screenPixel(160, y), 0xFF00) << y;
    EXPECT_EQ(screenPixel(100, 200), background);
    EXPECT_EQ(screenPixel(266, 100), background);
}

TEST_F(HudTest, ScoreShowsAtLeastEightDigitsAfterABlankOrMinus) {
    struct Case {
        int32_t score;
        const char *text;
    } cases[] = {
        {1000, "Score 00001000"},
        {-100, "Score-00000100"},
        {0, "Score 00000000"},
        {123456789, "Score123456789"},
    };
    for (const Case &c : cases) {
        game.score = c.score;
        redraw();
        EXPECT_EQ(readText(0, 21, static_cast<int>(std::string(c.text).size()), yellow), c.text);
    }
}

TEST_F(HudTest, ZoomLineShowsTheMagnificationInPercent) {
    struct Case {
        float zoom;
        const char *text;
    } cases[] = {
        {1.0f, "Zoom      100x"},
        {0.05f, "Zoom     2000x"},
        {0.75f, "Zoom      133x"},
        {1.75f, "Zoom       57x"},
    };
    for (const Case &c : cases) {
        game.zoom = c.zoom;
        redraw();
        EXPECT_EQ(statusLine(35), c.text);
    }
}

TEST_F(HudTest, ClockShowsMinutesAndSecondsOfGameTime) {
    struct Case {
        uint32_t gameTime;
        const char *text;
    } cases[] = {
        {0, "time:    00:00"},
        {59999, "time:    00:59"},
        {75 * 60000, "time:    75:00"},
        {100 * 60000 + 5000, "time:    100:05"},
    };
    for (const Case &c : cases) {
        game.gameStartTicks = now - c.gameTime;
        redraw();
        EXPECT_EQ(readText(0, 0, static_cast<int>(std::string(c.text).size()), yellow), c.text);
    }

    // The minutes and then the seconds each read the clock afresh: across a
    // minute's turn the game time of 59.999 s shows as 00:00.
    useFakeClock(now, 1); // drawHud's own reading of now, then 59999, then 60000
    game.gameStartTicks = now + 1 - 59999;
    redraw();
    EXPECT_EQ(readText(0, 0, 14, yellow), "time:    00:00");
}

TEST_F(HudTest, FrameRateIsTheMeanOverTheWindowAndTheWindowRestartsAfterAHundredFrames) {
    game.frameCount = 50;
    game.fpsStartTicks = now - 1000;
    redraw();
    EXPECT_EQ(statusLine(28), "FPS     50.000");
    EXPECT_EQ(game.frameCount, 50);
    EXPECT_EQ(game.fpsStartTicks, now - 1000);

    // No time yet in the window: the division gives infinity, and that is shown.
    game.frameCount = 3;
    game.fpsStartTicks = now;
    redraw();
    EXPECT_EQ(readText(0, 28, 11, yellow), "FPS     inf");

    game.frameCount = 100;
    game.fpsStartTicks = now - 2000;
    redraw();
    EXPECT_EQ(game.frameCount, 100);
    game.frameCount = 101;
    redraw();
    EXPECT_EQ(statusLine(28), "FPS     50.500");
    EXPECT_EQ(game.frameCount, 0);
    EXPECT_EQ(game.fpsStartTicks, now);
}

TEST_F(HudTest, CountersFlashForHalfASecondAfterAChange) {
    // As at process start: no count seen yet.
    game.lastVipCount = -1;
    game.lastThreatCount = -1;
    game.vipCountChangedAt = 0;
    game.threatCountChangedAt = 0;
    redraw(); // first frame: both counts differ from the -1
    EXPECT_EQ(game.lastVipCount, 0);
    EXPECT_EQ(game.vipCountChangedAt, now);
    EXPECT_EQ(statusLine(7, green), "VIPs         0");
    EXPECT_EQ(statusLine(14, red), "Threat       0");

    setFakeTicks(now + 499);
    redraw();
    EXPECT_EQ(statusLine(7, green), "VIPs         0");
    setFakeTicks(now + 500);
    redraw();
    EXPECT_EQ(statusLine(7), "VIPs         0");
    EXPECT_EQ(statusLine(14), "Threat       0");

    game.threatCount = 12;
    setFakeTicks(now + 800);
    redraw();
    EXPECT_EQ(statusLine(7), "VIPs         0");
    EXPECT_EQ(statusLine(14, red), "Threat      12");
    EXPECT_EQ(game.threatCountChangedAt, now + 800);
}

TEST_F(HudTest, ThreatProfileWithoutATarget) {
    Agent &a = game.agents[3];
    a.kind = Threat;
    a.x = 123.5f;
    a.y = 45.25f;
    a.target = -1;
    game.profiledAgent = &a;
    redraw();
    EXPECT_EQ(profileLine(0), "     Citizen profile");
    EXPECT_EQ(profileLine(14), "         Coordinates");
    EXPECT_EQ(profileLine(21), "     123.50 -  45.25");
    EXPECT_EQ(profileLine(35), "      Classification");
    EXPECT_EQ(profileLine(42, red), "        ** THREAT **");
    EXPECT_EQ(profileLine(56), "         Destination");
    EXPECT_EQ(profileLine(63), "             Unknown");
    EXPECT_EQ(profileLine(77), "         VPB file ID");
    EXPECT_EQ(profileLine(84), fileId(3));
    EXPECT_TRUE(blankProfileLine(98));
    // The heading's black shadow one pixel lower shows below the red.
    int shadow = 0;
    for (int y = 43; y < 49; y++)
        for (int x = 236; x < 320; x++) shadow += screenPixel(x, y) == 0x0000;
    EXPECT_GT(shadow, 0);
}

TEST_F(HudTest, ThreatProfileWithItsTargetVip) {
    Agent &vip = game.agents[1];
    vip.kind = Vip;
    vip.x = 300.25f;
    vip.y = 200.5f;
    Agent &a = game.agents[5];
    a.kind = Threat;
    a.x = 10.0f;
    a.y = 20.0f;
    a.target = 1;
    game.profiledAgent = &a;
    redraw();
    EXPECT_EQ(profileLine(42, red), "        ** THREAT **");
    EXPECT_EQ(profileLine(56), "         Destination");
    EXPECT_EQ(profileLine(63), "     300.25 - 200.50");
    EXPECT_EQ(profileLine(77), "            Distance");
    char distanceText[32];
    snprintf(distanceText, sizeof distanceText, "     %15.2f", static_cast<double>(distance(300.25f, 200.5f, 10.0f, 20.0f)));
    EXPECT_EQ(profileLine(84), distanceText);
    EXPECT_EQ(profileLine(98), "         VPB file ID");
    EXPECT_EQ(profileLine(105), fileId(5));
}

TEST_F(HudTest, VipProfileShowsItsDestination) {
    points[2] = {400, 300, 0, VipPoint};
    Agent &a = game.agents[0];
    a.kind = Vip;
    a.x = 100.0f;
    a.y = 300.0f;
    a.target = 2;
    game.profiledAgent = &a;
    redraw();
    EXPECT_EQ(profileLine(42, green), "             - VIP -");
    EXPECT_EQ(profileLine(56), "         Destination");
    EXPECT_EQ(profileLine(63), "     400.00 - 300.00");
    EXPECT_EQ(profileLine(77), "            Distance");
    EXPECT_EQ(profileLine(84), "              300.00");
    EXPECT_EQ(profileLine(98), "           Net worth");
    EXPECT_EQ(profileLine(105), "          Classified");
}

TEST_F(HudTest, PedestrianAndMarkerProfiles) {
    Agent &a = game.agents[6];
    a.kind = Pedestrian;
    a.x = 1.0f;
    a.y = 2.0f;
    game.profiledAgent = &a;
    redraw();
    EXPECT_EQ(profileLine(42), "             Citizen");
    EXPECT_EQ(profileLine(56), "           Net worth");
    char worth[32];
    snprintf(worth, sizeof worth, "%17u KC", (agentIdentity(6) * 1337357u) % 71937u);
    EXPECT_EQ(profileLine(63), worth);

    a.kind = HitMarker;
    redraw();
    EXPECT_EQ(profileLine(42), "              Splat.");
    EXPECT_TRUE(blankProfileLine(56));

    a.kind = MissMarker;
    redraw();
    EXPECT_EQ(profileLine(42, 0x0000), "         Missed shot");
    EXPECT_TRUE(blankProfileLine(56));
    EXPECT_EQ(profileLine(0), "     Citizen profile");
}

TEST_F(HudTest, ReadoutsMixTheClockWithSaturatedCameraProducts) {
    struct Case {
        uint32_t ticks;
        float cameraX, cameraY, targetZoom;
        const char *lines[8];
    } cases[] = {
        {0x12345678u, 0.0f, 0.0f, 1.0f,
         {"  1c71c5a4", "  e26af317", "  12345678", "  777771a4", "  fdb97531", "  fedcba99", "  33329880",
          "  7f6e5d4c"}},
        // A tick count past 2^31 is shifted as a negative number.
        {0x80000010u, -100.0f, 100.0f, 0.05f,
         {"  200002bc", "  70000a72", "  80000010", "  40009a38", "  8ffffffe", "  87fffffe", "     fff00",
          "  10009510"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ticks);
        setFakeTicks(c.ticks);
        game.gameStartTicks = c.ticks;
        game.fpsStartTicks = c.ticks - 1000;
        game.vipCountChangedAt = game.threatCountChangedAt = c.ticks - 10000;
        game.cameraX = c.cameraX;
        game.cameraY = c.cameraY;
        game.targetZoom = c.targetZoom;
        redraw();
        const int rows[8] = {0, 7, 14, 21, 28, 35, 42, 49};
        for (int i = 0; i < 8; i++) EXPECT_EQ(readText(280, rows[i], 10, yellow), c.lines[i]) << i;
    }
}

TEST_F(HudTest, EverySlotHasItsOwnFixedIdentity) {
    std::set<uint32_t> seen;
    for (int slot = 0; slot < 1024; slot++) {
        seen.insert(agentIdentity(slot));
        EXPECT_EQ(agentIdentity(slot), agentIdentity(slot));
    }
    EXPECT_EQ(seen.size(), 1024u);
}

} // namespace
