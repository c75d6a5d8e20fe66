// A desktop gamepad's buttons, hats and sticks turned into the handheld's button codes.
#include "desktop/pad_translate.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "desktop/environment.h"
#include "desktop/user_folders.h"
#include "floor/game_state.h"
#include "loading/data_file.h"

namespace {

struct ActionName {
    const char *name;
    int code;
};

// The handheld's codes by what they do. A name read from a mapping file
// gives its first code here (shoot: B, leave: START).
const ActionName actionNames[] = {
    {"up", 0},          {"up-left", 1},      {"left", 2},        {"down-left", 3},    {"down", 4},
    {"down-right", 5},  {"right", 6},        {"up-right", 7},    {"leave", 8},        {"leave", 9},
    {"shoot", 13},      {"shoot", 10},       {"shoot", 11},      {"shoot", 15},       {"zoom-in", 12},
    {"zoom-out", 14},   {"volume-up", 16},   {"volume-down", 17}, {"none", padNoAction},
};

// The handheld's stick codes, counter-clockwise from up, by the direction's
// column (-1 left .. 1 right) and row (-1 up .. 1 down); -1 at rest.
const int directionCodes[3][3] = {
    {1, 0, 7},  // up-left, up, up-right
    {2, -1, 6}, // left, rest, right
    {3, 4, 5},  // down-left, down, down-right
};

int directionCode(int column, int row) { return directionCodes[row + 1][column + 1]; }

// Where one axis points: -1, 0 or 1. Past pressAt it points; back inside
// releaseAt it rests, so a stick held near the edge of the dead zone does
// not chatter.
int axisState(int state, int value, const PadMapping &m) {
    if (value > m.pressAt) return 1;
    if (value < -m.pressAt) return -1;
    if (state == 1 && value >= m.releaseAt) return 1;
    if (state == -1 && value <= -m.releaseAt) return -1;
    return 0;
}

struct Translation {
    bool on = false;
    PadMapping mapping;
    SDL_Joystick *pad = nullptr;         // a game controller read from its state, else null
    int padButtons = 0;                  // its buttons and axes read
    int padAxes = 0;
    Uint8 polledButtons[padButtonSlots]; // the state last read
    Sint16 polledAxes[8];
    int dpadHeld = 0;                    // D-pad buttons held: bits up 1, down 2, left 4, right 8
    int dpadCode = -1;                   // direction the D-pad buttons hold, -1 at rest
    int (*inner)(SDL_Event *event) = nullptr;
    int holders[padNoAction + 1] = {};   // pad parts holding each handheld code down
    int buttonCodes[256];                // code each pad button gave when pressed, -1 while up
    int hatCodes[padHatSlots];           // direction each hat holds, -1 at rest
    int stickCodes[padStickSlots];       // direction each stick holds, -1 at rest
    int stickStates[padStickSlots][2];   // where each stick's axes point
    SDL_Event queued[128];               // translated events not yet handed out (a whole pad's change at most)
    int queuedCount = 0;
    int queuedNext = 0;
};

Translation translation;

void emit(int code, bool pressed, Uint8 which) {
    if (translation.queuedCount == static_cast<int>(sizeof translation.queued / sizeof translation.queued[0])) return;
    SDL_Event event{};
    event.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = which;
    event.jbutton.button = static_cast<Uint8>(code);
    event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    translation.queued[translation.queuedCount++] = event;
}

// Two pad parts giving the same code (the hat and the stick both up) hold
// it down together: the handheld sees one press and one release.
void press(int code, Uint8 which) {
    if (code >= 0 && translation.holders[code]++ == 0) emit(code, true, which);
}

void release(int code, Uint8 which) {
    if (code >= 0 && translation.holders[code] > 0 && --translation.holders[code] == 0) emit(code, false, which);
}

void turnTo(int *held, int code, Uint8 which) {
    if (*held == code) return;
    release(*held, which);
    press(code, which);
    *held = code;
}

// A D-pad of four buttons pans as a hat does: up and right together are
// the handheld's up-right, not two directions at once.
bool translateDpadButton(const SDL_JoyButtonEvent &e) {
    const int *dpad = translation.mapping.dpadButtons;
    for (int side = 0; side < 4; side++) {
        if (dpad[side] != e.button) continue;
        if (e.type == SDL_JOYBUTTONDOWN) {
            translation.dpadHeld |= 1 << side;
        } else {
            translation.dpadHeld &= ~(1 << side);
        }
        int held = translation.dpadHeld;
        int column = ((held & 8) ? 1 : 0) - ((held & 4) ? 1 : 0);
        int row = ((held & 2) ? 1 : 0) - ((held & 1) ? 1 : 0);
        turnTo(&translation.dpadCode, directionCode(column, row), e.which);
        return true;
    }
    return false;
}

void translateButton(const SDL_JoyButtonEvent &e) {
    if (translateDpadButton(e)) return;
    int *held = &translation.buttonCodes[e.button];
    if (e.type == SDL_JOYBUTTONDOWN) {
        if (*held >= 0) return;
        *held = e.button < padButtonSlots ? translation.mapping.buttons[e.button] : padNoAction;
        press(*held, e.which);
    } else {
        release(*held, e.which);
        *held = -1;
    }
}

void translateHat(const SDL_JoyHatEvent &e) {
    if (e.hat >= padHatSlots || !translation.mapping.hatPans[e.hat]) return;
    int column = ((e.value & SDL_HAT_RIGHT) ? 1 : 0) - ((e.value & SDL_HAT_LEFT) ? 1 : 0);
    int row = ((e.value & SDL_HAT_DOWN) ? 1 : 0) - ((e.value & SDL_HAT_UP) ? 1 : 0);
    turnTo(&translation.hatCodes[e.hat], directionCode(column, row), e.which);
}

void translateAxis(const SDL_JoyAxisEvent &e) {
    const PadMapping &m = translation.mapping;
    for (int stick = 0; stick < padStickSlots; stick++) {
        for (int side = 0; side < 2; side++) {
            if (m.stickAxes[stick][side] != e.axis) continue;
            int *states = translation.stickStates[stick];
            states[side] = axisState(states[side], e.value, m);
            turnTo(&translation.stickCodes[stick], directionCode(states[0], states[1]), e.which);
        }
    }
}

// A game controller's buttons and axes as they are now, the changes since
// the last look translated as their events would be. sdl12-compat 1.2.60
// reads a game controller's state but queues no event for it (SDL2 makes
// a controller's events only once its game controller subsystem runs, and
// sdl12-compat starts the joystick one alone), so the state is the one
// way the game learns of it, in the layer as on Linux.
void pollController() {
    SDL_Joystick *pad = translation.pad;
    for (int i = 0; i < translation.padButtons; i++) {
        Uint8 now = SDL_JoystickGetButton(pad, i) ? 1 : 0;
        if (now == translation.polledButtons[i]) continue;
        translation.polledButtons[i] = now;
        SDL_JoyButtonEvent e{};
        e.type = now ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.button = static_cast<Uint8>(i);
        e.state = now ? SDL_PRESSED : SDL_RELEASED;
        translateButton(e);
    }
    for (int i = 0; i < translation.padAxes; i++) {
        Sint16 now = SDL_JoystickGetAxis(pad, i);
        if (now == translation.polledAxes[i]) continue;
        translation.polledAxes[i] = now;
        SDL_JoyAxisEvent e{};
        e.type = SDL_JOYAXISMOTION;
        e.axis = static_cast<Uint8>(i);
        e.value = now;
        translateAxis(e);
    }
}

int translatedEvents(SDL_Event *event) {
    bool polled = false;
    for (;;) {
        if (translation.queuedNext < translation.queuedCount) {
            *event = translation.queued[translation.queuedNext++];
            return 1;
        }
        translation.queuedCount = 0;
        translation.queuedNext = 0;
        SDL_Event raw;
        if (!translation.inner(&raw)) {
            // The queue is empty, so SDL has just read the pads: once a
            // look, the controller's changes come after the queue's events.
            if (translation.pad == nullptr || polled) return 0;
            polled = true;
            pollController();
            continue;
        }
        switch (raw.type) {
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // A polled controller's own events (the layer queues them)
            // would press each button twice.
            if (translation.pad == nullptr) translateButton(raw.jbutton);
            break;
        case SDL_JOYHATMOTION:
            translateHat(raw.jhat);
            break;
        case SDL_JOYAXISMOTION:
            if (translation.pad == nullptr) translateAxis(raw.jaxis);
            break;
        default:
            *event = raw;
            return 1;
        }
        // A motion inside the dead zone or a repeated press gives nothing:
        // the next event of the queue is looked at.
    }
}

// A button by its place on the pad, in both numberings: a mapping file
// that names its buttons holds for a game controller and for the same pad
// read as a plain joystick (Linux's numbers for an Xbox-style pad; that
// has no D-pad buttons, its D-pad is a hat).
struct ButtonPlace {
    const char *name;
    int asController;
    int asJoystick; // -1: a plain joystick has none
};
const ButtonPlace buttonPlaces[] = {
    {"south", 0, 0},          {"east", 1, 1},           {"west", 2, 2},          {"north", 3, 3},
    {"back", 4, 6},           {"guide", 5, 8},          {"start", 6, 7},         {"left-stick", 7, 9},
    {"right-stick", 8, 10},   {"left-shoulder", 9, 4},  {"right-shoulder", 10, 5}, {"dpad-up", 11, -1},
    {"dpad-down", 12, -1},    {"dpad-left", 13, -1},    {"dpad-right", 14, -1},
};

// The button a name gives in `numbering`: its number, -1 when the numbering
// has none there, -2 when no place has that name.
int placedButton(const char *word, PadNumbering numbering) {
    for (const ButtonPlace &p : buttonPlaces)
        if (strcmp(word, p.name) == 0) return numbering == PadAsController ? p.asController : p.asJoystick;
    return -2;
}

int actionCode(const char *word) {
    for (const ActionName &a : actionNames)
        if (strcmp(word, a.name) == 0) return a.code;
    return -1;
}

// A whole number from min to max, or -1.
int number(const char *word, int min, int max) {
    if (word == nullptr || !isdigit(static_cast<unsigned char>(word[0]))) return -1;
    char *end = nullptr;
    long n = strtol(word, &end, 10);
    return (*end == '\0' && n >= min && n <= max) ? static_cast<int>(n) : -1;
}

bool complain(char *problem, int size, int line, const char *what, const char *word) {
    snprintf(problem, static_cast<size_t>(size), "line %d: %s%s%s%s", line, what, word ? " '" : "", word ? word : "",
             word ? "'" : "");
    return false;
}

// One line's words, comments cut off; returns how many (at most max).
int splitWords(char *line, char **words, int max) {
    if (char *hash = strchr(line, '#')) *hash = '\0';
    int count = 0;
    for (char *p = strtok(line, " \t\r"); p != nullptr; p = strtok(nullptr, " \t\r")) {
        if (count == max) return max + 1;
        words[count++] = p;
    }
    return count;
}

bool applyLine(char *text, int line, PadMapping *m, char *problem, int size) {
    char *w[6];
    int n = splitWords(text, w, 5);
    if (n == 0) return true;
    if (strcmp(w[0], "button") == 0) {
        if (n != 3) return complain(problem, size, line, "wants: button NUMBER ACTION", nullptr);
        bool named = isalpha(static_cast<unsigned char>(w[1][0])) != 0;
        int button = named ? placedButton(w[1], m->numbering) : number(w[1], 0, padButtonSlots - 1);
        if (named && button == -2)
            return complain(problem, size, line,
                            "no button place (south, east, west, north, back, guide, start, left-stick, right-stick, "
                            "left-shoulder, right-shoulder, dpad-up, dpad-down, dpad-left, dpad-right) is",
                            w[1]);
        if (!named && button < 0) return complain(problem, size, line, "no button 0 to 31 is", w[1]);
        int code = actionCode(w[2]);
        if (code < 0) return complain(problem, size, line, "unknown action", w[2]);
        // A place this numbering lacks (a plain joystick's D-pad buttons).
        if (button < 0) return true;
        m->buttons[button] = code;
        // A button given an action of its own leaves the D-pad's four.
        for (int &side : m->dpadButtons)
            if (side == button) side = -1;
        return true;
    }
    if (strcmp(w[0], "hat") == 0) {
        if (n != 3) return complain(problem, size, line, "wants: hat NUMBER pan|none", nullptr);
        int hat = number(w[1], 0, padHatSlots - 1);
        if (hat < 0) return complain(problem, size, line, "no hat 0 to 3 is", w[1]);
        if (strcmp(w[2], "pan") != 0 && strcmp(w[2], "none") != 0) return complain(problem, size, line, "a hat can pan or do nothing, not", w[2]);
        m->hatPans[hat] = strcmp(w[2], "pan") == 0;
        return true;
    }
    if (strcmp(w[0], "stick") == 0) {
        if (n != 4) return complain(problem, size, line, "wants: stick XAXIS YAXIS pan|none", nullptr);
        int x = number(w[1], 0, 255);
        int y = number(w[2], 0, 255);
        if (x < 0) return complain(problem, size, line, "no axis 0 to 255 is", w[1]);
        if (y < 0 || y == x) return complain(problem, size, line, "the second axis must be another axis 0 to 255, not", w[2]);
        bool pan = strcmp(w[3], "pan") == 0;
        if (!pan && strcmp(w[3], "none") != 0) return complain(problem, size, line, "a stick can pan or do nothing, not", w[3]);
        for (auto &axes : m->stickAxes) {
            if (axes[0] == x && axes[1] == y) axes[0] = axes[1] = -1;
        }
        if (!pan) return true;
        for (auto &axes : m->stickAxes) {
            if (axes[0] < 0) {
                axes[0] = x;
                axes[1] = y;
                return true;
            }
        }
        return complain(problem, size, line, "more than four sticks pan", nullptr);
    }
    if (strcmp(w[0], "dpad") == 0) {
        // dpad UP DOWN LEFT RIGHT: four buttons that pan together as a hat;
        // dpad none: no buttons do.
        if (n == 2 && strcmp(w[1], "none") == 0) {
            for (int &button : m->dpadButtons) button = -1;
            return true;
        }
        if (n != 5) return complain(problem, size, line, "wants: dpad UP DOWN LEFT RIGHT (buttons) or dpad none", nullptr);
        int buttons[4];
        for (int side = 0; side < 4; side++) {
            buttons[side] = number(w[1 + side], 0, padButtonSlots - 1);
            if (buttons[side] < 0) return complain(problem, size, line, "no button 0 to 31 is", w[1 + side]);
        }
        for (int side = 0; side < 4; side++) m->dpadButtons[side] = buttons[side];
        return true;
    }
    if (strcmp(w[0], "deadzone") == 0) {
        if (n != 3) return complain(problem, size, line, "wants: deadzone PRESS RELEASE", nullptr);
        int pressAt = number(w[1], 1, 32766);
        int releaseAt = number(w[2], 1, 32766);
        if (pressAt < 0) return complain(problem, size, line, "the press distance is 1 to 32766, not", w[1]);
        if (releaseAt < 0 || releaseAt > pressAt) return complain(problem, size, line, "the release distance is 1 to the press distance, not", w[2]);
        m->pressAt = pressAt;
        m->releaseAt = releaseAt;
        return true;
    }
    return complain(problem, size, line, "unknown setting", w[0]);
}

} // namespace

