// F12's screenshot: a new PNG in the pictures folder, pixel for pixel the frame, never over another; a folder it cannot write costs one line.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/screenshot.h"
#include "floor/game_state.h"
#include "kept_environment.h"
#include "png_reading.h"
#include "record/run_report.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// A test's own home and config folder, gone when it ends.
struct PlayerFolders {
    KeptEnvironment keep{"HOME", "XDG_CONFIG_HOME"};
    std::string root, home, config;
    explicit PlayerFolders(const char *name) {
        root = fs::temp_directory_path() / ("watchpost-shot-" + std::string(name) + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        home = root + "/home";
        config = root + "/config";
        fs::create_directories(home);
        fs::create_directories(config);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~PlayerFolders() { fs::remove_all(root); }
};

// The screen as the game has it on a desktop: 320x240, RGB565.
SDL_Surface *gameScreen() {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
}

void putPixel(SDL_Surface *s, int x, int y, Uint16 v) {
    reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(s->pixels) + y * s->pitch)[x] = v;
}

Uint16 getPixel(SDL_Surface *s, int x, int y) {
    return reinterpret_cast<const Uint16 *>(static_cast<const Uint8 *>(s->pixels) + y * s->pitch)[x];
}

std::vector<std::string> filesIn(const std::string &folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Shot {
    bool saved;
    std::string out, err;
};

Shot shoot(SDL_Surface *screen) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool saved = saveScreenshot(screen);
    return {saved, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// 76,800 pixels hold every one of the 65,536 RGB565 values: each must come
// back from the PNG, narrowed again, as it was, and the frame's CRC with it.
TEST(Screenshot, EveryPixelNarrowsBackToTheFrameAndItsCrc) {
    PlayerFolders folders("pixels");
    SDL_Surface *screen = gameScreen();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 320 * 240; i++) putPixel(screen, i % 320, i / 320, static_cast<Uint16>((i * 40503u) & 0xFFFF));
    Shot shot = shoot(screen);
    ASSERT_TRUE(shot.saved) << shot.err;
    EXPECT_EQ(shot.err, "");
    std::vector<std::string> names = filesIn(folders.home + "/Pictures");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex("watchpost-[0-9]{8}-[0-9]{6}\\.png"))) << names[0];
    const std::string path = folders.home + "/Pictures/" + names[0];
    EXPECT_EQ(shot.out, "watchpost: screenshot saved as " + path + "\n");
    ReadPng png = readPng(readFile(path));
    ASSERT_EQ(png.problem, "");
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 240);
    SDL_Surface *back = gameScreen();
    int wrong = 0;
    for (int i = 0; i < 320 * 240; i++) {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(png.rgb.data()) + 3 * i;
        Uint16 narrowed = static_cast<Uint16>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
        putPixel(back, i % 320, i / 320, narrowed);
        if (narrowed != getPixel(screen, i % 320, i / 320) && wrong++ < 5) ADD_FAILURE() << "pixel " << i << " changed";
    }
    EXPECT_EQ(wrong, 0);
    // The frame's CRC is the one --frame-crcs writes, taken of game.screen.
    SDL_Surface *kept = game.screen;
    game.screen = screen;
    uint32_t frame = screenCrc32();
    game.screen = back;
    EXPECT_EQ(screenCrc32(), frame);
    game.screen = kept;
    // Black and white stay black and white: a viewer shows no tint.
    putPixel(screen, 0, 0, 0x0000);
    putPixel(screen, 1, 0, 0xFFFF);
    SDL_FreeSurface(back);
    Shot ends = shoot(screen);
    ASSERT_TRUE(ends.saved) << ends.err;
    for (const std::string &name : filesIn(folders.home + "/Pictures")) {
        if (name == names[0]) continue;
        ReadPng second = readPng(readFile(folders.home + "/Pictures/" + name));
        ASSERT_EQ(second.problem, "");
        EXPECT_EQ(second.rgb.substr(0, 6), std::string("\x00\x00\x00\xff\xff\xff", 6));
    }
    SDL_FreeSurface(screen);
}

