// A desktop gamepad's buttons, hats and sticks turned into the handheld's button codes.
#pragma once

#include <SDL.h>

#include <string>

const int padButtonSlots = 32;
const int padHatSlots = 4;
const int padStickSlots = 4;

// A handheld button code that no control answers: a pad button mapped to
// "none" still starts a game on the title and game-over screens.
const int padNoAction = 18;

// How SDL numbers the pad's parts. A pad SDL's game controller database
// knows is read as a game controller, numbered as sdl12-compat numbers one
// (SDL_GameControllerButton's order: south 0, east 1, west 2, north 3, back
// 4, guide 5, start 6, stick clicks 7 and 8, shoulders 9 and 10, D-pad up,
// down, left, right 11 to 14; axes: left stick 0 and 1, right stick 2 and 3,
// triggers 4 and 5; no hat). Any other pad is a plain joystick, numbered as
// its driver numbers it (Linux numbers an Xbox-style pad's buttons south 0,
// east 1, west 2, north 3, shoulders 4 and 5, back 6, start 7, guide 8,
// stick clicks 9 and 10, and its D-pad is hat 0).
enum PadNumbering { PadAsController, PadAsJoystick };

// What each part of a pad does, as the handheld's codes.
struct PadMapping {
    PadNumbering numbering;            // the numbering the numbers below are in
    int buttons[padButtonSlots];       // handheld code of each pad button
    int dpadButtons[4];                // buttons that pan together as a hat: up, down, left, right; -1 when none
    bool hatPans[padHatSlots];         // hats that pan in eight directions
    int stickAxes[padStickSlots][2];   // x and y axis of each panning stick, -1 when unused
    int pressAt;                       // a stick points past this distance from its centre (of 32767)
    int releaseAt;                     // and lets go only below this one (hysteresis)
};

// The handheld's layout by position, for a game controller: south zooms
// out, east shoots, west zooms in, north shoots (the handheld's X, B, A and
// Y), the shoulders shoot (L, R), back and start leave the post (SELECT,
// START), the sticks' clicks set the volume down and up; the D-pad and the
// left stick pan. Any pad in SDL's database plays by it with no file.
PadMapping builtInPadMapping();

// The same layout for a plain joystick, by Linux's numbers for an
// Xbox-style pad: hat 0 and the left stick (axes 0 and 1) pan.
PadMapping plainJoystickPadMapping();

// The built-in mapping for one numbering.
PadMapping builtInPadMappingFor(PadNumbering numbering);

// Changes `mapping` by the lines of a mapping file (the format is in the
// README and the manual page). False with "line N: problem" in `problem`.
bool readPadMapping(const char *text, PadMapping *mapping, char *problem, int problemSize);

// The mapping file: $WATCHPOST_PAD_MAP when set, else pad.conf in
// userConfigFolder() ($XDG_CONFIG_HOME/watchpost or ~/.config/watchpost,
// %APPDATA%\watchpost on Windows); empty when there is no such folder.
std::string padMappingPath();

// The built-in mapping (a game controller's) changed by the mapping file
// when there is one. False with one line naming the file and the problem.
// The file is kept: its lines number the pad's parts as SDL gives them, so
// a pad that turns out to be a plain joystick gets them on its own mapping.
bool loadPadMapping(PadMapping *mapping, char *problem, int problemSize);

// The built-in mapping for `numbering` with the lines of the file
// loadPadMapping read, if it read one.
PadMapping padMappingFor(PadNumbering numbering);

// "built-in", or the mapping file's path when loadPadMapping read one.
std::string padMappingSource();

// The name a handheld code has in mapping files ("shoot", "up-left", ...).
const char *padActionName(int code);

// Asks SDL, before it starts, for pads as game controllers
// (SDL12COMPAT_USE_GAME_CONTROLLERS=1, read by sdl12-compat's SDL_Init and
// by the project's own SDL 1.2 layer).
void askForGameControllers();

// Opens pad 0 once SDL runs: a game controller when SDL's database knows a
// pad plugged in; else, SDL's joysticks started again without the game
// controllers, the first plain joystick. Null without a pad.
SDL_Joystick *openFirstPad(PadNumbering *numbering);

// From now on the game's events come through the translation: pad hats,
// axes and buttons arrive as the handheld's button presses and releases,
// everything else as it was. Called before SDL starts: it asks for game
// controllers; openPad then picks the mapping for what the pad turned out to be.
void startPadTranslation(const PadMapping &mapping);
bool padTranslationOn();

// Opens the first pad. With the translation on: through openFirstPad, and
// the translation takes the mapping for its numbering (a game controller's
// parts are read from its state at each look at the queue: sdl12-compat
// queues no events for one). Without it, joystick 0 as always.
void openPad();
// Queues hat and axis motion again (start-up drops them) while translating.
void enablePadEvents();
