// Loading every data file: what is kept, converted and prepared, and how bad data stops the start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "floor/game_state.h"
#include "shell/assets.h"
#include "shell_support.h"
#include "sim/nav_graph.h"
#include "test_support.h"

namespace {


class LoadAssets : public testing::Test {
protected:
    std::string dir;
    std::string data;

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        resetGameState();
        openDummyScreen();
        dir = makeOwnedDir();
        data = dir + "/data";
        writeGoodData(dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        useFakeClock(1000, 1);
    }
    void TearDown() override {
        releaseAssets();
        ASSERT_EQ(chdir(buildDir().c_str()), 0);
        removeOwnedDirs();
        resetGameState();
    }

    static std::vector<int16_t> clipValues(const SoundClip &clip) {
        return std::vector<int16_t>(clip.samples, clip.samples + clip.length);
    }
};

TEST_F(LoadAssets, GoodDataIsLoadedConvertedAndTheFirstGamePrepared) {
    fillScreen(0x1234);
    loadAssets();

    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), 0);
    for (SDL_Surface *font : game.fonts) ASSERT_NE(font, nullptr);
    // The "Loading.." bar is on the screen, the rest untouched.
    EXPECT_EQ(screenPixel(0, 0), rgb565(255, 255, 255));
    EXPECT_EQ(screenPixel(89, 9), rgb565(255, 255, 255));
    EXPECT_EQ(screenPixel(90, 0), 0x1234);
    EXPECT_EQ(screenPixel(0, 10), 0x1234);

    ASSERT_NE(game.cityMap, nullptr);
    EXPECT_EQ(game.cityMap->w, 800);
    EXPECT_EQ(game.cityMap->h, 600);
    EXPECT_EQ(game.cityMap->format->BitsPerPixel, 16);
    Uint16 *city = static_cast<Uint16 *>(game.cityMap->pixels);
    int cityPitch = game.cityMap->pitch / 2;
    EXPECT_EQ(city[0], rgb565(0, 0, 0));
    EXPECT_EQ(city[599 * cityPitch + 799], rgb565(((99 + 74) * 16) & 255, ((99 + 74) * 16) & 255, ((99 + 74) * 16) & 255));
    EXPECT_EQ(city[8 * cityPitch + 16], rgb565(48, 48, 48));

    ASSERT_NE(game.spriteSheet, nullptr);
    EXPECT_EQ(game.spriteSheet->format->BitsPerPixel, 16);
    EXPECT_EQ(game.spriteSheet->h, 1088);
    EXPECT_EQ(static_cast<Uint16 *>(game.spriteSheet->pixels)[0], rgb565(200, 100, 50));

    // The AI map keeps its palette indices as they are in the file.
    ASSERT_NE(game.aiMap, nullptr);
    EXPECT_EQ(game.aiMap->format->BitsPerPixel, 8);
    Uint8 *map = static_cast<Uint8 *>(game.aiMap->pixels);
    EXPECT_EQ(map[100 * game.aiMap->pitch + 100], 4);
    EXPECT_EQ(map[300 * game.aiMap->pitch + 400], 5);

    // The graph is built from it, and the first game filled from the graph.
    EXPECT_EQ(game.waypointCount, 4);
    EXPECT_EQ(game.vipPointCount, 2);
    EXPECT_NE(game.agents, nullptr);
    EXPECT_EQ(game.agentCapacity, 1024);
    EXPECT_EQ(game.gameRunning, 1);
    int pedestrians = 0;
    for (int i = 0; i < game.agentCapacity; i++) pedestrians += game.agents[i].kind == Pedestrian;
    EXPECT_EQ(pedestrians, 768);

    // Lengths count 16-bit values: half the byte length of each file's data.
    EXPECT_EQ(clipValues(game.zoomInClip), goodClipValues("camera_in.wav"));
    EXPECT_EQ(clipValues(game.zoomOutClip), goodClipValues("camera_out.wav"));
    EXPECT_EQ(clipValues(game.shotClip), goodClipValues("twang.wav"));
    EXPECT_EQ(game.zoomInClip.length, 1000);
}

TEST_F(LoadAssets, ClipsInOtherFormatsAreConvertedToStereo16BitAt44100) {
    // 300 unsigned 8-bit mono values at +64: 300 stereo frames of about +16384.
    writeWav(data + "/camera_out.wav", 1, 8, 44100, std::vector<uint8_t>(300, 0xc0));
    // 16-bit stereo at half the rate: twice as many frames once converted (the
    // resampler leaves a ripple well under 1%).
    std::vector<uint8_t> slow;
    for (int i = 0; i < 2000; i++) {
        slow.push_back(0x40); // 8000, little-endian
        slow.push_back(0x1f);
    }
    writeWav(data + "/twang.wav", 2, 16, 22050, slow);
    // An odd byte count in a 16-bit stereo file is not converted and halves down.
    std::vector<uint8_t> odd(41, 0);
    writeWav(data + "/camera_in.wav", 2, 16, 44100, odd);

    loadAssets();

    ASSERT_EQ(game.zoomOutClip.length, 600);
    for (int i = 0; i < 600; i++) EXPECT_NEAR(game.zoomOutClip.samples[i], 16384, 2) << i;

    EXPECT_NEAR(game.shotClip.length, 4000, 16);
    EXPECT_EQ(game.shotClip.length % 2, 0) << "whole stereo frames";
    for (int i = 100; i < game.shotClip.length - 100; i++) EXPECT_NEAR(game.shotClip.samples[i], 8000, 80) << i;

    EXPECT_EQ(game.zoomInClip.length, 20);
}

