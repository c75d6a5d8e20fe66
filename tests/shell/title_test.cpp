// The title screen: what it shows while loading and after, and the inputs that start or leave.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "floor/game_state.h"
#include "shell/assets.h"
#include "shell_support.h"
#include "sim/nav_graph.h"
#include "test_support.h"
#include "view/text.h"

namespace {


std::vector<Uint16> copyScreen() {
    std::vector<Uint16> pixels;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) pixels.push_back(screenPixel(x, y));
    return pixels;
}

// The screen as it was at the first read of the clock, which is the end of
// loading (the new game takes its start time).
std::vector<Uint16> atFirstRead;
uint32_t snapshotTicks;

Uint32 snapshotClock() {
    if (atFirstRead.empty()) atFirstRead = copyScreen();
    uint32_t now = snapshotTicks;
    snapshotTicks += 600;
    return now;
}

class TitleScreen : public testing::Test {
protected:
    std::string dir;
    std::string log;

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        resetGameState();
        openDummyScreen();
        clearEvents();
        dir = makeOwnedDir();
        writeGoodData(dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        log = menuLogFor(testing::UnitTest::GetInstance()->current_test_info());
    }
    void TearDown() override {
        releaseAssets();
        clearEvents();
        remove(log.c_str());
        ASSERT_EQ(chdir(buildDir().c_str()), 0);
        removeOwnedDirs();
        resetGameState();
    }

    // The logo as the screen shows it when blitted whole at the top-left.
    static std::vector<Uint16> logoOnScreen() {
        SDL_Surface *logo = SDL_LoadBMP("data/logoscreen.bmp");
        SDL_FillRect(game.screen, nullptr, 0);
        SDL_BlitSurface(logo, nullptr, game.screen, nullptr);
        SDL_FreeSurface(logo);
        return copyScreen();
    }
};

TEST_F(TitleScreen, LoadingBarLiesOverTheLogoThenThePromptReplacesIt) {
    atFirstRead.clear();
    snapshotTicks = 5000;
    game.tickSource = snapshotClock;
    pushEvents({keyEvent(SDLK_a, false)});
    showTitleScreen();
    std::vector<Uint16> shown = copyScreen();
    EXPECT_EQ(game.gameRunning, 1) << "the first game is prepared during loading";

    std::vector<Uint16> logo = logoOnScreen();
    // While loading: the logo everywhere except the 90x10 white bar.
    ASSERT_EQ(atFirstRead.size(), logo.size());
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            size_t i = static_cast<size_t>(y * 320 + x);
            if (x < 90 && y < 10) continue;
            ASSERT_EQ(atFirstRead[i], logo[i]) << x << "," << y;
        }
    EXPECT_EQ(atFirstRead[0], rgb565(255, 255, 255));
    EXPECT_EQ(atFirstRead[9 * 320 + 89], rgb565(255, 255, 255));

    // After: the logo again with the prompt, white over its black copy, the
    // version showing only in black.
    drawText(2, 2, Black, "Push a button to start! (v1.1)");
    drawText(1, 1, White, "Push a button to start!");
    std::vector<Uint16> expected = copyScreen();
    int differences = 0;
    for (size_t i = 0; i < expected.size(); i++) differences += shown[i] != expected[i];
    EXPECT_EQ(differences, 0);
    // The prompt really is there: white ink in the first glyph row, and the
    // black suffix past the white text's end.
    int white = 0;
    int blackSuffix = 0;
    for (int y = 1; y < 9; y++)
        for (int x = 1; x < 125; x++) {
            Uint16 p = shown[static_cast<size_t>(y * 320 + x)];
            if (p == rgb565(255, 255, 255)) white++;
            if (p == 0 && x >= 2 + 23 * 4) blackSuffix++;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(blackSuffix, 20);
}

// One way the wait can go: the queued input, the clock's step per read, and
// how the process must end.
struct TitleInput {
    const char *name;
    uint32_t step;                  // ms per clock read; reads: new game, start of wait, then one per release
    std::vector<SDL_Event> events;  // queued before the title screen runs
    int quitAfterReads;             // send SIGTERM once the clock was read this often; -1 never
    int status;                     // 0: left through the menu program; 7: the title screen returned
};

// Shown in test listings instead of the record's bytes.
void PrintTo(const TitleInput &value, std::ostream *out) { *out << value.name; }

SDL_Event mouseRelease() {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_RELEASED;
    return event;
}

const TitleInput titleInputs[] = {
    // The release 501 ms after the prompt starts; 500 ms is not enough.
    {"KeyReleaseAfterHalfASecondStarts", 501, {keyEvent(SDLK_a, true), keyEvent(SDLK_a, false)}, -1, 7},
    {"ButtonReleaseAfterHalfASecondStarts", 501, {buttonEvent(3, true), buttonEvent(3, false)}, -1, 7},
    {"ReleasesWithinHalfASecondAreIgnored", 250, {keyEvent(SDLK_a, false), buttonEvent(12, false)}, 4, 0},
    {"PressesAndOtherEventsNeverStart", 1000,
     {keyEvent(SDLK_a, true), buttonEvent(3, true), buttonEvent(8, true), mouseRelease()}, 2, 0},
    // The press of an exit key or button is nothing special.
    {"ExitPressesDoNotLeave", 1000,
     {keyEvent(SDLK_x, true), keyEvent(SDLK_z, true), keyEvent(SDLK_ESCAPE, true), buttonEvent(8, true),
      buttonEvent(9, true), keyEvent(SDLK_b, false)},
     -1, 7},
    // Exit inputs leave at once, within the first half second too.
    {"XReleaseLeaves", 1, {keyEvent(SDLK_x, false)}, -1, 0},
    {"ZReleaseLeaves", 1, {keyEvent(SDLK_z, false)}, -1, 0},
    {"EscapeReleaseLeaves", 1, {keyEvent(SDLK_ESCAPE, false)}, -1, 0},
    {"StartReleaseLeaves", 1, {buttonEvent(8, false)}, -1, 0},
    {"SelectReleaseLeaves", 1, {buttonEvent(9, false)}, -1, 0},
    {"QuitLeaves", 1, {quitEvent()}, -1, 0},
    // The drain runs to the end: an exit queued behind a start still leaves.
    {"ExitBehindAStartLeaves", 1000, {keyEvent(SDLK_a, false), buttonEvent(9, false)}, -1, 0},
};

class TitleWait : public TitleScreen, public testing::WithParamInterface<TitleInput> {};

void runTitle(const TitleInput &input, const std::string &log) {
    armExitToMenu(log);
    useCountingClock(10000, input.step);
    for (SDL_Event event : input.events) SDL_PushEvent(&event);
    if (input.quitAfterReads >= 0) quitAfterReads(input.quitAfterReads);
    showTitleScreen();
    removeOwnedDirs();
    _exit(7);
}

TEST_P(TitleWait, EndsAsExpected) {
    const TitleInput &input = GetParam();
    remove(log.c_str());
    EXPECT_EXIT(runTitle(input, log), testing::ExitedWithCode(input.status), "");
    if (input.status == 0) {
        EXPECT_EQ(readFile(log), expectedMenuLog()) << "left through the menu program";
    } else {
        EXPECT_EQ(readFile(log), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Title, TitleWait, testing::ValuesIn(titleInputs),
                         [](const testing::TestParamInfo<TitleInput> &info) { return std::string(info.param.name); });

} // namespace
