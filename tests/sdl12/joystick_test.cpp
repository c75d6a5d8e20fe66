// The SDL 1.2 layer's pads: asked for game controllers, a pad SDL's database knows is numbered as sdl12-compat numbers it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "virtual_pads.h"

namespace {

// What the layer's queue gives, as "+N" a button press, "-N" a release,
// "aN:V" an axis, "hN:V" a hat.
std::string events12() {
    std::string seen;
    SDL12_Event event;
    while (SDL12_PollEvent(&event)) {
        std::string one;
        if (event.type == SDL12_JOYBUTTONDOWN) one = "+" + std::to_string(event.jbutton.button);
        if (event.type == SDL12_JOYBUTTONUP) one = "-" + std::to_string(event.jbutton.button);
        if (event.type == SDL12_JOYAXISMOTION) one = "a" + std::to_string(event.jaxis.axis) + ":" + std::to_string(event.jaxis.value);
        if (event.type == SDL12_JOYHATMOTION) one = "h" + std::to_string(event.jhat.hat) + ":" + std::to_string(event.jhat.value);
        if (one.empty()) continue;
        if (!seen.empty()) seen += " ";
        seen += one;
    }
    return seen;
}

// No window, so SDL2 passes a pad's events without a focus to give them.
class Sdl12Pads : public testing::Test {
  protected:
    void start(bool controllers, bool mapped) {
        setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", controllers ? "1" : "0", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        ASSERT_GE(attachVirtualPad(mapped), 0) << SDL_GetError();
    }
    void TearDown() override {
        detachVirtualPads();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_Quit();
        unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    }
};

TEST_F(Sdl12Pads, AKnownPadIsAGameControllerNumberedAsSdl12CompatNumbersIt) {
    start(true, true);
    ASSERT_EQ(SDL_NumJoysticks(), 1);
    EXPECT_EQ(std::string(SDL_JoystickName(0)), "Layer Test Pad (mapped)");
    SDL_Joystick *pad = SDL_JoystickOpen(0);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // sdl12-compat 1.2.60 on SDL 2.26: 22 buttons, 7 axes, no hat.
    EXPECT_EQ(SDL_JoystickNumButtons(pad), 22);
    EXPECT_EQ(SDL_JoystickNumAxes(pad), 7);
    EXPECT_EQ(SDL_JoystickNumHats(pad), 0);
    events12();

    struct Part {
        const char *what;
        int raw;    // the pad's own button, or -1 for the hat
        int hat;    // the hat's value
        int button; // SDL_GameControllerButton: what the game reads
    };
    const Part parts[] = {
        {"a (south) is raw button 3", 3, 0, 0}, {"b (east) is raw 2", 2, 0, 1},  {"x (west) is raw 1", 1, 0, 2},
        {"y (north) is raw 0", 0, 0, 3},        {"back is raw 4", 4, 0, 4},      {"start is raw 5", 5, 0, 6},
        {"D-pad up is the hat's up", -1, SDL_HAT_UP, 11}, {"down", -1, SDL_HAT_DOWN, 12},
        {"left", -1, SDL_HAT_LEFT, 13},          {"right", -1, SDL_HAT_RIGHT, 14},
    };
    for (const Part &p : parts) {
        if (p.raw >= 0) setVirtualButton(p.raw, true); else setVirtualHat(p.hat);
        std::string down = events12();
        // Read from its state as the game reads a controller on Linux.
        EXPECT_EQ(SDL_JoystickGetButton(pad, p.button), 1) << p.what;
        if (p.raw >= 0) setVirtualButton(p.raw, false); else setVirtualHat(SDL_HAT_CENTERED);
        std::string up = events12();
        EXPECT_EQ(down, "+" + std::to_string(p.button)) << p.what;
        EXPECT_EQ(up, "-" + std::to_string(p.button)) << p.what;
        EXPECT_EQ(SDL_JoystickGetButton(pad, p.button), 0) << p.what;
    }
    // The left stick is axis 0 (SDL may tell of its rest first).
    setVirtualAxis(0, 30000);
    std::string axes = events12();
    EXPECT_EQ(axes.substr(axes.rfind(' ') + 1), "a0:30000") << axes;
    EXPECT_EQ(SDL_JoystickGetAxis(pad, 0), 30000);
}

TEST_F(Sdl12Pads, NotAskedTheSamePadIsAPlainJoystickByItsOwnNumbers) {
    start(false, true);
    ASSERT_EQ(SDL_NumJoysticks(), 1);
    EXPECT_EQ(std::string(SDL_JoystickName(0)), "Layer Test Pad");
    SDL_Joystick *pad = SDL_JoystickOpen(0);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_JoystickNumButtons(pad), 8);
    EXPECT_EQ(SDL_JoystickNumHats(pad), 1);
    events12();
    setVirtualButton(3, true);
    setVirtualHat(SDL_HAT_UP);
    EXPECT_EQ(events12(), "+3 h0:1");
    EXPECT_EQ(SDL_JoystickGetHat(pad, 0), SDL_HAT_UP);
}

TEST_F(Sdl12Pads, AskedAPadNoDatabaseKnowsIsNotListed) {
    start(true, false);
    EXPECT_EQ(SDL_NumJoysticks(), 0);
    EXPECT_EQ(SDL_JoystickOpen(0), nullptr);
    EXPECT_EQ(SDL_JoystickName(0), nullptr);
}

} // namespace
