// A window exposed on the title and game-over screens: the unchanged screen is shown again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "floor/game_state.h"
#include "shell/assets.h"
#include "shell/game_over.h"
#include "shell_support.h"
#include "test_support.h"

namespace {

// Every present of the whole screen, as the screen then was.
std::vector<std::vector<Uint16>> presents;

void keepPresent(int playFrame) {
    EXPECT_EQ(playFrame, 0) << "only the modal screens are shown here";
    std::vector<Uint16> pixels;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) pixels.push_back(screenPixel(x, y));
    presents.push_back(pixels);
}

SDL_Event exposeEvent() {
    SDL_Event event{};
    event.type = SDL_VIDEOEXPOSE;
    return event;
}

class Expose : public testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        openDummyScreen();
        clearEvents();
        presents.clear();
        game.presentObserver = keepPresent;
    }
    void TearDown() override {
        clearEvents();
        resetGameState();
    }
};

TEST_F(Expose, GameOverScreenIsShownAgainUnchanged) {
    loadTestFonts();
    game.gameRunning = 1;
    game.score = 4321;
    // Two exposures, the second inside the first half second, then the release that returns.
    useFakeClock(9000, 300);
    pushEvents({exposeEvent(), keyEvent(SDLK_b, false), exposeEvent(), keyEvent(SDLK_b, false)});
    showGameOver(VipKilled);
    for (SDL_Surface *&font : game.fonts) {
        SDL_FreeSurface(font);
        font = nullptr;
    }
    ASSERT_EQ(presents.size(), 3u) << "the verdict, then once for each exposure";
    EXPECT_EQ(presents[1], presents[0]);
    EXPECT_EQ(presents[2], presents[0]);
    EXPECT_EQ(game.gameRunning, 0);
    // The exposures were taken from the queue like any other event; the
    // screen returned on the second release as it would without them.
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);
}

TEST_F(Expose, TitlePromptIsShownAgainUnchanged) {
    std::string dir = makeOwnedDir();
    writeGoodData(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    useFakeClock(10000, 600);
    pushEvents({exposeEvent(), keyEvent(SDLK_b, false)});
    showTitleScreen();
    releaseAssets();
    ASSERT_EQ(chdir(buildDir().c_str()), 0);
    removeOwnedDirs();
    ASSERT_GE(presents.size(), 3u);
    const std::vector<Uint16> &prompt = presents[presents.size() - 2];
    EXPECT_EQ(presents.back(), prompt) << "the prompt again";
    EXPECT_NE(presents[presents.size() - 3], prompt) << "the screen before the prompt differs";
}

} // namespace
