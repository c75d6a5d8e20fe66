// SDL 1.2's event queue on SDL2's: start-up, keys, the mouse and the window in 1.2's numbers (joystick.cpp: the pads).
#include <SDL2/SDL.h>

#include "joystick.h"
#include "sdl12_types.h"
#include "window_events.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

namespace {

// Types the game asked to ignore (1.2 numbers).
bool ignored[SDL12_NUMEVENTS] = {};

// SDL2's key codes for keys that are not printable, in 1.2's numbers.
struct KeyPair {
    SDL_Keycode sdl2;
    SDL12Key sdl12;
};
const KeyPair specialKeys[] = {
    {SDLK_UP, SDL12K_UP}, {SDLK_DOWN, SDL12K_DOWN}, {SDLK_RIGHT, SDL12K_RIGHT}, {SDLK_LEFT, SDL12K_LEFT},
    {SDLK_INSERT, SDL12K_INSERT}, {SDLK_HOME, SDL12K_HOME}, {SDLK_END, SDL12K_END}, {SDLK_PAGEUP, SDL12K_PAGEUP},
    {SDLK_PAGEDOWN, SDL12K_PAGEDOWN}, {SDLK_CLEAR, SDL12K_CLEAR}, {SDLK_PAUSE, SDL12K_PAUSE},
    {SDLK_KP_0, SDL12K_KP0}, {SDLK_KP_1, SDL12K_KP0 + 1}, {SDLK_KP_2, SDL12K_KP0 + 2}, {SDLK_KP_3, SDL12K_KP0 + 3},
    {SDLK_KP_4, SDL12K_KP0 + 4}, {SDLK_KP_5, SDL12K_KP0 + 5}, {SDLK_KP_6, SDL12K_KP0 + 6}, {SDLK_KP_7, SDL12K_KP0 + 7},
    {SDLK_KP_8, SDL12K_KP0 + 8}, {SDLK_KP_9, SDL12K_KP0 + 9}, {SDLK_KP_PERIOD, SDL12K_KP_PERIOD},
    {SDLK_KP_DIVIDE, SDL12K_KP_DIVIDE}, {SDLK_KP_MULTIPLY, SDL12K_KP_MULTIPLY}, {SDLK_KP_MINUS, SDL12K_KP_MINUS},
    {SDLK_KP_PLUS, SDL12K_KP_PLUS}, {SDLK_KP_ENTER, SDL12K_KP_ENTER}, {SDLK_KP_EQUALS, SDL12K_KP_EQUALS},
    {SDLK_F1, SDL12K_F1}, {SDLK_F2, SDL12K_F1 + 1}, {SDLK_F3, SDL12K_F1 + 2}, {SDLK_F4, SDL12K_F1 + 3},
    {SDLK_F5, SDL12K_F1 + 4}, {SDLK_F6, SDL12K_F1 + 5}, {SDLK_F7, SDL12K_F1 + 6}, {SDLK_F8, SDL12K_F1 + 7},
    {SDLK_F9, SDL12K_F1 + 8}, {SDLK_F10, SDL12K_F1 + 9}, {SDLK_F11, SDL12K_F1 + 10}, {SDLK_F12, SDL12K_F1 + 11},
    {SDLK_F13, SDL12K_F1 + 12}, {SDLK_F14, SDL12K_F1 + 13}, {SDLK_F15, SDL12K_F1 + 14},
    {SDLK_NUMLOCKCLEAR, SDL12K_NUMLOCK}, {SDLK_CAPSLOCK, SDL12K_CAPSLOCK}, {SDLK_SCROLLLOCK, SDL12K_SCROLLOCK},
    {SDLK_RSHIFT, SDL12K_RSHIFT}, {SDLK_LSHIFT, SDL12K_LSHIFT}, {SDLK_RCTRL, SDL12K_RCTRL}, {SDLK_LCTRL, SDL12K_LCTRL},
    {SDLK_RALT, SDL12K_RALT}, {SDLK_LALT, SDL12K_LALT}, {SDLK_LGUI, SDL12K_LSUPER}, {SDLK_RGUI, SDL12K_RSUPER},
    {SDLK_MODE, SDL12K_MODE}, {SDLK_HELP, SDL12K_HELP}, {SDLK_PRINTSCREEN, SDL12K_PRINT}, {SDLK_SYSREQ, SDL12K_SYSREQ},
    {SDLK_MENU, SDL12K_MENU}, {SDLK_APPLICATION, SDL12K_MENU}, {SDLK_POWER, SDL12K_POWER}, {SDLK_UNDO, SDL12K_UNDO},
};

SDL12Key keyFrom(SDL_Keycode code) {
    // Printable keys and the control characters (Return, Escape, Tab,
    // Backspace, Delete) have the same codes in both versions.
    if (code >= 0 && code < 128) return static_cast<SDL12Key>(code);
    for (const KeyPair &pair : specialKeys)
        if (pair.sdl2 == code) return pair.sdl12;
    return SDL12K_UNKNOWN; // a key 1.2 had no name for still arrives
}

SDL12Mod modsFrom(Uint16 mod) {
    // 1.2's bits for the modifier keys are SDL2's.
    return static_cast<SDL12Mod>(mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_NUM | KMOD_CAPS | KMOD_MODE));
}

