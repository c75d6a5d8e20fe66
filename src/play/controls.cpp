// Keys and joystick buttons turned into the player's actions.
// STAND-IN until the controls land: every input is ignored.
#include "play/controls.h"

int handleControl(int, int) { return 0; }
