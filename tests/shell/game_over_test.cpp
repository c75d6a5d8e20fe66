// The game-over screen: the verdict, rating, statistics and noise column, and the inputs it answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "floor/game_state.h"
#include "shell/game_over.h"
#include "shell_support.h"
#include "test_support.h"
#include "view/text.h"

namespace {

const int panelR = 0, panelG = 63, panelB = 0;

class GameOver : public testing::Test {
protected:
    std::string log;

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        resetGameState();
        openDummyScreen();
        loadTestFonts();
        clearEvents();
        log = menuLogFor(testing::UnitTest::GetInstance()->current_test_info());
        game.gameRunning = 1;
    }
    void TearDown() override {
        freeTestFonts();
        clearEvents();
        remove(log.c_str());
        resetGameState();
    }

    // Shows the screen and lets it return: one release, late enough.
    // Clock reads: minutes, seconds, start of the wait, the release.
    static void showAndReturn(GameOverReason reason, uint32_t now = 9000) {
        useFakeClock(now);
        dismissNextVerdict();
        showGameOver(reason);
    }

    // The band of screen rows y-1 .. y+6 from x to the panel's right edge
    // shows exactly `text` drawn at (x, y) on the bare panel: the text, its
    // place and colour, and nothing else in the band.
    enum Style { Shadow, Plain };
    void expectLine(int x, int y, Style style, int colour, const std::string &text, int top = -1, int bottom = 6,
                    int right = 300) {
        std::vector<Uint16> shown;
        for (int row = y + top; row <= y + bottom; row++)
            for (int column = x - 1; column < right; column++) shown.push_back(screenPixel(column, row));
        SDL_Rect band;
        band.x = static_cast<Sint16>(x - 1);
        band.y = static_cast<Sint16>(y + top);
        band.w = static_cast<Uint16>(right - x + 1);
        band.h = static_cast<Uint16>(bottom - top + 1);
        SDL_FillRect(game.screen, &band, rgb565(panelR, panelG, panelB));
        if (style == Shadow) {
            drawShadowText(x, y, "%s", text.c_str());
        } else {
            drawText(x, y, colour, "%s", text.c_str());
        }
        size_t i = 0;
        int differences = 0;
        for (int row = y + top; row <= y + bottom; row++)
            for (int column = x - 1; column < right; column++) differences += screenPixel(column, row) != shown[i++];
        EXPECT_EQ(differences, 0) << "line at y " << y << " should read \"" << text << "\"";
    }
};

struct Verdict {
    GameOverReason reason;
    int32_t score;
    const char *verdict;
    const char *rating;
    int scoreColour;
};

TEST_F(GameOver, VerdictScoreAndRatingForEachReasonAndBoundary) {
    const Verdict cases[] = {
        {LeftPost, INT_MIN, "You left your post!", "Slow and extremely painful.", Red},
        {LeftPost, -10001, "You left your post!", "Slow and extremely painful.", Red},
        {ShotVip, -10000, "You shot a VIP!", "Quick and painless.", Red},
        {VipKilled, -1, "You let a VIP die!", "Quick and painless.", Red},
        {VipKilled, 0, "You let a VIP die!", "Poor.", Red},
        {ShotVip, 1, "You shot a VIP!", "Poor.", Green},
        {LeftPost, 24999, "You left your post!", "Poor.", Green},
        {LeftPost, 25000, "You left your post!", "Decent.", Green},
        {LeftPost, 49999, "You left your post!", "Decent.", Green},
        {LeftPost, 50000, "You left your post!", "Above average.", Green},
        {LeftPost, 99999, "You left your post!", "Above average.", Green},
        {LeftPost, 100000, "You left your post!", "Welcome to heaven, baby!", Green},
        {VipKilled, INT_MAX, "You let a VIP die!", "Welcome to heaven, baby!", Green},
    };
    for (const Verdict &c : cases) {
        SCOPED_TRACE(c.score);
        game.score = c.score;
        game.gameRunning = 1;
        showAndReturn(c.reason);
        EXPECT_EQ(game.gameRunning, 0);
        expectLine(90, 38, Shadow, 0, c.verdict);
        expectLine(90, 86, Plain, c.scoreColour, "Your final score was: " + std::to_string(c.score));
        expectLine(90, 134, Shadow, 0, c.rating);
        expectLine(90, 206, Shadow, 0, "Game time:         00:09");
    }
}