namespace {

// What the two numberings share: nothing does anything until set, the left
// stick pans, the dead zone.
PadMapping emptyPadMapping(PadNumbering numbering) {
    PadMapping m{};
    m.numbering = numbering;
    for (int &code : m.buttons) code = padNoAction;
    for (int &button : m.dpadButtons) button = -1;
    for (auto &axes : m.stickAxes) axes[0] = axes[1] = -1;
    m.stickAxes[0][0] = 0;
    m.stickAxes[0][1] = 1;
    // Half way out to point, a quarter to let go.
    m.pressAt = 16384;
    m.releaseAt = 8192;
    return m;
}

} // namespace

PadMapping builtInPadMapping() {
    PadMapping m = emptyPadMapping(PadAsController);
    // SDL_GameControllerButton's order: south, east, west, north, back,
    // guide, start, left and right stick clicks, left and right shoulders.
    const int layout[] = {14, 13, 12, 15, 9, padNoAction, 8, 17, 16, 10, 11};
    for (int i = 0; i < static_cast<int>(sizeof layout / sizeof layout[0]); i++) m.buttons[i] = layout[i];
    // The D-pad is buttons 11 to 14: up, down, left, right.
    for (int side = 0; side < 4; side++) m.dpadButtons[side] = 11 + side;
    return m;
}

