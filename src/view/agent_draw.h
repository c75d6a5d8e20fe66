// Drawing agents: boxes, lines, direction sprites, brackets and edge markers.
#pragma once

#include <SDL.h>

#include "shell/game_state.h"

void drawAgent(Agent *agent);
void drawSpriteBlended(int x, int y, int size, int frame);
void drawLine(SDL_Surface *surface, int x1, int y1, int x2, int y2, Uint32 colour);

// The walking frame (0..31) for a velocity: 32 frames of 11.25 degrees,
// numbered clockwise from straight down.
int directionFrame(float vx, float vy);
