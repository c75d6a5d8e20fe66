// Start-up failures, the serial line and the hand-over to the menu program, on the real binary.
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "shell_support.h"
#include "test_support.h"

namespace {

std::string menuLogPath(const char *name) {
    return buildDir() + "/menu-" + name + "-" + std::to_string(getpid()) + ".log";
}

TEST(Startup, UnknownVideoDriverIsFatalBeforeTheExitHandler) {
    std::string log = menuLogPath("nonesuch");
    remove(log.c_str());
    ProcessResult r = runProcess({gameBinary()}, {"SDL_VIDEODRIVER=nonesuch", "WATCHPOST_MENU_LOG=" + log}, buildDir());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("Unable to init SDL: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line only: " << r.err;
    EXPECT_EQ(r.out, "") << "the serial line comes after SDL_Init";
    EXPECT_EQ(readFile(log), "") << "the handler is registered only after SDL_Init succeeds";
}

TEST(Startup, QuitSignalEndsThroughTheMenuProgram) {
    // The signal reaches the title screen as SDL_QUIT, which leaves at once.
    std::string dir = makeOwnedDir();
    writeGoodData(dir);
    std::string log = menuLogPath("quit");
    remove(log.c_str());
    ProcessResult r = runProcess({gameBinary()}, {"WATCHPOST_MENU_LOG=" + log}, dir, 60000, 1500);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "If you can read this then your Serial Cable is working!\n");
    std::string menuDir = buildDir() + "/menu-stub";
    EXPECT_EQ(readFile(log), "cwd=" + menuDir + "\nargc=1\nargv0=" + menuDir + "/gp2xmenu\n");
    remove(log.c_str());
    removeOwnedDirs();
}

TEST(Startup, MissingFontStopsWithOneLineNamingIt) {
    // Every data file but the font (the logo comes before it).
    std::string dir = makeOwnedDir();
    writeGoodData(dir);
    remove((dir + "/data/font4x6.bmp").c_str());
    std::string log = menuLogPath("nofont");
    remove(log.c_str());
    ProcessResult r = runProcess({gameBinary()}, {"WATCHPOST_MENU_LOG=" + log}, dir);
    EXPECT_EQ(r.err.rfind("Unable to load data/font4x6.bmp: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // The exit handler ran and handed over to the menu (whose status we see).
    EXPECT_NE(readFile(log), "");
    remove(log.c_str());
    removeOwnedDirs();
}

} // namespace