PadMapping plainJoystickPadMapping() {
    PadMapping m = emptyPadMapping(PadAsJoystick);
    // Linux's order for an Xbox-style pad: south, east, west, north, left and
    // right shoulders, back, start, guide, left and right stick clicks.
    const int layout[] = {14, 13, 12, 15, 10, 11, 9, 8, padNoAction, 17, 16};
    for (int i = 0; i < static_cast<int>(sizeof layout / sizeof layout[0]); i++) m.buttons[i] = layout[i];
    m.hatPans[0] = true;
    return m;
}

PadMapping builtInPadMappingFor(PadNumbering numbering) {
    return numbering == PadAsController ? builtInPadMapping() : plainJoystickPadMapping();
}

bool readPadMapping(const char *text, PadMapping *mapping, char *problem, int problemSize) {
    PadMapping changed = *mapping;
    int line = 1;
    for (const char *p = text; *p != '\0'; line++) {
        const char *end = strchr(p, '\n');
        size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
        char buffer[256];
        if (length >= sizeof buffer) return complain(problem, problemSize, line, "is too long", nullptr);
        memcpy(buffer, p, length);
        buffer[length] = '\0';
        if (!applyLine(buffer, line, &changed, problem, problemSize)) return false;
        p += length + (end ? 1 : 0);
    }
    *mapping = changed;
    return true;
}

