// The exit handler on its own: safe with nothing loaded, and the status when the menu is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "shell/entry.h"
#include "shell/exit_menu.h"
#include "shell_support.h"
#include "test_support.h"

namespace {

void exitWithoutMenu() {
    // Every surface is null, as after a failed video mode.
    resetGameState();
    menuProgramPath = "/nonexistent/gp2xmenu";
    menuProgramDir = "/nonexistent";
    atexit(exitToMenu);
    exit(1);
}

// A build without a menu program (a browser's, Windows'): the handler
// finishes and returns, neither entering the menu's folder nor starting
// anything; status 3 when it came back in the folder it was called in.
void leaveWithEmptyMenuPath() {
    resetGameState();
    menuProgramPath = "";
    menuProgramDir = "/";
    char before[4096];
    char after[4096];
    if (getcwd(before, sizeof before) == nullptr) exit(5);
    exitToMenu();
    if (getcwd(after, sizeof after) == nullptr) exit(5);
    exit(strcmp(before, after) == 0 ? 3 : 4);
}

std::string withoutFont;

void startWithoutFont() {
    menuProgramPath = "/nonexistent/gp2xmenu";
    // Runs after the game's own exit handler, whose exec fails here.
    atexit(removeOwnedDirs);
    if (chdir(withoutFont.c_str()) != 0) abort();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char name[] = "watchpost";
    char *argv[] = {name, nullptr};
    gameMain(1, argv);
}

TEST(ExitToMenu, WithoutMenuProgramTheStatusOfExitStands) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithoutMenu(),
        testing::ExitedWithCode(1), "");
}

TEST(ExitToMenu, AnEmptyMenuPathStartsNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(leaveWithEmptyMenuPath(), testing::ExitedWithCode(3), "");
}

TEST(ExitToMenu, MissingFontInProcessGivesStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Every data file but the font (the logo comes before it).
    withoutFont = makeOwnedDir();
    writeGoodData(withoutFont);
    remove((withoutFont + "/data/font4x6.bmp").c_str());
    EXPECT_EXIT(startWithoutFont(),
        testing::ExitedWithCode(1), "^Unable to load data/font4x6.bmp: ");
    removeOwnedDirs();
}

} // namespace
