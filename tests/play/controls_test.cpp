// Keys and joystick buttons: the shared code table, held flags, zoom steps, shots and volume.
#include <gtest/gtest.h>

#include "floor/rules.h"
#include "play/control_codes.h"
#include "play/controls.h"
#include "play_world.h"
#include "test_support.h"

namespace {

class ControlsTest : public PlayWorldTest {
protected:
    void arrange() override {
        // The crosshair looks at open ground: a shot leaves a miss marker.
        game.cameraX = 400.0f;
        game.cameraY = 400.0f;
    }
};

enum Effect { Nothing, HoldsFlag, ZoomsIn, ZoomsOut, Shoots, VolumeUp, VolumeDown };

struct Case {
    int code;
    Effect effect;
    uint32_t flag; // for HoldsFlag
};

const Case controlTable[] = {
    {0, HoldsFlag, PanUp},
    {1, HoldsFlag, PanUpLeft},
    {2, HoldsFlag, PanLeft},
    {3, HoldsFlag, PanDownLeft},
    {4, HoldsFlag, PanDown},
    {5, HoldsFlag, PanDownRight},
    {6, HoldsFlag, PanRight},
    {7, HoldsFlag, PanUpRight},
    {8, Nothing, 0},
    {9, Nothing, 0},
    {10, Shoots, 0},
    {11, Shoots, 0},
    {12, ZoomsIn, 0}, // also SDLK_CLEAR
    {13, Shoots, 0},  // also SDLK_RETURN
    {14, ZoomsOut, 0},
    {15, Shoots, 0},
    {16, VolumeUp, 0},
    {17, VolumeDown, 0},
    {SDLK_PLUS, VolumeUp, 0},
    {SDLK_EQUALS, VolumeUp, 0},
    {SDLK_KP_PLUS, VolumeUp, 0},
    {SDLK_MINUS, VolumeDown, 0},
    {SDLK_KP_MINUS, VolumeDown, 0},
    {SDLK_SPACE, Shoots, 0},
    {SDLK_a, ZoomsIn, 0},
    {SDLK_d, Shoots, 0},
    {SDLK_e, Shoots, 0},
    {SDLK_q, Shoots, 0},
    {SDLK_s, ZoomsOut, 0},
    {SDLK_w, Shoots, 0},
    {SDLK_UP, HoldsFlag, PanUp},
    {SDLK_DOWN, HoldsFlag, PanDown},
    {SDLK_RIGHT, HoldsFlag, PanRight},
    {SDLK_LEFT, HoldsFlag, PanLeft},
    // Codes that do nothing here (the exit keys' releases belong to the main loop).
    {SDLK_x, Nothing, 0},
    {SDLK_z, Nothing, 0},
    {SDLK_ESCAPE, Nothing, 0},
    {SDLK_b, Nothing, 0},
    {18, Nothing, 0},
    {31, Nothing, 0},
    {SDLK_INSERT, Nothing, 0},
    {-1, Nothing, 0},
};

struct Snapshot {
    uint32_t inputFlags;
    float targetZoom;
    float zoom;
    int32_t shotCooldown;
    int swayClock;
    int volumeDivisor;
    uint32_t soundRequests;
    int32_t kind0;
};

Snapshot snapshot() {
    return {game.inputFlags, game.targetZoom, game.zoom,          game.shotCooldown,
            game.swayClock,  game.volumeDivisor.load(), game.soundRequests, game.agents[0].kind};
}

void expectSame(const Snapshot &a, const Snapshot &b, int code, const char *when) {
    EXPECT_EQ(a.inputFlags, b.inputFlags) << "code " << code << " " << when;
    EXPECT_EQ(a.targetZoom, b.targetZoom) << "code " << code << " " << when;
    EXPECT_EQ(a.zoom, b.zoom) << "code " << code << " " << when;
    EXPECT_EQ(a.shotCooldown, b.shotCooldown) << "code " << code << " " << when;
    EXPECT_EQ(a.swayClock, b.swayClock) << "code " << code << " " << when;
    EXPECT_EQ(a.volumeDivisor, b.volumeDivisor) << "code " << code << " " << when;
    EXPECT_EQ(a.soundRequests, b.soundRequests) << "code " << code << " " << when;
    EXPECT_EQ(a.kind0, b.kind0) << "code " << code << " " << when;
}

TEST_F(ControlsTest, EveryCodeOfTheTableDoesItsActionOnPressAndRelease) {
    for (const Case &c : controlTable) {
        resetWorld();
        Snapshot before = snapshot();
        Snapshot expected = before;
        switch (c.effect) {
        case Nothing:
            break;
        case HoldsFlag:
            expected.inputFlags = c.flag;
            break;
        case ZoomsIn:
            expected.inputFlags = ZoomInHeld;
            expected.targetZoom = 1.0f - 0.3f;
            expected.zoom = 0.5f;
            expected.soundRequests = 1u << ZoomIn;
            break;
        case ZoomsOut:
            expected.inputFlags = ZoomOutHeld;
            expected.targetZoom = 1.0f + ZoomStep;
            expected.zoom = 1.25f;
            expected.soundRequests = 1u << ZoomOut;
            break;
        case Shoots:
            expected.shotCooldown = ShotCooldownMs;
            expected.swayClock = 2048;
            expected.soundRequests = 1u << Shot;
            expected.kind0 = MissMarker;
            break;
        case VolumeUp:
            expected.volumeDivisor = 4;
            break;
        case VolumeDown:
            expected.volumeDivisor = 16;
            break;
        }
        handleControl(c.code, 1);
        expectSame(snapshot(), expected, c.code, "pressed");

        // The release clears a held bit and does nothing else; a shot's
        // release falls inside the cooldown.
        expected.inputFlags = 0;
        handleControl(c.code, 0);
        expectSame(snapshot(), expected, c.code, "released");
        EXPECT_EQ(game.agents[1].kind, Free) << "code " << c.code;
    }
}

TEST_F(ControlsTest, ReleaseOnOneDeviceClearsTheBitHeldOnTheOther) {
    handleControl(SDLK_LEFT, 1);
    handleControl(2, 1);
    handleControl(SDLK_UP, 1);
    EXPECT_EQ(game.inputFlags, uint32_t{PanLeft | PanUp});
    handleControl(SDLK_LEFT, 0); // button 2 is still held
    EXPECT_EQ(game.inputFlags, uint32_t{PanUp});
    handleControl(0, 0); // button UP releases what the arrow key set
    EXPECT_EQ(game.inputFlags, 0u);
}

TEST_F(ControlsTest, ZoomStepsOncePerPressWhicheverDeviceHoldsIt) {
    handleControl(SDLK_a, 1);
    handleControl(SDLK_a, 1); // key repeat: no second step
    handleControl(12, 1);     // button A while key a is held: nothing
    EXPECT_FLOAT_EQ(game.targetZoom, 0.7f);
    EXPECT_EQ(game.zoom, 0.5f);
    handleControl(12, 0); // either release frees the next press
    handleControl(12, 1);
    EXPECT_FLOAT_EQ(game.targetZoom, 0.4f);
    EXPECT_EQ(game.zoom, 0.25f);
    EXPECT_EQ(game.inputFlags, uint32_t{ZoomInHeld});

    // Zooming out is held apart from zooming in.
    handleControl(SDLK_s, 1);
    handleControl(14, 1);
    EXPECT_FLOAT_EQ(game.targetZoom, 0.7f);
    EXPECT_EQ(game.inputFlags, uint32_t{ZoomInHeld | ZoomOutHeld});
}

TEST_F(ControlsTest, NoShotNoSoundWhileCoolingDown) {
    game.shotCooldown = 1;
    handleControl(SDLK_SPACE, 1);
    handleControl(13, 0);
    EXPECT_EQ(game.shotCooldown, 1);
    EXPECT_EQ(game.soundRequests, 0u);
    EXPECT_EQ(game.swayClock, 0);
    EXPECT_EQ(game.agents[0].kind, Free);
}

TEST_F(ControlsTest, ShootControlHeldPastTheCooldownFiresAgainOnRelease) {
    handleControl(15, 1);
    EXPECT_EQ(game.agents[0].kind, MissMarker);
    game.soundRequests = 0; // the audio thread took the request
    game.shotCooldown = 0;  // the cooldown ran out while the button was held
    handleControl(15, 0);
    // The second shot lands on the first one's marker: that counts as a hit.
    EXPECT_EQ(game.agents[0].kind, Free);
    EXPECT_EQ(game.agents[1].kind, HitMarker);
    EXPECT_EQ(game.soundRequests, 1u << Shot);
    EXPECT_EQ(game.shotCooldown, ShotCooldownMs);
    EXPECT_EQ(game.swayClock, 2 * 2048);
}

TEST_F(ControlsTest, VolumeStepsStopAtTwoAndSixtyFour) {
    const int up[] = {4, 2, 2};
    for (int expected : up) {
        handleControl(16, 1);
        EXPECT_EQ(game.volumeDivisor.load(), expected);
    }
    game.volumeDivisor = 8;
    const int down[] = {16, 32, 64, 64};
    for (int expected : down) {
        handleControl(17, 1);
        handleControl(17, 0);
        EXPECT_EQ(game.volumeDivisor.load(), expected);
    }
}

// Only the release of an exit key or button is an exit input; keys and
// buttons share one code space, but the Backspace and Tab keys (8 and 9)
// are not START and SELECT, nor is button 120 the x key.
TEST(ExitControl, OnlyTheReleaseOfAnExitKeyOrButton) {
    struct Case {
        Uint8 type;
        int code;
        bool exit;
    } cases[] = {
        {SDL_KEYUP, SDLK_x, true},          {SDL_KEYUP, SDLK_z, true},           {SDL_KEYUP, SDLK_ESCAPE, true},
        {SDL_JOYBUTTONUP, 8, true},         {SDL_JOYBUTTONUP, 9, true},          {SDL_KEYDOWN, SDLK_x, false},
        {SDL_JOYBUTTONDOWN, 8, false},      {SDL_KEYUP, SDLK_BACKSPACE, false},  {SDL_KEYUP, SDLK_TAB, false},
        {SDL_JOYBUTTONUP, SDLK_x, false},   {SDL_JOYBUTTONUP, 10, false},        {SDL_KEYUP, SDLK_a, false},
    };
    for (const Case &c : cases) {
        SDL_Event event{};
        event.type = c.type;
        if (c.type == SDL_KEYUP || c.type == SDL_KEYDOWN) {
            event.key.type = c.type;
            event.key.keysym.sym = static_cast<SDLKey>(c.code);
        } else {
            event.jbutton.type = c.type;
            event.jbutton.button = static_cast<Uint8>(c.code);
        }
        EXPECT_EQ(isExitControl(event), c.exit) << "event type " << int(c.type) << ", code " << c.code;
    }
}

} // namespace
