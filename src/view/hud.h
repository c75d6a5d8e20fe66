// The heads-up display: crosshair, status lines, citizen profile, readouts.
#pragma once

#include <cstdint>

void drawHud();

// The fixed identity value of an agent slot, shown in its profile.
uint32_t agentIdentity(int slot);
