// SDL2's own input events queued for the layer to read: the test's files see the layer's SDL.h, whose names are 1.2's.
#pragma once

// SDL2's key code for SDL2's name of a key ("Up", "Keypad +").
int sdl2KeyNamed(const char *name);
// A key as SDL2 reports it, with left shift held; a repeat is SDL2's held key.
bool pushSdl2Key(bool down, int keycode, bool repeat = false);
bool pushSdl2JoyButton(int which, int button, bool down);
bool pushSdl2Quit();
// A window event for the window SDL2 numbers `windowId` (SDL_WINDOWEVENT_RESIZED, _FOCUS_LOST, ...).
bool pushSdl2WindowEvent(unsigned windowId, int event, int data1 = 0, int data2 = 0);
