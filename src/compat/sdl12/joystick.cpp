// SDL 1.2's joysticks on SDL2's: plain joysticks, or game controllers numbered as sdl12-compat numbers them.
#include "joystick.h"

namespace {

// Asked as sdl12-compat is asked: SDL12COMPAT_USE_GAME_CONTROLLERS set to
// anything but 0 or false. Then 1.2's joysticks are the pads SDL's game
// controller database knows, and only those, as in sdl12-compat 1.2.60.
bool controllersAsked() {
    const char *value = SDL_getenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    if (value == nullptr || value[0] == '\0') return false;
    return SDL_strcmp(value, "0") != 0 && SDL_strcasecmp(value, "false") != 0;
}

// The SDL2 device behind 1.2's joystick `index`, or -1.
int deviceFor(int index) {
    if (index < 0) return -1;
    int count = SDL_NumJoysticks();
    if (!controllersAsked()) return index < count ? index : -1;
    for (int device = 0; device < count; device++) {
        if (!SDL_IsGameController(device)) continue;
        if (index-- == 0) return device;
    }
    return -1;
}

// The game controllers opened, by the joystick SDL2 reads each through.
struct OpenController {
    SDL_GameController *controller;
    SDL_Joystick *joystick;
    SDL_JoystickID instance;
    int index; // 1.2's number for it
};
OpenController opened[8];
int openedCount = 0;

const OpenController *controllerOf(SDL_Joystick *joystick) {
    for (int i = 0; i < openedCount; i++)
        if (opened[i].joystick == joystick) return &opened[i];
    return nullptr;
}

const OpenController *controllerOf(SDL_JoystickID instance) {
    for (int i = 0; i < openedCount; i++)
        if (opened[i].instance == instance) return &opened[i];
    return nullptr;
}

} // namespace

bool joystickEventAs12(const SDL_Event &from, SDL12_Event *to) {
    switch (from.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (controllerOf(from.jbutton.which) != nullptr) return false;
        to->type = from.type == SDL_JOYBUTTONDOWN ? SDL12_JOYBUTTONDOWN : SDL12_JOYBUTTONUP;
        to->jbutton.which = static_cast<Uint8>(from.jbutton.which);
        to->jbutton.button = from.jbutton.button;
        to->jbutton.state = from.jbutton.state;
        return true;
    case SDL_JOYAXISMOTION:
        if (controllerOf(from.jaxis.which) != nullptr) return false;
        to->type = SDL12_JOYAXISMOTION;
        to->jaxis.which = static_cast<Uint8>(from.jaxis.which);
        to->jaxis.axis = from.jaxis.axis;
        to->jaxis.value = from.jaxis.value;
        return true;
    case SDL_JOYHATMOTION:
        if (controllerOf(from.jhat.which) != nullptr) return false;
        to->type = SDL12_JOYHATMOTION;
        to->jhat.which = static_cast<Uint8>(from.jhat.which);
        to->jhat.hat = from.jhat.hat;
        to->jhat.value = from.jhat.value;
        return true;
    // A game controller's button is SDL_GameControllerButton's number, its
    // axis SDL_GameControllerAxis's; it has no hat (the D-pad is buttons).
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const OpenController *pad = controllerOf(from.cbutton.which);
        if (pad == nullptr) return false;
        to->type = from.type == SDL_CONTROLLERBUTTONDOWN ? SDL12_JOYBUTTONDOWN : SDL12_JOYBUTTONUP;
        to->jbutton.which = static_cast<Uint8>(pad->index);
        to->jbutton.button = from.cbutton.button;
        to->jbutton.state = from.cbutton.state;
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const OpenController *pad = controllerOf(from.caxis.which);
        if (pad == nullptr) return false;
        to->type = SDL12_JOYAXISMOTION;
        to->jaxis.which = static_cast<Uint8>(pad->index);
        to->jaxis.axis = from.caxis.axis;
        to->jaxis.value = from.caxis.value;
        return true;
    }
    default:
        return false;
    }
}

extern "C" int SDL12_NumJoysticks(void) {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return 0;
    if (!controllersAsked()) return SDL_NumJoysticks();
    int count = 0;
    for (int device = 0; device < SDL_NumJoysticks(); device++)
        if (SDL_IsGameController(device)) count++;
    return count;
}

