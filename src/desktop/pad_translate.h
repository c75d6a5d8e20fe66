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

// What each part of a pad does, as the handheld's codes.
struct PadMapping {
    int buttons[padButtonSlots];       // handheld code of each pad button
    bool hatPans[padHatSlots];         // hats that pan in eight directions
    int stickAxes[padStickSlots][2];   // x and y axis of each panning stick, -1 when unused
    int pressAt;                       // a stick points past this distance from its centre (of 32767)
    int releaseAt;                     // and lets go only below this one (hysteresis)
};

// The common layout (buttons as Linux numbers an Xbox-style pad): south 0
// zooms out, east 1 shoots, west 2 zooms in, north 3 shoots (the handheld's
// X, B, A and Y by position), shoulders 4 and 5 shoot (L, R), back 6 and
// start 7 leave the post (SELECT, START), the sticks' clicks 9 and 10 set
// the volume down and up; hat 0 and the left stick (axes 0 and 1) pan.
PadMapping builtInPadMapping();

// Changes `mapping` by the lines of a mapping file (the format is in the
// README and the manual page). False with "line N: problem" in `problem`.
bool readPadMapping(const char *text, PadMapping *mapping, char *problem, int problemSize);

// The mapping file: $WATCHPOST_PAD_MAP when set, else pad.conf under
// $XDG_CONFIG_HOME/watchpost (or ~/.config/watchpost).
std::string padMappingPath();

// The built-in mapping changed by the mapping file when there is one. False
// with one line naming the file and the problem.
bool loadPadMapping(PadMapping *mapping, char *problem, int problemSize);

// The name a handheld code has in mapping files ("shoot", "up-left", ...).
const char *padActionName(int code);

// From now on the game's events come through the translation: pad hats,
// axes and buttons arrive as the handheld's button presses and releases,
// everything else as it was.
void startPadTranslation(const PadMapping &mapping);
bool padTranslationOn();
// Queues hat and axis motion again (start-up drops them) while translating.
void enablePadEvents();
