// Keys and joystick buttons turned into the player's actions.
#pragma once

// code: key symbol or joystick button; pressed: 1 down, 0 up.
int handleControl(int code, int pressed);
