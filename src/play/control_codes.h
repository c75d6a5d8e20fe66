// The control codes: keys and joystick buttons in one code space, and the exit rule.
#pragma once

#include <SDL.h>

// The handheld's joystick buttons. Keys (SDL key symbols) and buttons share
// one code space: the Clear key (12) zooms in like button A and the Return
// key (13) shoots like button B.
enum ControlCode : int {
    ButtonUp = 0,
    ButtonUpLeft = 1,
    ButtonLeft = 2,
    ButtonDownLeft = 3,
    ButtonDown = 4,
    ButtonDownRight = 5,
    ButtonRight = 6,
    ButtonUpRight = 7,
    ButtonStart = 8,
    ButtonSelect = 9,
    ButtonL = 10,
    ButtonR = 11,
    ButtonA = 12,
    ButtonB = 13,
    ButtonX = 14,
    ButtonY = 15,
    ButtonVolUp = 16,
    ButtonVolDown = 17,
};

// The exit inputs, x, z and Escape on the keyboard and START and SELECT on
// the joystick, act on their release: in play they leave the post, on the
// title and game-over screens they quit. Only a key event's symbol and a
// button event's button are looked at, so the Backspace and Tab keys (8
// and 9) are no exit.
inline bool isExitControl(const SDL_Event &event) {
    if (event.type == SDL_KEYUP) {
        const int sym = event.key.keysym.sym;
        return sym == SDLK_x || sym == SDLK_ESCAPE || sym == SDLK_z;
    }
    if (event.type == SDL_JOYBUTTONUP) return event.jbutton.button == ButtonStart || event.jbutton.button == ButtonSelect;
    return false;
}
