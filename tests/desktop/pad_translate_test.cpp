// A desktop pad's hats, sticks and buttons as the handheld's button codes: what the controls receive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "play/controls.h"
#include "desktop/pad_buttons.h"
#include "desktop/pad_translate.h"
#include "play_world.h"
#include "test_support.h"

namespace {

std::deque<SDL_Event> rawQueue;

// Keeps the contract of SDL_PollEvent, whose place it takes: 1 with the event filled in, or 0 with
// the event untouched when the queue is empty.
int rawEvents(SDL_Event *event) {
    if (rawQueue.empty()) return 0;
    *event = rawQueue.front();
    rawQueue.pop_front();
    return 1;
}

// value is a mask of SDL_HAT_ bits, so a diagonal is two bits in one event.
SDL_Event hat(int value, int index = 0) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.hat = static_cast<Uint8>(index);
    e.jhat.value = static_cast<Uint8>(value);
    return e;
}

// value has to lie between -32768 and 32767, the range of an SDL axis; the cast would change
// anything beyond it.
SDL_Event axis(int index, int value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = static_cast<Uint8>(index);
    e.jaxis.value = static_cast<Sint16>(value);
    return e;
}

// Type and state are set to agree, as they do in SDL's own events.
SDL_Event button(int index, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = static_cast<Uint8>(index);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event keyEvent(int sym, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    return e;
}

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// What the game's loops read after the raw events: "+N" a press of handheld
// button N, "-N" its release, "key" and "quit" for what passes unchanged.
std::string translate(const std::vector<SDL_Event> &raw, const PadMapping &mapping = plainJoystickPadMapping()) {
    game.eventSource = rawEvents;
    rawQueue.assign(raw.begin(), raw.end());
    // Has to begin with nothing held. The test of bad lines presses the hat up in every round
    // without letting go, and still expects a fresh "+0" each time.
    startPadTranslation(mapping);
    std::string seen;
    SDL_Event e;
    while (pollInput(&e)) {
        if (!seen.empty()) seen += " ";
        switch (e.type) {
        case SDL_JOYBUTTONDOWN:
            // The translation makes new events, so the state is checked against the type; a reader
            // may go by either.
            EXPECT_EQ(e.jbutton.state, SDL_PRESSED);
            seen += "+" + std::to_string(e.jbutton.button);
            break;
        case SDL_JOYBUTTONUP:
            EXPECT_EQ(e.jbutton.state, SDL_RELEASED);
            seen += "-" + std::to_string(e.jbutton.button);
            break;
        case SDL_KEYUP:
            seen += "key";
            break;
        case SDL_QUIT:
            seen += "quit";
            break;
        default:
            seen += "other";
        }
    }
    // Later tests in the same process would otherwise go on reading the scripted queue.
    game.eventSource = SDL_PollEvent;
    return seen;
}

// One run through translate: what goes into the failure message, raw goes in, and seen is the
// expected string in translate's notation.
struct Sequence {
    const char *what;
    std::vector<SDL_Event> raw;
    const char *seen;
};

// A plain joystick, numbered as Linux numbers an Xbox-style pad.
TEST(PadTranslation, HatsSticksAndButtonsGiveTheHandheldsCodes) {
    // Directions are codes 0 to 7, counted anticlockwise from up: 0 up, 2 left, 4 down, 6 right,
    // with the diagonals between. The old direction is released before the new one is pressed. The
    // stick presses only past 16384 and lets go only below 8192, so 16385 gives "+6", 9000 and
    // 8192 hold it, and 8191 gives "-6". A button without an action still arrives, as code 18.
    const Sequence cases[] = {
        {"hat round the compass",
         {hat(SDL_HAT_UP), hat(SDL_HAT_LEFTUP), hat(SDL_HAT_LEFT), hat(SDL_HAT_LEFTDOWN), hat(SDL_HAT_DOWN),
          hat(SDL_HAT_RIGHTDOWN), hat(SDL_HAT_RIGHT), hat(SDL_HAT_RIGHTUP), hat(SDL_HAT_CENTERED)},
         "+0 -0 +1 -1 +2 -2 +3 -3 +4 -4 +5 -5 +6 -6 +7 -7"},
        {"hat 1 does not pan by default", {hat(SDL_HAT_UP, 1), hat(SDL_HAT_CENTERED, 1)}, ""},
        {"stick inside the dead zone", {axis(0, 16384), axis(1, -16384), axis(0, -9000), axis(1, 0)}, ""},
        {"stick past it, held by hysteresis, let go inside the release distance",
         {axis(0, 16385), axis(0, 9000), axis(0, 8192), axis(0, 8191), axis(0, 0)}, "+6 -6"},
        {"stick turns through a diagonal",
         {axis(1, -32768), axis(0, -20000), axis(1, -3000), axis(0, 0)}, "+0 -0 +1 -1 +2 -2"},
        {"stick flicked across without resting", {axis(0, 30000), axis(0, -30000), axis(0, 0)}, "+6 -6 +2 -2"},
        {"triggers (axes 2 and 5) rest at one end and do nothing", {axis(2, -32768), axis(5, 32767)}, ""},
        {"hat and stick holding the same direction: one press, one release",
         {hat(SDL_HAT_UP), axis(1, -30000), hat(SDL_HAT_CENTERED), axis(1, 0)}, "+0 -0"},
        {"face buttons by position",
         {button(0, true), button(0, false), button(1, true), button(1, false), button(2, true), button(2, false),
          button(3, true), button(3, false)},
         "+14 -14 +13 -13 +12 -12 +15 -15"},
        {"shoulders, back, start", {button(4, true), button(5, true), button(6, true), button(7, true)}, "+10 +11 +9 +8"},
        {"stick clicks set the volume, the guide button does nothing",
         {button(9, true), button(10, true), button(8, true), button(8, false)}, "+17 +16 +18 -18"},
        {"a button beyond the mapping does nothing", {button(40, true), button(40, false)}, "+18 -18"},
        {"a release without its press gives nothing", {button(3, false)}, ""},
        {"other events pass unchanged", {keyEvent(SDLK_a, false), button(1, true), quitEvent()}, "key +13 quit"},
    };
    for (const Sequence &c : cases) EXPECT_EQ(translate(c.raw), c.seen) << c.what;
}

// A game controller, numbered as sdl12-compat numbers one: every button by
// SDL's name, to the handheld's code it must give by position.
TEST(PadTranslation, GameControllerButtonsGoWhereTheHandheldHasThem) {
    struct Button {
        int button; // SDL_GameControllerButton
        const char *name;
        int code;
    };
    // Matched by place, not by letter: SDL's "a" is the south button, where the handheld has X, so
    // button 0 gives 14. Buttons 11 to 14 are missing here because they are the D-pad, which pans
    // and has its own test.
    const Button layout[] = {
        {0, "a (south)", 14 /* X: zoom out */},  {1, "b (east)", 13 /* B: shoot */},
        {2, "x (west)", 12 /* A: zoom in */},    {3, "y (north)", 15 /* Y: shoot */},
        {4, "back", 9 /* SELECT: leave */},      {5, "guide", padNoAction},
        {6, "start", 8 /* START: leave */},      {7, "left stick", 17 /* volume down */},
        {8, "right stick", 16 /* volume up */},  {9, "left shoulder", 10 /* L: shoot */},
        {10, "right shoulder", 11 /* R: shoot */}, {15, "misc", padNoAction},
        {20, "touchpad", padNoAction},
    };
    for (const Button &b : layout) {
        std::string code = std::to_string(b.code);
        // A button with padNoAction is expected to give its press and release too, so the same
        // check fits each row.
        EXPECT_EQ(translate({button(b.button, true), button(b.button, false)}, builtInPadMapping()), "+" + code + " -" + code)
            << b.name;
    }
}

TEST(PadTranslation, GameControllerDpadButtonsPanAsTheHandheldsStick) {
    const PadMapping m = builtInPadMapping();
    // The four buttons are joined into one direction, as a hat would be. Up gives "+0"; adding
    // right gives "-0 +7"; letting go of up leaves right, "-7 +6"; letting go of right ends with
    // "-6". When the D-pad and the stick point the same way, the release waits for the last of
    // them.
    const Sequence cases[] = {
        {"up, down, left, right (buttons 11 to 14)",
         {button(11, true), button(11, false), button(12, true), button(12, false), button(13, true), button(13, false),
          button(14, true), button(14, false)},
         "+0 -0 +4 -4 +2 -2 +6 -6"},
        {"up and right held together: the diagonal, then right alone",
         {button(11, true), button(14, true), button(11, false), button(14, false)}, "+0 -0 +7 -7 +6 -6"},
        {"the D-pad and the left stick up together: one press, one release",
         {button(11, true), axis(1, -30000), button(11, false), axis(1, 0)}, "+0 -0"},
        {"the triggers (axes 4 and 5) and the right stick do nothing", {axis(4, 32767), axis(5, 32767), axis(2, 32767), axis(3, -32768)}, ""},
        {"a controller has no hat", {hat(SDL_HAT_UP)}, ""},
    };
    for (const Sequence &c : cases) EXPECT_EQ(translate(c.raw, m), c.seen) << c.what;
}

// The controls, fed as the main loop feeds them, see the handheld's stick.
class PadControls : public PlayWorldTest {};

// Goes one step further than translate: the codes are passed to handleControl and the flags it
// leaves in game.inputFlags are compared. They are compared as a whole, so a direction that was
// not released fails the test as surely as one that is missing.
TEST_F(PadControls, HatDiagonalHoldsTheHandheldsDiagonalPan) {
    game.eventSource = rawEvents;
    rawQueue = {hat(SDL_HAT_RIGHTUP)};
    startPadTranslation(plainJoystickPadMapping());
    SDL_Event e;
    // Passes 1 for a press and 0 for a release, and empties the queue each time, so the flags are
    // read only after all the events have taken effect.
    auto dispatch = [&] {
        while (pollInput(&e)) {
            if (e.type == SDL_JOYBUTTONDOWN) handleControl(e.jbutton.button, 1);
            if (e.type == SDL_JOYBUTTONUP) handleControl(e.jbutton.button, 0);
        }
    };
    dispatch();
    EXPECT_EQ(game.inputFlags, static_cast<uint32_t>(PanUpRight));
    // The translation is not started again, so the hat is still held right-up when the stick goes
    // left. Once the hat is centred only the stick remains, and the diagonal must be gone.
    rawQueue = {axis(0, -32768), hat(SDL_HAT_CENTERED)};
    dispatch();
    EXPECT_EQ(game.inputFlags, static_cast<uint32_t>(PanLeft));
    // The resting stick releases left before button 2 presses code 12, so only the zoom flag may
    // be left.
    rawQueue = {axis(0, 0), button(2, true)};
    dispatch();
    EXPECT_EQ(game.inputFlags, static_cast<uint32_t>(ZoomInHeld));
    game.eventSource = SDL_PollEvent;
}

// --pad-buttons' lines, by which a player writes a mapping file.
TEST(PadButtonsListing, NamesEachPartAndWhatTheMappingMakesOfIt) {
    struct Case {
        PadPart part;
        int index;
        int value;
        bool controller;
        const char *line;
    };
    // What value means depends on the part: 1 or 0 for a button, a position for an axis, a
    // direction mask for a hat. The word after an axis value follows the two distances: 0 rests,
    // 10000 lies between 8192 and 16384, and -20000 points. The controller layout adds the names
    // of places, the plain joystick gives only numbers.
    const Case cases[] = {
        {PadButton, 1, 1, true, "button 1 (east) down: shoot"},
        {PadButton, 2, 0, true, "button 2 (west) up: zoom-in"},
        {PadButton, 13, 1, true, "button 13 (D-pad left) down: D-pad left, pans"},
        {PadButton, 21, 1, true, "button 21 down: none"},
        {PadAxis, 4, 0, true, "axis 4 (left trigger) 0 (rests): none"},
        {PadAxis, 1, -20000, true, "axis 1 (left stick y) -20000 (points): stick, pans"},
        {PadButton, 7, 1, false, "button 7 down: leave"},
        {PadHat, 0, SDL_HAT_LEFTUP, false, "hat 0 up-left: pan"},
        {PadAxis, 0, 10000, false, "axis 0 10000 (between): stick, pans"},
    };
    for (const Case &c : cases) {
        char line[160];
        describePadChange(c.part, c.index, c.value, c.controller ? builtInPadMapping() : plainJoystickPadMapping(), line,
                          sizeof line);
        EXPECT_EQ(std::string(line), c.line);
    }
}

TEST(PadMappingFile, LinesChangeTheBuiltInMapping) {
    // The lines are applied on top of this layout, and what they do not name stays: button 2 still
    // gives 12 below.
    PadMapping m = plainJoystickPadMapping();
    char problem[256] = {};
    // The text mixes in a full comment line, a trailing comment and an empty line, and its last
    // line has no newline; all of it must be read.
    const char *text = "# a pad whose D-pad is buttons 11 to 14\n"
                       "button 11 up\n"
                       "button 12 down   # trailing comment\n"
                       "\n"
                       "button 6 none\n"
                       "button 0 shoot\n"
                       "hat 0 none\n"
                       "stick 0 1 none\n"
                       "stick 3 4 pan\n"
                       "deadzone 20000 4000";
    ASSERT_TRUE(readPadMapping(text, &m, problem, sizeof problem)) << problem;
    // Buttons 11 and 12 are given directions as their actions here, not joined as a D-pad, so "+0
    // +4" are two separate presses with no release between them.
    EXPECT_EQ(translate({button(11, true), button(12, true), button(6, true), button(0, true), button(2, true)}, m),
              "+0 +4 +18 +13 +12");
    // The hat and axis 0 no longer pan, and 19999 is still inside the new distance of 20000. Then
    // 20001 gives "+6", axis 4 turns it into down-right with "-6 +5", 4000 still holds, and 3999
    // drops the sideways part, leaving "-5 +4".
    EXPECT_EQ(translate({hat(SDL_HAT_UP), axis(0, 32767), axis(3, 19999), axis(3, 20001), axis(4, 30000), axis(3, 4000), axis(3, 3999)}, m),
              "+6 -6 +5 -5 +4");
}

// Named by place, a line holds for both numberings of one pad.
TEST(PadMappingFile, ButtonsNamedByPlaceHoldForAControllerAndAPlainJoystick) {
    const char *text = "button start shoot\nbutton left-shoulder zoom-in\nbutton dpad-up volume-up";
    char problem[256] = {};
    // The same text is read into both layouts, and the layout a mapping started from decides which
    // number a place name stands for.
    PadMapping controller = builtInPadMapping();
    PadMapping joystick = plainJoystickPadMapping();
    ASSERT_TRUE(readPadMapping(text, &controller, problem, sizeof problem)) << problem;
    ASSERT_TRUE(readPadMapping(text, &joystick, problem, sizeof problem)) << problem;
    // start is 6 on a controller, 7 on a plain joystick; the left shoulder 9 and 4.
    EXPECT_EQ(translate({button(6, true), button(9, true), button(11, true)}, controller), "+13 +12 +16");
    EXPECT_EQ(translate({button(7, true), button(4, true), hat(SDL_HAT_UP)}, joystick), "+13 +12 +0")
        << "a plain joystick's D-pad is its hat: dpad-up changes nothing there";
    PadMapping m = builtInPadMapping();
    EXPECT_FALSE(readPadMapping("button jump shoot", &m, problem, sizeof problem));
    // Only the beginning of the list of places is compared, so the test does not depend on the
    // rest of it.
    EXPECT_NE(std::string(problem).find("line 1: no button place (south, east"), std::string::npos) << problem;
}

TEST(PadMappingFile, DpadLinesChooseTheButtonsThatPanTogether) {
    PadMapping m = builtInPadMapping();
    char problem[256] = {};
    // A pad whose database entry is fine but whose player wants the face
    // buttons to pan, and the D-pad's up to shoot.
    ASSERT_TRUE(readPadMapping("dpad 3 0 2 1\nbutton 11 shoot", &m, problem, sizeof problem)) << problem;
    // The order is up, down, left, right, so button 3 is up and button 1 is right: "+0", then "-0
    // +7". Button 11 now shoots with 13, and button 12, no longer part of the D-pad, has no action
    // and gives 18.
    EXPECT_EQ(translate({button(3, true), button(1, true), button(11, true), button(12, true)}, m), "+0 -0 +7 +13 +18");
    // Read into the same mapping, so it undoes only the D-pad line. Button 3 gives 15 again, so
    // its own action was kept while it panned.
    ASSERT_TRUE(readPadMapping("dpad none", &m, problem, sizeof problem)) << problem;
    EXPECT_EQ(translate({button(3, true), button(12, true)}, m), "+15 +18");
}

TEST(PadMappingFile, BadLinesAreNamedAndChangeNothing) {
    struct Case {
        const char *text;
        const char *says;
    };
    const Case cases[] = {
        {"jump 3 shoot", "line 1: unknown setting 'jump'"},
        {"button 3 jump", "line 1: unknown action 'jump'"},
        {"\nbutton 32 shoot", "line 2: no button 0 to 31 is '32'"},
        {"button -1 shoot", "no button 0 to 31 is '-1'"},
        {"button 3", "line 1: wants: button NUMBER ACTION"},
        {"button 3 shoot now", "wants: button NUMBER ACTION"},
        {"hat 4 pan", "no hat 0 to 3 is '4'"},
        {"hat 0 shoot", "a hat can pan or do nothing, not 'shoot'"},
        {"stick 0 0 pan", "the second axis must be another axis"},
        {"stick 1 2 pan\nstick 3 4 pan\nstick 5 6 pan\nstick 7 8 pan", "line 4: more than four sticks pan"},
        {"deadzone 1000 2000", "the release distance is 1 to the press distance"},
        {"deadzone 40000 2000", "the press distance is 1 to 32766"},
        {"dpad 11 12 13", "wants: dpad UP DOWN LEFT RIGHT"},
        {"dpad 11 12 13 40", "no button 0 to 31 is '40'"},
    };
    for (const Case &c : cases) {
        PadMapping m = plainJoystickPadMapping();
        char problem[256] = {};
        EXPECT_FALSE(readPadMapping(c.text, &m, problem, sizeof problem)) << c.text;
        EXPECT_NE(std::string(problem).find(c.says), std::string::npos) << c.text << ": " << problem;
        // Button 0 and the hat must act as in the layout the mapping started with, although the
        // text was refused.
        EXPECT_EQ(translate({button(0, true), hat(SDL_HAT_UP)}, m), "+14 +0") << c.text << ": nothing changed";
    }
}

TEST(PadMappingFile, FoundUnderTheConfigFolderOrNamedByTheEnvironment) {
    std::string dir = "/tmp/watchpost-pad-" + std::to_string(getpid());
    ASSERT_EQ(system(("mkdir -p " + dir + "/watchpost").c_str()), 0);
    FILE *f = fopen((dir + "/watchpost/pad.conf").c_str(), "w");
    fputs("button 0 zoom-in\n", f);
    fclose(f);
    // Its action is unknown on purpose: the error that comes back later proves that this file was
    // read and not the good one.
    f = fopen((dir + "/other.conf").c_str(), "w");
    fputs("button 0 nonsense\n", f);
    fclose(f);
    // Copied before the variable is changed. hadConfig keeps unset apart from empty, so the end of
    // the test can restore either.
    std::string oldConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    bool hadConfig = getenv("XDG_CONFIG_HOME") != nullptr;
    // A path in this variable wins over the config folder, so it has to be out of the way for the
    // first part.
    unsetenv("WATCHPOST_PAD_MAP");
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);

    PadMapping m;
    char problem[512] = {};
    EXPECT_EQ(padMappingPath(), dir + "/watchpost/pad.conf");
    ASSERT_TRUE(loadPadMapping(&m, problem, sizeof problem)) << problem;
    // zoom-in is code 12, while the built-in layout gives 14 for this button, so the file has
    // taken effect.
    EXPECT_EQ(m.buttons[0], 12);
    // The file's numbers are the pad's as SDL gives them, whichever way the
    // pad turns out to be read.
    EXPECT_EQ(padMappingFor(PadAsJoystick).buttons[0], 12);
    // What the file does not name still comes from the layout for that kind of pad: a hat that
    // pans for a joystick, and button 11 as D-pad up for a controller.
    EXPECT_TRUE(padMappingFor(PadAsJoystick).hatPans[0]);
    EXPECT_EQ(padMappingFor(PadAsController).dpadButtons[0], 11);
    EXPECT_EQ(padMappingSource(), dir + "/watchpost/pad.conf");

    // The good file is still in the config folder; the load has to fail on the named file and not
    // fall back to the good one.
    setenv("WATCHPOST_PAD_MAP", (dir + "/other.conf").c_str(), 1);
    EXPECT_FALSE(loadPadMapping(&m, problem, sizeof problem));
    EXPECT_EQ(std::string(problem), "pad mapping " + dir + "/other.conf: line 1: unknown action 'nonsense'");

    // No file of the player's: the built-in layout; a named file must exist.
    setenv("WATCHPOST_PAD_MAP", (dir + "/missing.conf").c_str(), 1);
    EXPECT_FALSE(loadPadMapping(&m, problem, sizeof problem));
    EXPECT_NE(std::string(problem).find("cannot open the pad mapping " + dir + "/missing.conf"), std::string::npos);
    unsetenv("WATCHPOST_PAD_MAP");
    // With no file named and none in the config folder the load succeeds, unlike the named file
    // that was missing just above.
    setenv("XDG_CONFIG_HOME", (dir + "/nothing-here").c_str(), 1);
    ASSERT_TRUE(loadPadMapping(&m, problem, sizeof problem)) << problem;
    // m held 12 from the first load, so 14 shows that a load starts again from the built-in layout
    // and does not add to what was there.
    EXPECT_EQ(m.buttons[0], 14);
    EXPECT_EQ(padMappingSource(), "built-in");

    if (hadConfig) {
        setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    ASSERT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

} // namespace
