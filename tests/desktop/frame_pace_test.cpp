// The desktop pace: its waits go through the game's pause, and a journal holds the same inputs with or without it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "desktop/frame_pace.h"
#include "floor/game_state.h"
#include "record/journal.h"
#include "test_support.h"

namespace {

Uint32 realNow = 0;
Uint32 realClock() { return realNow; }

std::vector<Uint32> pauses;
void keepPause(Uint32 ms) {
    pauses.push_back(ms);
    realNow += ms;
}

// The game's own inputs, scripted: its clock moves 1 ms a read, its queue
// holds one key release every third look.
Uint32 gameNow = 5000;
Uint32 gameClock() { return gameNow++; }
int looks = 0;
int gameEvents(SDL_Event *event) {
    if (++looks % 3 != 0) return 0;
    *event = SDL_Event{};
    event->type = SDL_KEYUP;
    event->key.keysym.sym = SDLK_b;
    return 1;
}

class FramePace : public testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        realNow = 1000;
        gameNow = 5000;
        looks = 0;
        pauses.clear();
        paceClock = realClock;
        game.pauseSource = keepPause;
        game.tickSource = gameClock;
        game.eventSource = gameEvents;
    }
    void TearDown() override {
        paceClock = SDL_GetTicks;
        resetGameState();
    }

    // One frame of the main loop: drawing takes `drawMs` of real time and
    // reads the game's clock, then the queue is drained.
    static int frame(Uint32 drawMs) {
        ticksNow();
        realNow += drawMs;
        SDL_Event e;
        int events = 0;
        while (pollInput(&e)) events++;
        return events;
    }
};

TEST_F(FramePace, FramesAreSpacedByOneTickThroughTheGamesPause) {
    startFramePace();
    frame(3); // the first frame has nothing to wait for
    EXPECT_TRUE(pauses.empty());
    frame(3);
    frame(12); // a slow frame waits not at all
    frame(0);
    frame(4);
    EXPECT_EQ(pauses, (std::vector<Uint32>{7, 10, 6})) << "one wait a frame, before its drain, up to 10 ms since the last";
}

TEST_F(FramePace, JournalHoldsTheSameInputsWithOrWithoutIt) {
    ASSERT_EQ(chdir(buildDir().c_str()), 0); // the data hash reads data/ here
    std::string base = buildDir() + "/pace-test-" + std::to_string(getpid());
    std::string journals[2];
    for (int paced = 0; paced < 2; paced++) {
        SetUp();
        journals[paced] = base + (paced ? "-paced.wpj" : "-plain.wpj");
        char error[512] = {};
        ASSERT_TRUE(startRecording(journals[paced].c_str(), {JournalLive, 0, 0}, error, sizeof error)) << error;
        if (paced) startFramePace();
        int events = 0;
        for (int i = 0; i < 50; i++) events += frame(static_cast<Uint32>(i % 13));
        EXPECT_EQ(events, 24);
        EXPECT_EQ(pauses.empty(), !paced);
        finishJournal();
    }
    std::string plain = readFile(journals[0]);
    EXPECT_GT(plain.size(), 40u);
    EXPECT_EQ(readFile(journals[1]), plain);
    for (const std::string &path : journals) remove(path.c_str());
}

} // namespace
