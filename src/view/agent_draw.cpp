// Drawing agents: boxes, lines, direction sprites, brackets and edge markers.
// STAND-IN until agent drawing lands: draws nothing.
#include "view/agent_draw.h"

void drawAgent(Agent *) {}
void drawSpriteBlended(int, int, int, int) {}
void drawLine(SDL_Surface *, int, int, int, int, Uint32) {}
