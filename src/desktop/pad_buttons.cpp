// watchpost --pad-buttons: prints what a gamepad's buttons, hats and sticks do, to write a mapping by.
#include "desktop/pad_buttons.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "desktop/quit_signals.h"

namespace {

// Polls the first gamepad and prints a line whenever a button, hat or axis changes, together with
// what the loaded mapping makes of it. showPadButtons loads the mapping before it starts SDL, then
// remembers the last state of each part and hands only differences to describePadChange, which
// words the line but leaves the printing to its caller. The polling loop has no exit of its own
// and runs until the process is interrupted.
const char *hatDirection(int value) {
    switch (value) {
    case SDL_HAT_UP: return "up";
    case SDL_HAT_LEFTUP: return "up-left";
    case SDL_HAT_LEFT: return "left";
    case SDL_HAT_LEFTDOWN: return "down-left";
    case SDL_HAT_DOWN: return "down";
    case SDL_HAT_RIGHTDOWN: return "down-right";
    case SDL_HAT_RIGHT: return "right";
    case SDL_HAT_RIGHTUP: return "up-right";
    default: return "centre";
    }
}

// Unused pairs hold -1, which equals no axis counted from 0, so they need no test of their own.
bool stickAxis(const PadMapping &m, int axis) {
    for (const auto &axes : m.stickAxes)
        if (axes[0] == axis || axes[1] == axis) return true;
    return false;
}

// A game controller's buttons and axes by SDL's names for their places, so
// a mapping file can be written from the pad in hand.
const char *const controllerButtonNames[] = {
    "south", "east", "west", "north", "back", "guide", "start", "left stick", "right stick", "left shoulder",
    "right shoulder", "D-pad up", "D-pad down", "D-pad left", "D-pad right", "misc", "paddle 1", "paddle 2",
    "paddle 3", "paddle 4", "touchpad",
};
const char *const controllerAxisNames[] = {"left stick x", "left stick y", "right stick x", "right stick y", "left trigger",
                                           "right trigger"};

template <size_t N> std::string placeName(const char *const (&names)[N], const PadMapping &m, int index) {
    if (m.numbering != PadAsController || index < 0 || index >= static_cast<int>(N)) return "";
    return std::string(" (") + names[index] + ")";
}

// An axis is reported in eighths of its travel, so a stick at rest or held
// still prints nothing.
int axisStep(int value) { return (value + 32768) / 8192; }

} // namespace

void describePadChange(PadPart part, int index, int value, const PadMapping &m, char *line, int size) {
    std::string does;
    switch (part) {
    case PadButton:
        does = index < padButtonSlots ? padActionName(m.buttons[index]) : "none";
        for (int side = 0; side < 4; side++) {
            const char *sides[] = {"up", "down", "left", "right"};
            if (m.dpadButtons[side] == index) does = std::string("D-pad ") + sides[side] + ", pans";
        }
        snprintf(line, static_cast<size_t>(size), "button %d%s %s: %s", index, placeName(controllerButtonNames, m, index).c_str(),
                 value ? "down" : "up", does.c_str());
        return;
    case PadHat:
        does = index < padHatSlots && m.hatPans[index] ? "pan" : "none";
        snprintf(line, static_cast<size_t>(size), "hat %d %s: %s", index, hatDirection(value), does.c_str());
        return;
    case PadAxis: {
        does = stickAxis(m, index) ? "stick, pans" : "none";
        int distance = value < 0 ? -value : value;
        const char *zone = distance > m.pressAt ? "points" : distance < m.releaseAt ? "rests" : "between";
        snprintf(line, static_cast<size_t>(size), "axis %d%s %d (%s): %s", index, placeName(controllerAxisNames, m, index).c_str(),
                 value, zone, does.c_str());
        return;
    }
    }
}

int showPadButtons() {
    PadMapping mapping;
    char problem[512];
    if (!loadPadMapping(&mapping, problem, sizeof problem)) {
        fprintf(stderr, "watchpost: %s\n", problem);
        return 1;
    }
    // The pad as the game reads it with --pad: a game controller when SDL's
    // database knows it.
    askForGameControllers();
    if (SDL_Init(SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "watchpost: cannot look for gamepads: %s\n", SDL_GetError());
        return 1;
    }
    PadNumbering numbering;
    SDL_Joystick *pad = openFirstPad(&numbering);
    if (pad == nullptr) {
        if (SDL_NumJoysticks() < 1) {
            fprintf(stderr, "watchpost: no gamepad found: plug one in and try again\n");
        } else {
            fprintf(stderr, "watchpost: cannot open the gamepad: %s\n", SDL_GetError());
        }
        SDL_Quit();
        return 1;
    }
    mapping = padMappingFor(numbering);
    int buttons = SDL_JoystickNumButtons(pad);
    int hats = SDL_JoystickNumHats(pad);
    int axes = SDL_JoystickNumAxes(pad);
    const char *name = SDL_JoystickName(0);
    printf("pad: %s\n", name != nullptr ? name : "(no name)");
    printf("read as: %s\n", numbering == PadAsController ? "a game controller (mapped by SDL's game controller database)"
                                                         : "a plain joystick (SDL's game controller database does not know it)");
    printf("%d buttons, %d hats, %d axes\n", buttons, hats, axes);
    std::string source = padMappingSource();
    if (source == "built-in") {
        std::string path = padMappingPath();
        printf("mapping: built-in%s%s%s\n", path.empty() ? "" : " (no file ", path.c_str(), path.empty() ? "" : ")");
    } else {
        printf("mapping: %s\n", source.c_str());
    }
    printf("Press the buttons, move the hats and sticks; Ctrl-C ends.\n");
    fflush(stdout);

    std::vector<int> buttonWas(static_cast<size_t>(buttons), 0);
    std::vector<int> hatWas(static_cast<size_t>(hats), SDL_HAT_CENTERED);
    std::vector<int> axisWas(static_cast<size_t>(axes), -1);
    char line[160];
    for (;;) {
        SDL_JoystickUpdate();
        for (int i = 0; i < buttons; i++) {
            int now = SDL_JoystickGetButton(pad, i);
            if (now == buttonWas[i]) continue;
            buttonWas[i] = now;
            describePadChange(PadButton, i, now, mapping, line, sizeof line);
            puts(line);
        }
        for (int i = 0; i < hats; i++) {
            int now = SDL_JoystickGetHat(pad, i);
            if (now == hatWas[i]) continue;
            hatWas[i] = now;
            describePadChange(PadHat, i, now, mapping, line, sizeof line);
            puts(line);
        }
        for (int i = 0; i < axes; i++) {
            int now = SDL_JoystickGetAxis(pad, i);
            int step = axisStep(now);
            if (step == axisWas[i]) continue;
            axisWas[i] = step;
            // Every axis is printed once at the start, where it rests: a
            // trigger resting at one end is told from a stick.
            describePadChange(PadAxis, i, now, mapping, line, sizeof line);
            puts(line);
        }
        // SIGPIPE is ignored: a reader gone (`| head`) is a failed write,
        // said once, and the end of the listing.
        errno = 0;
        if (fflush(stdout) != 0) {
            fprintf(stderr, "watchpost: cannot write to standard output: %s\n", strerror(errno != 0 ? errno : EIO));
            SDL_Quit();
            return 1;
        }
        // Ctrl-C (or SIGTERM, SIGHUP) was only noted by the handler: the
        // listing ends here.
        if (quitSignalTaken() != 0) {
            SDL_Quit();
            return 0;
        }
        SDL_Delay(10);
    }
}
