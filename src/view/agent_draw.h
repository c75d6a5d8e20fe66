// Drawing agents: boxes, lines, direction sprites, brackets and edge markers.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "floor/game_state.h"
#include "view/agent_cull.h"
#include "view/view_origin.h"

// What every slot of a frame shares: the zoom's band, far (FarZoom and
// wider) or near (NearZoom and closer), half the side of an agent's box
// (2 / zoom, at least 2, doubled when far), the steady origin and the bounds
// of the on-screen test for that box. Without an FPU the band's two
// comparisons, the division, the sums and the bounds' bisection are library
// calls, which were most of the cost of a slot whose pedestrian then leaves
// at once; they are worked out again only when the bits of the zoom, the
// camera or the zoom's centring offset change, the bounds only once a slot
// asks for them.
struct SlotView {
    bool known;
    uint32_t zoomBits;
    uint32_t cameraXBits;
    uint32_t cameraYBits;
    uint32_t offsetXBits;
    uint32_t offsetYBits;
    bool far;
    bool near;
    int h;
    ViewOrigin steady;
    bool boundsKnown;
    CullBounds bounds;
};

// The record for the view as it is now. It holds while the zoom, the camera
// and the centring offset stay as they are, as they do through a frame's
// pass over the slots (stepping agents moves none of them).
const SlotView &slotView();

// The part of drawAgent that is not the slot pass's own (below).
void drawAgentOnward(const SlotView &view, Agent *agent);

// One slot drawn in a view taken from slotView() since the view last
// changed. Most slots of a full table leave here, inline in the pass over
// the slots: free ones, everyone but threats when play is not drawn, the
// crowd from far away, and everyone but threats and VIPs that fails the
// on-screen test (only threats and VIPs show anything off the screen, their
// edge squares, and the crosshair test needs an agent on it).
inline void drawAgentInView(const SlotView &view, Agent *agent) {
    const int kind = agent->kind;
    if (kind == Free) return;
    // Undrawn, only a threat's blink matters: it reads the clock.
    if (!game.drawsPlay && kind != Threat) return;
    // Without an FPU every float operation onward is a library call, so a
    // hidden pedestrian leaves before any.
    if (view.far && kind == Pedestrian) return;
    if (kind != Threat && kind != Vip && view.boundsKnown && outsideBounds(view.bounds, agent->x, agent->y)) return;
    drawAgentOnward(view, agent);
}

// drawAgentInView in the view as it is now.
void drawAgent(Agent *agent);
void drawSpriteBlended(int x, int y, int size, int frame);
void drawLine(SDL_Surface *surface, int x1, int y1, int x2, int y2, Uint32 colour);

// The walking frame (0..31) for a velocity: 32 frames of 11.25 degrees,
// numbered clockwise from straight down.
int directionFrame(float vx, float vy);
