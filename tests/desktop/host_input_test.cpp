// The host's keys and pause under the recorder: what the game is given, and its clock across a pause.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "desktop/host_input.h"
#include "floor/game_state.h"
#include "test_support.h"

namespace {

// One scripted input: the real time that passes before it, then the event.
struct Step {
    Uint32 waitMs;
    SDL_Event event;
};

SDL_Event key(Uint8 type, int sym, int mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    return e;
}
SDL_Event down(int sym, int mod = 0) { return key(SDL_KEYDOWN, sym, mod); }
SDL_Event up(int sym) { return key(SDL_KEYUP, sym); }
SDL_Event button(Uint8 type, int which) {
    SDL_Event e{};
    e.type = type;
    e.jbutton.button = static_cast<Uint8>(which);
    return e;
}
SDL_Event focus(int gain) {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = static_cast<Uint8>(gain);
    e.active.state = SDL_APPINPUTFOCUS;
    return e;
}
SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

std::deque<Step> script;
Uint32 realNow = 0;
Uint32 realClock() { return realNow; }
int scriptedEvents(SDL_Event *event) {
    if (script.empty()) return 0;
    realNow += script.front().waitMs;
    *event = script.front().event;
    script.pop_front();
    return 1;
}

// What the game saw, as short words: "down 97", "up 97", "button 3", "quit".
std::string describe(const SDL_Event &e) {
    switch (e.type) {
    case SDL_KEYDOWN: return "down " + std::to_string(e.key.keysym.sym);
    case SDL_KEYUP: return "up " + std::to_string(e.key.keysym.sym);
    case SDL_JOYBUTTONDOWN: return "button " + std::to_string(e.jbutton.button);
    case SDL_JOYBUTTONUP: return "release " + std::to_string(e.jbutton.button);
    case SDL_QUIT: return "quit";
    default: return "event " + std::to_string(e.type);
    }
}

struct Case {
    const char *name;
    bool pauseOnFocusLoss;
    std::vector<Step> steps;
    std::vector<std::string> given; // what the game is given, in order
    Uint32 clockMoved;              // the game's clock from before the first poll to after the last
};

class HostInput : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        resetGameState();
        realNow = 100000;
        game.tickSource = realClock;
        game.eventSource = scriptedEvents;
    }
    void TearDown() override {
        script.clear();
        resetGameState();
    }
};

TEST_P(HostInput, GivesTheGameOnlyItsOwnInputsAndStopsItsClockWhilePaused) {
    const Case &c = GetParam();
    script.assign(c.steps.begin(), c.steps.end());
    HostInputOptions options;
    options.pauseOnFocusLoss = c.pauseOnFocusLoss;
    startHostInput(options);
    Uint32 before = ticksNow();
    std::vector<std::string> given;
    SDL_Event event;
    while (pollInput(&event)) given.push_back(describe(event));
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(ticksNow() - before, c.clockMoved);
}

const int a = SDLK_a, enter = SDLK_RETURN, p = SDLK_p, left = SDLK_LEFT, space = SDLK_SPACE;
std::string d(int sym) { return "down " + std::to_string(sym); }
std::string u(int sym) { return "up " + std::to_string(sym); }

INSTANTIATE_TEST_SUITE_P(
    Cases, HostInput,
    testing::Values(
        // Full screen's keys never reach the game; Return alone still shoots.
        Case{"fullscreen_keys", false,
             {{0, down(SDLK_F11)}, {0, up(SDLK_F11)}, {0, down(enter, KMOD_LALT)}, {0, up(enter)},
              {0, down(enter)}, {0, up(enter)}, {5, down(a)}, {0, up(a)}},
             {d(enter), u(enter), d(a), u(a)}, 5},
        // P pauses: five seconds pass, any key resumes and is the host's, and
        // a release of a key the game held comes after the pause.
        Case{"pause_by_p", false,
             {{3, down(a)}, {0, down(p)}, {0, up(p)}, {2000, up(a)}, {3000, down(left)}, {0, up(left)}, {7, down(space)}},
             {d(a), u(a), d(space)}, 10},
        Case{"pause_key", false,
             {{0, down(SDLK_PAUSE)}, {0, up(SDLK_PAUSE)}, {5000, down(space)}, {0, up(space)}, {1, down(a)}},
             {d(a)}, 1},
        // A pad button resumes; its release is the host's too.
        Case{"pad_resumes", false,
             {{0, down(p)}, {5000, button(SDL_JOYBUTTONDOWN, 13)}, {0, up(p)}, {0, button(SDL_JOYBUTTONUP, 13)},
              {2, button(SDL_JOYBUTTONDOWN, 12)}},
             {"button 12"}, 2},
        // Closing the window while paused ends the pause and reaches the game.
        Case{"quit_while_paused", false, {{0, down(p)}, {4000, quit()}}, {"quit"}, 0},
        // Focus lost pauses when asked to, and is never the game's event.
        Case{"focus_pause", true, {{0, focus(0)}, {5000, focus(1)}, {0, down(space)}, {0, up(space)}, {4, down(a)}},
             {d(a)}, 4},
        Case{"focus_no_pause", false, {{0, focus(0)}, {5000, focus(1)}, {0, down(space)}, {4, down(a)}},
             {d(space), d(a)}, 5004}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
