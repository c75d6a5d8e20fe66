// A desktop gamepad's buttons, hats and sticks turned into the handheld's button codes.
#include "desktop/pad_translate.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "desktop/environment.h"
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
    int (*inner)(SDL_Event *event) = nullptr;
    int holders[padNoAction + 1] = {};   // pad parts holding each handheld code down
    int buttonCodes[256];                // code each pad button gave when pressed, -1 while up
    int hatCodes[padHatSlots];           // direction each hat holds, -1 at rest
    int stickCodes[padStickSlots];       // direction each stick holds, -1 at rest
    int stickStates[padStickSlots][2];   // where each stick's axes point
    SDL_Event queued[8];                 // translated events not yet handed out
    int queuedCount = 0;
    int queuedNext = 0;
};

Translation translation;

void emit(int code, bool pressed, Uint8 which) {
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

void translateButton(const SDL_JoyButtonEvent &e) {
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

int translatedEvents(SDL_Event *event) {
    for (;;) {
        if (translation.queuedNext < translation.queuedCount) {
            *event = translation.queued[translation.queuedNext++];
            return 1;
        }
        translation.queuedCount = 0;
        translation.queuedNext = 0;
        SDL_Event raw;
        if (!translation.inner(&raw)) return 0;
        switch (raw.type) {
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            translateButton(raw.jbutton);
            break;
        case SDL_JOYHATMOTION:
            translateHat(raw.jhat);
            break;
        case SDL_JOYAXISMOTION:
            translateAxis(raw.jaxis);
            break;
        default:
            *event = raw;
            return 1;
        }
        // A motion inside the dead zone or a repeated press gives nothing:
        // the next event of the queue is looked at.
    }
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
    char *w[5];
    int n = splitWords(text, w, 4);
    if (n == 0) return true;
    if (strcmp(w[0], "button") == 0) {
        if (n != 3) return complain(problem, size, line, "wants: button NUMBER ACTION", nullptr);
        int button = number(w[1], 0, padButtonSlots - 1);
        if (button < 0) return complain(problem, size, line, "no button 0 to 31 is", w[1]);
        int code = actionCode(w[2]);
        if (code < 0) return complain(problem, size, line, "unknown action", w[2]);
        m->buttons[button] = code;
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

PadMapping builtInPadMapping() {
    PadMapping m{};
    for (int &code : m.buttons) code = padNoAction;
    const int common[] = {14, 13, 12, 15, 10, 11, 9, 8, padNoAction, 17, 16};
    for (int i = 0; i < static_cast<int>(sizeof common / sizeof common[0]); i++) m.buttons[i] = common[i];
    m.hatPans[0] = true;
    for (auto &axes : m.stickAxes) axes[0] = axes[1] = -1;
    m.stickAxes[0][0] = 0;
    m.stickAxes[0][1] = 1;
    // Half way out to point, a quarter to let go.
    m.pressAt = 16384;
    m.releaseAt = 8192;
    return m;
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
#ifdef _WIN32
    // Where Windows keeps a program's settings for its user.
    const char *appData = environmentValue("APPDATA");
    return std::string(appData ? appData : ".") + "\\watchpost\\pad.conf";
#else
    const char *config = environmentValue("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/watchpost/pad.conf";
    const char *home = environmentValue("HOME");
    return std::string(home ? home : "") + "/.config/watchpost/pad.conf";
#endif
}

namespace {

// A mapping is a few dozen short lines.
constexpr FileKind PadMappingKind = {size_t{64} << 10, "a pad mapping"};

} // namespace

bool loadPadMapping(PadMapping *mapping, char *problem, int problemSize) {
    *mapping = builtInPadMapping();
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
    return true;
}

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
}

bool padTranslationOn() { return translation.on; }

void enablePadEvents() {
    if (!translation.on) return;
    SDL_EventState(SDL_JOYHATMOTION, SDL_ENABLE);
    SDL_EventState(SDL_JOYAXISMOTION, SDL_ENABLE);
}