std::string padMappingPath() {
    const char *own = environmentValue("WATCHPOST_PAD_MAP");
    if (own != nullptr) return own;
    // Beside the settings file, in the player's config folder; with no home
    // at all there is no file of the player's, and the built-in layout plays.
    std::string folder = userConfigFolder();
    if (folder.empty()) return std::string();
#ifdef _WIN32
    return folder + "\\pad.conf";
#else
    return folder + "/pad.conf";
#endif
}

namespace {

// A mapping is a few dozen short lines.
constexpr FileKind PadMappingKind = {size_t{64} << 10, "a pad mapping"};

// The file loadPadMapping read, checked: its lines and its path.
std::string keptPadFile;
std::string keptPadPath;

} // namespace

bool loadPadMapping(PadMapping *mapping, char *problem, int problemSize) {
    *mapping = builtInPadMapping();
    keptPadFile.clear();
    keptPadPath.clear();
    std::string path = padMappingPath();
    // Read as the data files are: a pipe or a device would wait or never end.
    FileBytes file;
    LoadProblem refusal;
    int openError = 0;
    if (readBoundedFile(path.c_str(), PadMappingKind, &file, &refusal, &openError) != 0) {
        // Without a file of its own the player gets the common layout; a
        // file named by the environment must be there (an empty name names
        // none: the variable counts as unset).
        if (openError == ENOENT && environmentValue("WATCHPOST_PAD_MAP") == nullptr) return true;
        if (openError != 0) {
            snprintf(problem, static_cast<size_t>(problemSize), "cannot open the pad mapping %s: %s", path.c_str(), strerror(openError));
        } else {
            snprintf(problem, static_cast<size_t>(problemSize), "pad mapping %s: %s", path.c_str(), refusal.text);
        }
        return false;
    }
    static char text[PadMappingKind.maxBytes + 1];
    size_t got = file.size;
    if (got > 0) memcpy(text, file.bytes, got);
    freeFileBytes(&file);
    text[got] = '\0';
    char why[256];
    if (strlen(text) != got || !readPadMapping(text, mapping, why, sizeof why)) {
        if (strlen(text) != got) snprintf(why, sizeof why, "it is not text");
        snprintf(problem, static_cast<size_t>(problemSize), "pad mapping %s: %s", path.c_str(), why);
        return false;
    }
    keptPadFile = text;
    keptPadPath = path;
    return true;
}