extern "C" SDL_Joystick *SDL12_JoystickOpen(int index) {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
        SDL_SetError("no joysticks here");
        return nullptr;
    }
    // On a PortMaster handheld gptokeyb already turns the pad into the game's
    // keys (the launch script says so): the pad's own buttons, numbered as
    // that device numbers them, must not reach the game as the GP2X's too.
    const char *padAsKeys = SDL_getenv("WATCHPOST_PAD_AS_KEYS");
    if (padAsKeys != nullptr && SDL_strcmp(padAsKeys, "1") == 0) {
        SDL_SetError("the pad plays through its keys");
        return nullptr;
    }
    int device = deviceFor(index);
    if (device < 0) {
        SDL_SetError("no joystick %d", index);
        return nullptr;
    }
    if (!controllersAsked()) return SDL_JoystickOpen(device);
    for (int i = 0; i < openedCount; i++)
        if (opened[i].index == index) return opened[i].joystick;
    if (openedCount == static_cast<int>(sizeof opened / sizeof opened[0])) {
        SDL_SetError("too many game controllers open");
        return nullptr;
    }
    // SDL2 makes a controller's events only while its game controller
    // subsystem runs (sdl12-compat never starts it, and its controllers
    // send none): here they come, and the game may read either.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0) return nullptr;
    SDL_GameController *controller = SDL_GameControllerOpen(device);
    if (controller == nullptr) return nullptr;
    OpenController &pad = opened[openedCount++];
    pad.controller = controller;
    pad.joystick = SDL_GameControllerGetJoystick(controller);
    pad.instance = SDL_JoystickInstanceID(pad.joystick);
    pad.index = index;
    return pad.joystick;
}

// 1.2 names a pad by its index: a game controller by the database's name.
extern "C" const char *SDL12_JoystickName(int index) {
    int device = deviceFor(index);
    if (device < 0) return nullptr;
    if (!controllersAsked()) return SDL_JoystickNameForIndex(device);
    const char *name = SDL_GameControllerNameForIndex(device);
    return name != nullptr ? name : "Generic SDL2 Game Controller";
}

// sdl12-compat 1.2.60 counts one more button and axis than SDL2 has
// (SDL_CONTROLLER_BUTTON_MAX + 1, SDL_CONTROLLER_AXIS_MAX + 1); the last of
// each never moves. The same counts here, so the game sees one pad alike.
extern "C" int SDL12_JoystickNumButtons(SDL_Joystick *joystick) {
    return controllerOf(joystick) ? SDL_CONTROLLER_BUTTON_MAX + 1 : SDL_JoystickNumButtons(joystick);
}

extern "C" int SDL12_JoystickNumAxes(SDL_Joystick *joystick) {
    return controllerOf(joystick) ? SDL_CONTROLLER_AXIS_MAX + 1 : SDL_JoystickNumAxes(joystick);
}

extern "C" int SDL12_JoystickNumHats(SDL_Joystick *joystick) {
    return controllerOf(joystick) ? 0 : SDL_JoystickNumHats(joystick);
}

extern "C" Uint8 SDL12_JoystickGetButton(SDL_Joystick *joystick, int button) {
    const OpenController *pad = controllerOf(joystick);
    if (pad == nullptr) return SDL_JoystickGetButton(joystick, button);
    return SDL_GameControllerGetButton(pad->controller, static_cast<SDL_GameControllerButton>(button));
}

extern "C" Sint16 SDL12_JoystickGetAxis(SDL_Joystick *joystick, int axis) {
    const OpenController *pad = controllerOf(joystick);
    if (pad == nullptr) return SDL_JoystickGetAxis(joystick, axis);
    return SDL_GameControllerGetAxis(pad->controller, static_cast<SDL_GameControllerAxis>(axis));
}

extern "C" Uint8 SDL12_JoystickGetHat(SDL_Joystick *joystick, int hat) {
    return controllerOf(joystick) ? 0 : SDL_JoystickGetHat(joystick, hat);
}

extern "C" void SDL12_JoystickUpdate(void) { SDL_JoystickUpdate(); }

// SDL's joysticks stopped: the game controllers opened are gone with them.
extern "C" void SDL12_QuitSubSystem(Uint32 flags) {
    if ((flags & SDL_INIT_JOYSTICK) != 0) {
        for (int i = 0; i < openedCount; i++) SDL_GameControllerClose(opened[i].controller);
        openedCount = 0;
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(flags);
}
