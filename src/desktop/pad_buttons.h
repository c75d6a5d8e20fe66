// watchpost --pad-buttons: prints what a gamepad's buttons, hats and sticks do, to write a mapping by.
#pragma once

#include "desktop/pad_translate.h"

// One line for a change of a pad part, with what the mapping makes of it.
// Buttons: pressed 1 or 0; hats: SDL's hat value; axes: the value.
enum PadPart { PadButton, PadHat, PadAxis };
void describePadChange(PadPart part, int index, int value, const PadMapping &mapping, char *line, int size);

// Opens pad 0 and prints every change until interrupted; 1 when there is no pad.
int showPadButtons();