PadMapping padMappingFor(PadNumbering numbering) {
    PadMapping m = builtInPadMappingFor(numbering);
    char problem[256];
    // Read and checked by loadPadMapping already: it cannot fail here.
    if (!keptPadPath.empty() && !readPadMapping(keptPadFile.c_str(), &m, problem, sizeof problem)) return builtInPadMappingFor(numbering);
    return m;
}

std::string padMappingSource() { return keptPadPath.empty() ? std::string("built-in") : keptPadPath; }

const char *padActionName(int code) {
    for (const ActionName &a : actionNames)
        if (a.code == code) return a.name;
    return "none";
}

void startPadTranslation(const PadMapping &mapping) {
    translation = Translation{};
    translation.on = true;
    translation.mapping = mapping;
    translation.inner = game.eventSource;
    for (int &code : translation.buttonCodes) code = -1;
    for (int &code : translation.hatCodes) code = -1;
    for (int &code : translation.stickCodes) code = -1;
    game.eventSource = translatedEvents;
    askForGameControllers();
}

bool padTranslationOn() { return translation.on; }

void askForGameControllers() { setEnvironment("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1); }

SDL_Joystick *openFirstPad(PadNumbering *numbering) {
    *numbering = PadAsController;
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return nullptr;
    const char *asked = environmentValue("SDL12COMPAT_USE_GAME_CONTROLLERS");
    bool controllers = asked != nullptr && strcmp(asked, "1") == 0;
    // Asked for game controllers, SDL lists only the pads its database
    // knows: with none of those, the pads it does not know are looked for
    // as plain joysticks, so an odd pad still plays (by a mapping file).
    if (!controllers || SDL_NumJoysticks() == 0) {
        *numbering = PadAsJoystick;
        if (controllers) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            setEnvironment("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) return nullptr;
        }
    }
    if (SDL_NumJoysticks() == 0) return nullptr;
    return SDL_JoystickOpen(0);
}

void openPad() {
    if (!translation.on) {
        SDL_JoystickOpen(0); // without a joystick the keyboard plays
        return;
    }
    PadNumbering numbering;
    SDL_Joystick *pad = openFirstPad(&numbering);
    translation.mapping = padMappingFor(numbering);
    if (pad == nullptr || numbering != PadAsController) return;
    translation.pad = pad;
    translation.padButtons = SDL_JoystickNumButtons(pad);
    translation.padAxes = SDL_JoystickNumAxes(pad);
    if (translation.padButtons > padButtonSlots) translation.padButtons = padButtonSlots;
    if (translation.padButtons < 0) translation.padButtons = 0;
    if (translation.padAxes > 8) translation.padAxes = 8;
    if (translation.padAxes < 0) translation.padAxes = 0;
    // What the pad holds at the start is where it rests: the triggers and
    // a stick off its centre give nothing until they move.
    for (int i = 0; i < translation.padButtons; i++) translation.polledButtons[i] = SDL_JoystickGetButton(pad, i) ? 1 : 0;
    for (int i = 0; i < translation.padAxes; i++) translation.polledAxes[i] = SDL_JoystickGetAxis(pad, i);
}

void enablePadEvents() {
    if (!translation.on) return;
    SDL_EventState(SDL_JOYHATMOTION, SDL_ENABLE);
    SDL_EventState(SDL_JOYAXISMOTION, SDL_ENABLE);
}
