// The SDL 1.2 layer's events: SDL2's keys and joystick buttons out of SDL_PollEvent in 1.2's numbers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "sdl2_events.h"

extern "C" int watchpost_touch(int button, int pressed); // events.cpp's export to the page

namespace {

// SDL2's queue, emptied of what start-up left in it.
void drain() {
    SDL12_Event event;
    while (SDL12_PollEvent(&event)) {
    }
}

// Headless on purpose: the dummy video driver, named here. The events'
// own subsystem is enough for SDL2's queue.
class Sdl12Events : public testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        drain();
    }
    void TearDown() override { SDL_Quit(); }
};

struct Key {
    const char *name;
    const char *sdl2; // SDL2's name of the key
    int sdl12;        // what the game reads
};
void PrintTo(const Key &k, std::ostream *out) { *out << k.name; }

class Sdl12Keys : public Sdl12Events, public testing::WithParamInterface<Key> {};

TEST_P(Sdl12Keys, ComeOutAs12KeyEvents) {
    const Key &k = GetParam();
    int code = sdl2KeyNamed(k.sdl2);
    ASSERT_NE(code, 0) << "SDL2 has no key " << k.sdl2;
    ASSERT_TRUE(pushSdl2Key(true, code));
    ASSERT_TRUE(pushSdl2Key(false, code));
    SDL12_Event event;
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_KEYDOWN);
    EXPECT_EQ(event.key.state, SDL_PRESSED);
    EXPECT_EQ(event.key.keysym.sym, k.sdl12);
    EXPECT_EQ(event.key.keysym.mod, KMOD_LSHIFT); // 1.2's modifier bits are SDL2's
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_KEYUP);
    EXPECT_EQ(event.key.state, SDL_RELEASED);
    EXPECT_EQ(event.key.keysym.sym, k.sdl12);
    EXPECT_EQ(SDL12_PollEvent(&event), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, Sdl12Keys,
                         testing::Values(Key{"a", "A", 'a'}, Key{"w", "W", 'w'}, Key{"z", "Z", 'z'},
                                         Key{"up", "Up", SDLK_UP}, Key{"down", "Down", SDLK_DOWN},
                                         Key{"right", "Right", SDLK_RIGHT}, Key{"left", "Left", SDLK_LEFT},
                                         Key{"space", "Space", SDLK_SPACE}, Key{"return", "Return", SDLK_RETURN},
                                         Key{"escape", "Escape", SDLK_ESCAPE},
                                         Key{"keypad_plus", "Keypad +", SDLK_KP_PLUS},
                                         Key{"keypad_minus", "Keypad -", SDLK_KP_MINUS},
                                         Key{"f1", "F1", SDL12K_F1}, Key{"unnamed_in_12", "AudioPlay", 0}),
                         [](const testing::TestParamInfo<Key> &info) { return std::string(info.param.name); });

// A held key's repeats: 1.2 repeats only when asked, and the game never asks.
TEST_F(Sdl12Events, HeldKeyRepeatsAreDropped) {
    ASSERT_TRUE(pushSdl2Key(true, 'a'));
    ASSERT_TRUE(pushSdl2Key(true, 'a', true));
    ASSERT_TRUE(pushSdl2Key(true, 'a', true));
    ASSERT_TRUE(pushSdl2Key(false, 'a'));
    SDL12_Event event;
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_KEYDOWN);
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_KEYUP);
    EXPECT_EQ(SDL12_PollEvent(&event), 0);
}

// The handheld's buttons, from a pad or from the page's touch controls.
TEST_F(Sdl12Events, JoystickButtonsComeOutAs12Events) {
    ASSERT_TRUE(pushSdl2JoyButton(0, 12, true));
    ASSERT_EQ(watchpost_touch(18, 0), 1);
    EXPECT_EQ(watchpost_touch(256, 1), 0); // no such button: nothing queued

    SDL12_Event event;
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_JOYBUTTONDOWN);
    EXPECT_EQ(event.jbutton.which, 0);
    EXPECT_EQ(event.jbutton.button, 12);
    EXPECT_EQ(event.jbutton.state, SDL_PRESSED);
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_JOYBUTTONUP);
    EXPECT_EQ(event.jbutton.button, 18);
    EXPECT_EQ(event.jbutton.state, SDL_RELEASED);
    EXPECT_EQ(SDL12_PollEvent(&event), 0);
}

// A type switched off never reaches the game, the others still do; switched
// on again it arrives. SDL_EventState answers the state it had.
TEST_F(Sdl12Events, EventStateSwitchesATypeOff) {
    EXPECT_EQ(SDL_EventState(SDL12_KEYUP, SDL_IGNORE), SDL_ENABLE);
    EXPECT_EQ(SDL_EventState(SDL12_KEYUP, -1), SDL_IGNORE); // a query changes nothing
    ASSERT_TRUE(pushSdl2Key(false, 'q'));
    ASSERT_TRUE(pushSdl2Key(true, 'x'));
    SDL12_Event event;
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_KEYDOWN);
    EXPECT_EQ(event.key.keysym.sym, 'x');
    EXPECT_EQ(SDL12_PollEvent(&event), 0);

    EXPECT_EQ(SDL_EventState(SDL12_KEYUP, SDL_ENABLE), SDL_IGNORE);
    ASSERT_TRUE(pushSdl2Key(false, 'q'));
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_KEYUP);
    EXPECT_EQ(SDL_EventState(SDL12_NUMEVENTS, SDL_IGNORE), 0); // past 1.2's types: nothing to switch
}

// SDL2's quit (a closed window, or the signals' own) is 1.2's.
TEST_F(Sdl12Events, QuitComesOutAs12Quit) {
    ASSERT_TRUE(pushSdl2Quit());
    SDL12_Event event;
    ASSERT_EQ(SDL12_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL12_QUIT);
}

} // namespace