// Each kind of bad data file: what is written over the good set, and the one
// line that must name the file.
struct BadData {
    const char *name;
    std::function<void(const std::string &data)> spoil;
    const char *message; // regular expression for the whole of standard error
};

// Shown in test listings instead of the record's bytes.
void PrintTo(const BadData &value, std::ostream *out) { *out << value.name; }

void writeGarbage(const std::string &path) { writeBytes(path, "this is not what it claims to be\n"); }

const BadData badData[] = {
    {"MissingLogo", [](const std::string &d) { remove((d + "/logoscreen.bmp").c_str()); },
     "^Unable to load data/logoscreen\\.bmp: [^\n]+\n$"},
    {"MissingFont", [](const std::string &d) { remove((d + "/font4x6.bmp").c_str()); },
     "^Unable to load data/font4x6\\.bmp: [^\n]+\n$"},
    {"FontNotPalettised", [](const std::string &d) { saveBmp(makeRgbSurface(4, 546, 0, 0, 0), d + "/font4x6.bmp"); },
     "^Unable to load data/font4x6\\.bmp: [^\n]*8-bit[^\n]*\n$"},
    {"FontWithNinetyCells", [](const std::string &d) { saveBmp(make8BitSurface(4, 545, 1), d + "/font4x6.bmp"); },
     "^Unable to load data/font4x6\\.bmp: [^\n]* 90 cells[^\n]*\n$"},
    {"MissingCity", [](const std::string &d) { remove((d + "/citee2.bmp").c_str()); },
     "^Unable to load data/citee2\\.bmp: [^\n]+\n$"},
    {"UndecodableCity", [](const std::string &d) { writeGarbage(d + "/citee2.bmp"); },
     "^Unable to load data/citee2\\.bmp: [^\n]+\n$"},
    {"CityOfWrongSize", [](const std::string &d) { saveBmp(make8BitSurface(800, 599), d + "/citee2.bmp"); },
     "^Unable to load data/citee2\\.bmp: [^\n]*800x599[^\n]*\n$"},
    {"SpriteSheetTooNarrow", [](const std::string &d) { saveBmp(make8BitSurface(31, 1088), d + "/charseq.bmp"); },
     "^Unable to load data/charseq\\.bmp: [^\n]*31x1088[^\n]*\n$"},
    {"SpriteSheetTooShort", [](const std::string &d) { saveBmp(make8BitSurface(32, 1087), d + "/charseq.bmp"); },
     "^Unable to load data/charseq\\.bmp: [^\n]*32x1087[^\n]*\n$"},
    {"MissingAiMap", [](const std::string &d) { remove((d + "/aimap.bmp").c_str()); },
     "^Unable to load data/aimap\\.bmp: [^\n]+\n$"},
    {"AiMapNot8Bit", [](const std::string &d) { saveBmp(makeRgbSurface(800, 600, 0, 0, 0), d + "/aimap.bmp"); },
     "^Unable to load data/aimap\\.bmp: [^\n]*24-bit 800x600[^\n]*\n$"},
    {"AiMapOfWrongSize", [](const std::string &d) { saveBmp(make8BitSurface(799, 600), d + "/aimap.bmp"); },
     "^Unable to load data/aimap\\.bmp: [^\n]*8-bit 799x600[^\n]*\n$"},
    {"AiMapWithoutVipPoints",
     [](const std::string &d) {
         SDL_Surface *map = SDL_LoadBMP((d + "/aimap.bmp").c_str());
         setPixel8(map, 200, 200, MapOpen);
         setPixel8(map, 600, 400, MapOpen);
         saveBmp(map, d + "/aimap.bmp");
     },
     "^Unable to load data/aimap\\.bmp: no VIP point \\(value 3\\)\n$"},
    {"MissingZoomInClip", [](const std::string &d) { remove((d + "/camera_in.wav").c_str()); },
     "^Unable to load data/camera_in\\.wav: [^\n]+\n$"},
    {"UndecodableShotClip", [](const std::string &d) { writeGarbage(d + "/twang.wav"); },
     "^Unable to load data/twang\\.wav: [^\n]+\n$"},
};

class BadDataFile : public LoadAssets, public testing::WithParamInterface<BadData> {};

// Runs the whole title sequence with no menu program, so the status of
// exit() is what the test sees. Should loading pass, the title screen
// starts at once (the clock leaps) and the status is 7.
void startTitleWithoutMenu() {
    armExitWithoutMenu();
    useFakeClock(0, 1000);
    SDL_Event release = keyEvent(SDLK_a, false);
    SDL_PushEvent(&release);
    showTitleScreen();
    exit(7);
}

TEST_P(BadDataFile, StopsWithOneLineNamingTheFileAndStatusOne) {
    GetParam().spoil(data);
    EXPECT_EXIT(startTitleWithoutMenu(), testing::ExitedWithCode(1), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Loading, BadDataFile, testing::ValuesIn(badData),
                         [](const testing::TestParamInfo<BadData> &info) { return std::string(info.param.name); });

TEST_F(LoadAssets, GeneratedGameDataPassesEveryCheck) {
    ASSERT_EQ(chdir(buildDir().c_str()), 0);
    EXPECT_EXIT(startTitleWithoutMenu(), testing::ExitedWithCode(7), "^$");
}

TEST_F(LoadAssets, GoodDataPassesTheSameRoute) {
    // The route the bad-data cases take, with nothing spoiled.
    EXPECT_EXIT(startTitleWithoutMenu(), testing::ExitedWithCode(7), "^$");
}

} // namespace
