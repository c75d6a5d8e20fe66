// Test-only LD_PRELOAD library: a virtual SDL2 gamepad, attached before SDL 1.2 starts, pressed by a test's script.
//
// Loaded into the real game (Debian's sdl12-compat on SDL2), it wraps SDL
// 1.2's SDL_Init: SDL2's joystick subsystem is started, a virtual joystick
// attached, and then sdl12-compat's SDL_Init runs and finds it as players'
// pads are found. WATCHPOST_TEST_PAD names a FIFO (or file) whose lines set
// the pad: "button N 1|0", "axis N VALUE", "hat N VALUE". The pad is an Xbox
// 360 game controller, or with WATCHPOST_TEST_PAD_KIND=joystick a device
// SDL's database does not know. Nothing here is built into the game.
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Sdl2 {
    int (*initSubSystem)(Uint32);
    int (*attachVirtualEx)(const SDL_VirtualJoystickDesc *);
    SDL_Joystick *(*joystickOpen)(int);
    int (*setButton)(SDL_Joystick *, int, Uint8);
    int (*setAxis)(SDL_Joystick *, int, Sint16);
    int (*setHat)(SDL_Joystick *, int, Uint8);
    const char *(*getError)();
};

Sdl2 sdl2;
SDL_Joystick *pad = nullptr;

void fail(const char *what) {
    fprintf(stderr, "virtual_pad: %s\n", what);
    exit(70);
}

template <typename F> void find(void *library, const char *name, F *function) {
    *function = reinterpret_cast<F>(dlsym(library, name));
    if (*function == nullptr) fail(name);
}

// Reads the script's lines as they come: a FIFO's writer paces them.
void *readScript(void *pathArgument) {
    const char *path = static_cast<const char *>(pathArgument);
    for (;;) {
        FILE *script = fopen(path, "r");
        if (script == nullptr) fail("cannot open WATCHPOST_TEST_PAD");
        char line[128];
        while (fgets(line, sizeof line, script) != nullptr) {
            char part[16];
            int index = 0;
            int value = 0;
            if (sscanf(line, "%15s %d %d", part, &index, &value) != 3) continue;
            if (strcmp(part, "button") == 0) sdl2.setButton(pad, index, static_cast<Uint8>(value));
            if (strcmp(part, "axis") == 0) sdl2.setAxis(pad, index, static_cast<Sint16>(value));
            if (strcmp(part, "hat") == 0) sdl2.setHat(pad, index, static_cast<Uint8>(value));
        }
        fclose(script);
        // A FIFO's writer closed it: the next writer opens it again.
    }
    return nullptr;
}

void attachPad() {
    void *library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) fail("cannot load libSDL2-2.0.so.0");
    find(library, "SDL_InitSubSystem", &sdl2.initSubSystem);
    find(library, "SDL_JoystickAttachVirtualEx", &sdl2.attachVirtualEx);
    find(library, "SDL_JoystickOpen", &sdl2.joystickOpen);
    find(library, "SDL_JoystickSetVirtualButton", &sdl2.setButton);
    find(library, "SDL_JoystickSetVirtualAxis", &sdl2.setAxis);
    find(library, "SDL_JoystickSetVirtualHat", &sdl2.setHat);
    find(library, "SDL_GetError", &sdl2.getError);
    if (sdl2.initSubSystem(SDL_INIT_JOYSTICK) < 0) fail(sdl2.getError());

    const char *kind = getenv("WATCHPOST_TEST_PAD_KIND");
    bool controller = kind == nullptr || strcmp(kind, "joystick") != 0;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (controller) {
        // What SDL's virtual driver makes a game controller of: its buttons
        // in SDL_GameControllerButton's order, its axes in
        // SDL_GameControllerAxis's, and an Xbox 360 pad's ids.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.vendor_id = 0x045e;
        desc.product_id = 0x028e;
        desc.name = "Watchpost Test Pad";
    } else {
        // A flight stick of nobody's: no ids, no mapping anywhere.
        desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        desc.naxes = 4;
        desc.nbuttons = 12;
        desc.nhats = 1;
        desc.name = "Watchpost Test Stick";
    }
    int index = sdl2.attachVirtualEx(&desc);
    if (index < 0) fail(sdl2.getError());
    pad = sdl2.joystickOpen(index);
    if (pad == nullptr) fail(sdl2.getError());
    // The triggers of a game controller rest at one end.
    if (controller) {
        sdl2.setAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        sdl2.setAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    const char *script = getenv("WATCHPOST_TEST_PAD");
    if (script == nullptr || script[0] == '\0') return;
    pthread_t reader;
    if (pthread_create(&reader, nullptr, readScript, const_cast<char *>(script)) != 0) fail("cannot start the script reader");
    pthread_detach(reader);
}

} // namespace

// SDL 1.2's SDL_Init, as sdl12-compat exports it.
extern "C" __attribute__((visibility("default"))) int SDL_Init(Uint32 flags) {
    static bool attached = false;
    if ((flags & SDL_INIT_JOYSTICK) != 0 && !attached) {
        attachPad();
        attached = true;
    }
    using Init = int (*)(Uint32);
    Init real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_Init"));
    if (real == nullptr) fail("no SDL 1.2 SDL_Init after this library");
    return real(flags);
}
