// The heads-up display: crosshair, status lines, citizen profile, readouts.
#pragma once

#include <cstdint>

// The HUD's clock readings are part of every journal: a frame, drawn or not
// (--no-draw), takes the same ones in the same order. Anything drawn here or
// anywhere in view/ takes its time from a reading the frame already made and
// never calls rand(); a new reading or draw moves every recorded game off its
// journal. tests/play/draw_inputs_test.cpp counts both, drawn and undrawn.
void drawHud();

// The fixed identity value of an agent slot, shown in its profile.
uint32_t agentIdentity(int slot);
