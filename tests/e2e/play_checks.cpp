// The checks of the end-to-end play test, run by tests/e2e/play.sh on what the real game showed, played and wrote.
//
// play.sh starts the game in Xvfb, presses the keys and takes the
// screenshots; it runs one test of this program at a time (--gtest_filter)
// with the file to look at in the environment:
//   WATCHPOST_E2E_SHOT         a screenshot, a 320x240 BMP
//   WATCHPOST_E2E_WORK         the folder of the live game's files (audio.raw,
//                              menu.log, game.out, live.wpj, live.lines, live.crc)
//   WATCHPOST_E2E_AUDIO_FROM   the byte of audio.raw from which the shot is looked for
//   WATCHPOST_E2E_STATUS       the game's exit status
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "floor/rules.h"
#include "loading/asset_decode.h"
#include "loading/data_file.h"
#include "test_support.h"
#include "view/text.h"

namespace {

// RGB565 colours as the game writes them.
const Uint16 BlackInk = 0x0000;
const Uint16 Crosshair = 0xFF00;
const Uint16 CoolingLine = 0xC000;
const Uint16 Border = 0x03E0; // (0, 127, 0)
const Uint16 Panel = 0x01E0;  // (0, 63, 0)
// Marks the pixels an expectation says nothing about; no screen uses it.
const Uint16 DontCare = 0x0821;

std::string environment(const char *name) {
    const char *value = getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string workFile(const std::string &name) { return environment("WATCHPOST_E2E_WORK") + "/" + name; }

// A screenshot read with the game's own picture reader and converted to the
// screen's format, as the game's RGB565 pixels were before X widened them.
class Screenshot {
public:
    std::vector<Uint16> pixels;

    bool load(const std::string &path) {
        LoadProblem problem;
        FileBytes file;
        if (readDataFile(path.c_str(), &file, &problem) != 0) {
            ADD_FAILURE() << path << ": " << problem.text;
            return false;
        }
        SDL_Surface *picture = decodePicture(LogoPicture, file.bytes, file.size, &problem);
        freeFileBytes(&file);
        if (picture == nullptr) {
            ADD_FAILURE() << path << ": " << problem.text;
            return false;
        }
        SDL_Surface *converted = SDL_ConvertSurface(picture, game.screen->format, SDL_SWSURFACE);
        SDL_FreeSurface(picture);
        if (converted == nullptr || converted->w != ScreenWidth || converted->h != ScreenHeight) {
            ADD_FAILURE() << path << " is not a " << ScreenWidth << "x" << ScreenHeight << " screenshot";
            SDL_FreeSurface(converted);
            return false;
        }
        pixels.resize(static_cast<size_t>(ScreenWidth * ScreenHeight));
        for (int y = 0; y < ScreenHeight; y++)
            for (int x = 0; x < ScreenWidth; x++)
                pixels[static_cast<size_t>(y * ScreenWidth + x)] =
                    static_cast<const Uint16 *>(converted->pixels)[y * (converted->pitch / 2) + x];
        SDL_FreeSurface(converted);
        return true;
    }

    Uint16 at(int x, int y) const { return pixels[static_cast<size_t>(y * ScreenWidth + x)]; }
};

// Screens of the live game: the expected pixels are drawn layer by layer
// with the game's own text drawing on a blank dummy screen, then every
// pixel they set must be in the screenshot.
class PlayScreens : public testing::Test {
protected:
    Screenshot shot;

    void SetUp() override {
        openDummyScreen();
        loadTestFonts();
        fillScreen(DontCare);
        ASSERT_TRUE(shot.load(environment("WATCHPOST_E2E_SHOT")));
    }
    void TearDown() override { freeTestFonts(); }

    static void rect(int x1, int y1, int x2, int y2, Uint16 colour) {
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++) setScreenPixel(x, y, colour);
    }

    // Every expected pixel as shown; the first five differences are named.
    void expectShown() {
        int expected = 0;
        int differing = 0;
        for (int y = 0; y < ScreenHeight; y++)
            for (int x = 0; x < ScreenWidth; x++) {
                const Uint16 want = screenPixel(x, y);
                if (want == DontCare) continue;
                expected++;
                if (shot.at(x, y) == want) continue;
                if (++differing <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << shot.at(x, y) << ", expected 0x" << want;
            }
        EXPECT_EQ(differing, 0) << differing << " of " << expected << " expected pixels differ";
    }
};

TEST_F(PlayScreens, TitlePromptOverItsShadowThatCarriesTheVersion) {
    drawText(2, 2, Black, "Push a button to start! (v1.1)");
    drawText(1, 1, White, "Push a button to start!");
    expectShown();
}

TEST_F(PlayScreens, HudAndIdleCrosshairAtZoom1) {
    drawText(0, 0, Yellow, "time:    00:");
    drawText(0, 21, Yellow, "Score 00000000");
    drawText(0, 28, Yellow, "FPS     ");
    drawText(0, 35, Yellow, "Zoom      100x");
    rect(0, 120, ScreenWidth, 121, Crosshair);
    rect(160, 0, 161, ScreenHeight, Crosshair);
    expectShown();
}

TEST_F(PlayScreens, CrosshairCoolingDownWithClosingLines) {
    rect(0, 120, 50, 121, BlackInk);
    rect(160, 205, 161, ScreenHeight, BlackInk);
    expectShown();
    bool above = false;
    bool below = false;
    for (int y = 40; y <= 200; y++) {
        if (shot.at(30, y) != CoolingLine) continue;
        above = above || y < 120;
        below = below || y > 120;
    }
    EXPECT_TRUE(above && below) << "no closing lines above and below the centre after a shot";
}

TEST_F(PlayScreens, IdleCrosshairAfterTheCooldown) {
    rect(0, 120, ScreenWidth, 121, Crosshair);
    rect(160, 0, 161, ScreenHeight, Crosshair);
    expectShown();
}

TEST_F(PlayScreens, ZoomedInOnce) {
    drawText(0, 35, Yellow, "Zoom      200x");
    expectShown();
}

TEST_F(PlayScreens, ZoomedInTwice) {
    drawText(0, 35, Yellow, "Zoom      400x");
    rect(0, 120, 50, 121, Crosshair);
    expectShown();
}

TEST_F(PlayScreens, GameOverForLeavingThePost) {
    rect(0, 0, ScreenWidth, 9, BlackInk);
    rect(0, 221, ScreenWidth, ScreenHeight, BlackInk);
    rect(0, 9, 24, 221, BlackInk);
    rect(301, 9, ScreenWidth, 221, BlackInk);
    rect(24, 9, 301, 10, Border);
    rect(24, 220, 301, 221, Border);
    rect(24, 9, 25, 221, Border);
    rect(300, 9, 301, 221, Border);
    rect(25, 10, 27, 220, Panel);
    rect(272, 10, 300, 220, Panel);
    drawText(90, 18, Green, "game over");
    drawShadowText(90, 38, "You left your post!");
    drawShadowText(90, 54, "The VIP protection bureau has found your ");
    drawShadowText(90, 62, "actions unacceptable, and thus has decided");
    drawShadowText(90, 70, "to let you go.");
    drawShadowText(90, 118, "Based on your score, your retirement will be:");
    drawShadowText(90, 166, "Stats:");
    expectShown();
}

// What the live game left behind once it ended.
TEST(LiveGame, ShotHeardAtVolumeDivisor8) {
    // The clip as the mixer plays it, read with the game's own reader.
    LoadProblem problem;
    FileBytes file;
    const std::string clipPath = buildDir() + "/data/twang.wav";
    ASSERT_EQ(readDataFile(clipPath.c_str(), &file, &problem), 0) << problem.text;
    SoundClip clip = {};
    int decoded = decodeClip(file.bytes, file.size, &clip, &problem);
    freeFileBytes(&file);
    ASSERT_EQ(decoded, 0) << problem.text;

    // 512 values from where the clip is loud enough to be unmistakable,
    // divided toward zero by the volume divisor 8 as the mixer does.
    int start = -1;
    for (int i = 0; i < clip.length && start < 0; i += 2)
        if (clip.samples[i] / 8 > 64 || clip.samples[i] / 8 < -64) start = i;
    ASSERT_GE(start, 0) << "the shot clip is too quiet to recognise";
    ASSERT_LE(start + 512, clip.length) << "the shot clip is too short to recognise";
    std::vector<int16_t> pattern;
    for (int i = start; i < start + 512; i++) pattern.push_back(static_cast<int16_t>(clip.samples[i] / 8));
    free(clip.samples);

    // The sound SDL's disk driver wrote from the shot on: signed 16-bit stereo.
    const std::string audio = readFile(workFile("audio.raw"));
    const size_t from = static_cast<size_t>(strtoul(environment("WATCHPOST_E2E_AUDIO_FROM").c_str(), nullptr, 10));
    ASSERT_GT(audio.size(), from) << "no sound was written after the shot";
    std::vector<int16_t> written((audio.size() - from) / 2);
    for (size_t i = 0; i < written.size(); i++)
        written[i] = static_cast<int16_t>(static_cast<uint8_t>(audio[from + 2 * i]) |
                                          static_cast<uint8_t>(audio[from + 2 * i + 1]) << 8);
    // Only at a whole stereo frame: left and right stay in their places.
    bool found = false;
    for (size_t at = 0; at + pattern.size() <= written.size() && !found; at += 2)
        found = std::equal(pattern.begin(), pattern.end(), written.begin() + static_cast<long>(at));
    EXPECT_TRUE(found) << "the shot clip at volume divisor 8 is not in the sound output";
}

TEST(LiveGame, LeftThroughTheMenuProgram) {
    EXPECT_EQ(environment("WATCHPOST_E2E_STATUS"), "0") << "the game's exit status";
    const std::string menuLog = readFile(workFile("menu.log"));
    EXPECT_NE(menuLog.find("\nargc=1\n"), std::string::npos) << "menu log: " << menuLog;
    EXPECT_NE(menuLog.find("gp2xmenu\n"), std::string::npos) << "menu log: " << menuLog;
    EXPECT_NE(readFile(workFile("game.out")).find("If you can read this then your Serial Cable is working!\n"), std::string::npos)
        << "no serial check line on standard output";
}

// The game just played, replayed headless from its journal: every presented
// screen and every per-second line must come out the same, in the same order.
TEST(LiveGame, ReplaysHeadlessToTheSameScreensAndLines) {
    const std::string replayLines = workFile("replay.lines");
    const std::string replayCrcs = workFile("replay.crc");
    ProcessResult replay = runProcess({toolBinary("watchpost-replay"), workFile("live.wpj"), "--lines", replayLines,
                                       "--frame-crcs", replayCrcs},
                                      {"ASAN_OPTIONS=detect_leaks=0"}, buildDir(), 600000);
    ASSERT_EQ(replay.status, 0) << "the live journal did not replay: " << replay.err;
    const std::string liveCrcs = readFile(workFile("live.crc"));
    const std::string liveLines = readFile(workFile("live.lines"));
    const long frames = std::count(liveCrcs.begin(), liveCrcs.end(), '\n');
    EXPECT_GT(frames, 100) << "screens recorded live";
    EXPECT_FALSE(liveLines.empty()) << "no per-second lines were written live";
    EXPECT_EQ(readFile(replayCrcs), liveCrcs) << "the replay showed other screens than the live game";
    EXPECT_EQ(readFile(replayLines), liveLines) << "the replay's per-second lines differ from the live game's";
    RecordProperty("screens", static_cast<int>(frames));
}

} // namespace