TEST_F(GameOver, WholeScreenLayout) {
    game.score = 12345;
    game.threatsNeutralized = 7;
    game.vipSafeTrips = 12;
    game.pedestriansWasted = 12345;
    game.gameStartTicks = 1000;
    srand(4242);
    // 61 minutes and 5 seconds: minutes from one reading, seconds from the next.
    showAndReturn(VipKilled, 1000 + 61 * 60000 + 4500);

    // The border and the panel.
    EXPECT_EQ(screenPixel(0, 0), 0);
    EXPECT_EQ(screenPixel(23, 8), 0);
    EXPECT_EQ(screenPixel(319, 239), 0);
    EXPECT_EQ(screenPixel(301, 221), 0);
    EXPECT_EQ(screenPixel(301, 100), 0);
    for (auto [x, y] : {std::pair{24, 9}, {300, 220}, {24, 100}, {300, 100}, {150, 9}, {150, 220}})
        EXPECT_EQ(screenPixel(x, y), rgb565(0, 127, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{25, 10}, {299, 219}, {25, 100}, {26, 218}, {299, 10}, {200, 110}})
        EXPECT_EQ(screenPixel(x, y), rgb565(panelR, panelG, panelB)) << x << "," << y;

    expectLine(90, 18, Plain, Green, "game over");
    expectLine(90, 38, Shadow, 0, "You let a VIP die!");
    expectLine(90, 54, Shadow, 0, "The VIP protection bureau has found your ");
    expectLine(90, 62, Shadow, 0, "actions unacceptable, and thus has decided");
    expectLine(90, 70, Shadow, 0, "to let you go.");
    expectLine(90, 86, Plain, Green, "Your final score was: 12345");
    expectLine(90, 118, Shadow, 0, "Based on your score, your retirement will be:");
    expectLine(90, 134, Shadow, 0, "Poor.");
    expectLine(90, 166, Shadow, 0, "Stats:");
    expectLine(90, 182, Shadow, 0, "Threats neutralized:   7");
    expectLine(90, 190, Shadow, 0, "VIPs with safe trip:  12");
    expectLine(90, 198, Shadow, 0, "Pedestrians wasted: 12345");
    expectLine(90, 206, Shadow, 0, "Game time:         61:05");

    // The noise column: 34 rows of two fresh random numbers each, the first
    // drawn first, in yellow between the border and the texts.
    srand(4242);
    for (int y = 14; y < 218; y += 6) {
        int a = rand() % 32767;
        int b = rand() % 32767;
        expectLine(27, y, Plain, Yellow, std::to_string(a) + std::to_string(b), 0, 5, 89);
    }
    EXPECT_EQ(screenPixel(27, 218), rgb565(panelR, panelG, panelB));
}

TEST_F(GameOver, EarlyReleasesAreIgnoredAndWhatFollowsTheStartStaysQueued) {
    // Clock reads 250 ms apart: minutes, seconds, start of the wait, then one
    // per release, so the releases come 250, 500 and 750 ms after the start.
    useFakeClock(0, 250);
    pushEvents({keyEvent(SDLK_a, false), buttonEvent(5, true), buttonEvent(5, false), keyEvent(SDLK_b, true),
                keyEvent(SDLK_b, false), buttonEvent(6, true), keyEvent(SDLK_c, false)});
    showGameOver(LeftPost);
    EXPECT_EQ(game.gameRunning, 0);
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(event.jbutton.button, 6);
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL_KEYUP);
    EXPECT_EQ(event.key.keysym.sym, SDLK_c);
    EXPECT_EQ(SDL_PollEvent(&event), 0);
}

// The queued input and how the process must end: 0 through the menu
// program, 7 when the screen returned.
struct GameOverInput {
    const char *name;
    uint32_t step;
    std::vector<SDL_Event> events;
    int status;
};

// Shown in test listings instead of the record's bytes.
void PrintTo(const GameOverInput &value, std::ostream *out) { *out << value.name; }

const GameOverInput gameOverInputs[] = {
    {"XReleaseLeaves", 1, {keyEvent(SDLK_x, false)}, 0},
    {"ZReleaseLeaves", 1, {keyEvent(SDLK_z, false)}, 0},
    {"EscapeReleaseLeaves", 1, {keyEvent(SDLK_ESCAPE, false)}, 0},
    {"StartReleaseLeaves", 1, {buttonEvent(8, false)}, 0},
    {"SelectReleaseLeaves", 1, {buttonEvent(9, false)}, 0},
    {"QuitLeaves", 1, {quitEvent()}, 0},
    {"ExitBehindIgnoredReleaseLeaves", 1, {keyEvent(SDLK_a, false), keyEvent(SDLK_x, false)}, 0},
    {"ExitPressesDoNotLeave", 1000,
     {keyEvent(SDLK_x, true), keyEvent(SDLK_z, true), keyEvent(SDLK_ESCAPE, true), buttonEvent(8, true),
      buttonEvent(9, true), buttonEvent(2, false)},
     7},
};

class GameOverWait : public GameOver, public testing::WithParamInterface<GameOverInput> {};

void runGameOver(const GameOverInput &input, const std::string &log) {
    armExitToMenu(log);
    useFakeClock(0, input.step);
    for (SDL_Event event : input.events) SDL_PushEvent(&event);
    showGameOver(ShotVip);
    _exit(7);
}

TEST_P(GameOverWait, EndsAsExpected) {
    const GameOverInput &input = GetParam();
    remove(log.c_str());
    EXPECT_EXIT(runGameOver(input, log), testing::ExitedWithCode(input.status), "");
    EXPECT_EQ(readFile(log), input.status == 0 ? expectedMenuLog() : "");
}

INSTANTIATE_TEST_SUITE_P(GameOver, GameOverWait, testing::ValuesIn(gameOverInputs),
                         [](const testing::TestParamInfo<GameOverInput> &info) { return std::string(info.param.name); });

TEST_F(GameOver, FillRectExcludesTheFarEdgesAndMapsTheColour) {
    fillScreen(0x1111);
    fillRect(10, 20, 13, 22, 0x80ff40);
    Uint16 colour = rgb565(0x80, 0xff, 0x40);
    EXPECT_EQ(screenPixel(10, 20), colour);
    EXPECT_EQ(screenPixel(12, 21), colour);
    EXPECT_EQ(screenPixel(13, 21), 0x1111);
    EXPECT_EQ(screenPixel(12, 22), 0x1111);
    EXPECT_EQ(screenPixel(9, 20), 0x1111);
    // Beyond the screen SDL clips it.
    fillRect(310, 230, 400, 300, 0xffffff);
    EXPECT_EQ(screenPixel(319, 239), rgb565(255, 255, 255));
    EXPECT_EQ(screenPixel(309, 239), 0x1111);
}

} // namespace
