// SDL2's virtual joysticks for the layer's pad tests: the test's files see the layer's SDL.h, whose names are 1.2's.
#pragma once

// A pad no database knows, with 8 buttons, 2 axes and a hat; its SDL2
// device index, or -1. With `mapped`, SDL's game controller database is
// given a mapping for it (as a known pad's line in the database reads):
// a b3, b b2, x b1, y b0, back b4, start b5, the D-pad hat 0, the left
// stick axes 0 and 1. So its raw numbers differ from a game controller's.
int attachVirtualPad(bool mapped);
// Presses, releases and moves the pad's raw parts (SDL2's own numbers).
void setVirtualButton(int button, bool down);
void setVirtualAxis(int axis, int value);
void setVirtualHat(int value);
void detachVirtualPads();