// Shots in the same second, or a file of the same name already there (a
// game started twice): each shot is a new file, none written over.
TEST(Screenshot, ANewFileEveryTimeNeverOverAnother) {
    PlayerFolders folders("many");
    const std::string pictures = folders.home + "/Pictures";
    fs::create_directories(pictures);
    // The names the next seconds would take, already there.
    time_t now = time(nullptr);
    std::vector<std::string> sentinels;
    for (int ahead = 0; ahead < 3; ahead++) {
        time_t t = now + ahead;
        struct tm when;
        localtime_r(&t, &when);
        char name[64];
        strftime(name, sizeof name, "watchpost-%Y%m%d-%H%M%S.png", &when);
        FILE *file = fopen((pictures + "/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs("kept", file);
        fclose(file);
        sentinels.push_back(name);
    }
    SDL_Surface *screen = gameScreen();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> said;
    for (int i = 0; i < 4; i++) {
        SDL_FillRect(screen, nullptr, static_cast<Uint32>(0x1111 * (i + 1)));
        Shot shot = shoot(screen);
        ASSERT_TRUE(shot.saved) << shot.err;
        said.push_back(shot.out);
    }
    for (const std::string &name : sentinels) EXPECT_EQ(readFile(pictures + "/" + name), "kept") << name << " was written over";
    std::vector<std::string> names = filesIn(pictures);
    EXPECT_EQ(names.size(), sentinels.size() + 4);
    int numbered = 0;
    for (const std::string &name : names) {
        if (std::find(sentinels.begin(), sentinels.end(), name) != sentinels.end()) continue;
        EXPECT_TRUE(std::regex_match(name, std::regex("watchpost-[0-9]{8}-[0-9]{6}-[0-9]+\\.png"))) << name;
        numbered++;
        ReadPng png = readPng(readFile(pictures + "/" + name));
        EXPECT_EQ(png.problem, "") << name;
        // Each file says it on standard output, once.
        int times = 0;
        for (const std::string &out : said) times += out == "watchpost: screenshot saved as " + pictures + "/" + name + "\n";
        EXPECT_EQ(times, 1) << name;
    }
    EXPECT_EQ(numbered, 4);
    SDL_FreeSurface(screen);
}

struct UnwritableCase {
    const char *why;
    const char *userDirs; // user-dirs.dirs, or null
    bool picturesIsAFile; // ~/Pictures a plain file
    bool noHome;
};

// The game plays on whatever the folder is: one line on standard error,
// nothing on standard output, no file anywhere, false to the caller.
TEST(Screenshot, AFolderThatCannotBeWrittenCostsOneLine) {
    const UnwritableCase cases[] = {
        {"~/Pictures is a file", nullptr, true, false},
        {"user-dirs.dirs names a folder under a file", "XDG_PICTURES_DIR=\"$HOME/afile/shots\"\n", false, false},
        {"user-dirs.dirs names a folder under /proc", "XDG_PICTURES_DIR=\"/proc/watchpost-shots\"\n", false, false},
        {"no home folder at all", nullptr, false, true},
    };
    SDL_Surface *screen = gameScreen();
    ASSERT_NE(screen, nullptr);
    for (const UnwritableCase &c : cases) {
        PlayerFolders folders("unwritable");
        if (c.picturesIsAFile) {
            FILE *file = fopen((folders.home + "/Pictures").c_str(), "wb");
            ASSERT_NE(file, nullptr);
            fclose(file);
        }
        FILE *file = fopen((folders.home + "/afile").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fclose(file);
        if (c.userDirs != nullptr) {
            FILE *dirs = fopen((folders.config + "/user-dirs.dirs").c_str(), "wb");
            ASSERT_NE(dirs, nullptr);
            fputs(c.userDirs, dirs);
            fclose(dirs);
        }
        if (c.noHome) {
            unsetenv("HOME");
            unsetenv("XDG_CONFIG_HOME");
        }
        Shot shot = shoot(screen);
        EXPECT_FALSE(shot.saved) << c.why;
        EXPECT_EQ(shot.out, "") << c.why;
        EXPECT_TRUE(std::regex_match(shot.err, std::regex("watchpost: cannot save a screenshot in [^\n]*: [^\n]*; the game plays on\n")))
            << c.why << ": " << shot.err;
        for (const auto &entry : fs::recursive_directory_iterator(folders.root)) {
            EXPECT_NE(entry.path().extension(), ".png") << c.why << ": " << entry.path() << " was left";
        }
    }
    SDL_FreeSurface(screen);
}

} // namespace
