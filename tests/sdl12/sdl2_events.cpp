// SDL2's own input events queued for the layer to read (sdl2_events.h); this file alone sees SDL2's names.
#include "sdl2_events.h"

#include <SDL2/SDL.h>

// Events are zeroed, filled in by hand and put on SDL2's queue. SDL_PushEvent queues a copy and
// nothing more: SDL2's own keyboard, joystick and window state stay as they were.
int sdl2KeyNamed(const char *name) { return SDL_GetKeyFromName(name); }

bool pushSdl2Key(bool down, int keycode, bool repeat) {
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    // The scancode stays 0 (unknown), so the key code alone tells the key.
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = KMOD_LSHIFT;
    // SDL_PushEvent gives 0 for a filtered event and a negative number on error, so both return
    // false.
    return SDL_PushEvent(&event) == 1;
}

bool pushSdl2JoyButton(int which, int button, bool down) {
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = which;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return SDL_PushEvent(&event) == 1;
}

bool pushSdl2Quit() {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event) == 1;
}

bool pushSdl2WindowEvent(unsigned windowId, int windowEvent, int data1, int data2) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    // The field is one byte: a code above 255 would lose its high bits.
    event.window.event = static_cast<Uint8>(windowEvent);
    event.window.data1 = data1;
    event.window.data2 = data2;
    return SDL_PushEvent(&event) == 1;
}