// One SDL2 event as a 1.2 event; false for those 1.2 has no equivalent of.
bool translate(const SDL_Event &from, SDL12_Event *to) {
    SDL_zerop(to);
    switch (from.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (from.key.repeat) return false; // 1.2 repeats only when asked to
        to->type = from.type == SDL_KEYDOWN ? SDL12_KEYDOWN : SDL12_KEYUP;
        to->key.state = from.key.state;
        to->key.keysym.scancode = static_cast<Uint8>(from.key.keysym.scancode);
        to->key.keysym.sym = keyFrom(from.key.keysym.sym);
        to->key.keysym.mod = modsFrom(from.key.keysym.mod);
        return true;
    case SDL_MOUSEMOTION:
        to->type = SDL12_MOUSEMOTION;
        to->motion.state = static_cast<Uint8>(from.motion.state);
        to->motion.x = static_cast<Uint16>(from.motion.x);
        to->motion.y = static_cast<Uint16>(from.motion.y);
        to->motion.xrel = static_cast<Sint16>(from.motion.xrel);
        to->motion.yrel = static_cast<Sint16>(from.motion.yrel);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        to->type = from.type == SDL_MOUSEBUTTONDOWN ? SDL12_MOUSEBUTTONDOWN : SDL12_MOUSEBUTTONUP;
        to->button.button = from.button.button;
        to->button.state = from.button.state;
        to->button.x = static_cast<Uint16>(from.button.x);
        to->button.y = static_cast<Uint16>(from.button.y);
        return true;
    case SDL_WINDOWEVENT:
        return translateWindowEvent(from.window, to);
    case SDL_QUIT:
        to->type = SDL12_QUIT;
        return true;
    default:
        return joystickEventAs12(from, to); // joystick.cpp
    }
}

} // namespace

extern "C" int SDL12_Init(Uint32 flags) {
    // Outside a browser (the headless runner under node) there are no
    // gamepads to ask about: the game plays without a joystick, as it does
    // on a desktop with none plugged in.
    if (!SDL12_InBrowser()) flags &= ~static_cast<Uint32>(SDL_INIT_JOYSTICK);
    return SDL_Init(flags);
}

// The game always passes an event to fill.
extern "C" int SDL12_PollEvent(SDL12_Event *event) {
    SDL_Event from;
    SDL12_Event to;
    while (SDL_PollEvent(&from)) {
        if (!translate(from, &to) || ignored[to.type]) continue;
        if (event != nullptr) *event = to;
        return 1;
    }
    return 0;
}

extern "C" Uint8 SDL12_EventState(Uint8 type, int state) {
    if (type >= SDL12_NUMEVENTS) return 0;
    Uint8 was = ignored[type] ? 0 : 1;
    if (state == 0) ignored[type] = true;
    if (state == 1) ignored[type] = false;
    return was;
}

// The page's touch controls: a press or release of one of the handheld's
// buttons (its own code, as a gamepad gives it), queued as a joystick button
// event. It reaches the game through SDL12_PollEvent like any other input, so
// the journal's recorder above it keeps it and a replay gives it back.
extern "C" EMSCRIPTEN_KEEPALIVE int watchpost_touch(int button, int pressed) {
    if (button < 0 || button > 255) return 0;
    SDL_Event event;
    SDL_zero(event);
    event.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    return SDL_PushEvent(&event) == 1;
}
