// The heads-up display: crosshair, status lines, citizen profile, readouts.
// STAND-IN until the HUD lands: draws nothing.
#include "view/hud.h"

void drawHud() {}

uint32_t agentIdentity(int slot) { return static_cast<uint32_t>(slot); }
