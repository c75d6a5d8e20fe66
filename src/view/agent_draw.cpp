// Drawing agents: boxes, lines, direction sprites, brackets and edge markers.
#include "view/agent_draw.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "view/view_origin.h"
#include "view/agent_cull.h"
#include "view/screen_box.h"
#include "floor/saturate.h"
#include "floor/rules.h"

namespace {

// pi as the float constant the direction rule was tuned with; it is a hair
// above the true pi, which is why straight left lands in frame 7, not 8.
const double spritePi = static_cast<double>(static_cast<float>(std::numbers::pi));

const int hitMarkerFrame = 33;
const int missMarkerFrame = 32;

void fillBox(int x, int y, int w, int h, Uint32 colour) { fillScreenBox(x, y, w, h, colour); }

Uint32 mapColour(int r, int g, int b) {
    return SDL_MapRGB(game.screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

Uint32 kindColour(int kind) {
    switch (kind) {
    case Threat:
        // Blinks with a 512 ms period; each threat reads the clock itself.
        return (ticksNow() & 256) ? mapColour(192, 0, 0) : mapColour(255, 0, 0);
    case Vip:
        return mapColour(0, 0, 159);
    case Pedestrian:
        return mapColour(159, 159, 159);
    case HitMarker:
        return mapColour(159, 0, 0);
    default:
        return mapColour(0, 0, 0);
    }
}

uint32_t bitsOf(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return bits;
}

SlotView lastView = {};

// The band and the box for a view whose bits differ from the last one's;
// the bounds wait until a slot asks for them.
void takeView(uint32_t zoomBits, uint32_t cameraXBits, uint32_t cameraYBits, uint32_t offsetXBits,
              uint32_t offsetYBits) {
    SlotView &v = lastView;
    if (!v.known || zoomBits != v.zoomBits) {
        const float zoom = game.zoom;
        v.far = zoom >= FarZoom;
        v.near = zoom <= NearZoom;
        const int h = truncSat(2.0f / zoom);
        v.h = (h < 2 ? 2 : h) * (v.far ? 2 : 1);
    }
    // steadyOrigin's sums, the same for every slot of the view.
    v.steady = steadyOrigin();
    v.known = true;
    v.zoomBits = zoomBits;
    v.cameraXBits = cameraXBits;
    v.cameraYBits = cameraYBits;
    v.offsetXBits = offsetXBits;
    v.offsetYBits = offsetYBits;
    v.boundsKnown = false;
}

int clampInt(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// Where an agent is drawn this frame: its steady screen position (no sway),
// its box's top left corner, half the box's side and its colour.
struct Placement {
    int sx;
    int sy;
    int boxLeft;
    int boxTop;
    int h;
    Uint32 colour;
};

// Zoomed out (FarZoom and wider): a box, and for threats and VIPs a line to
// their quarry or destination, or cross lines through them when that end
// is off the screen.
void drawFarAgent(const Agent &agent, const Placement &p) {
    fillBox(p.boxLeft, p.boxTop, 2 * p.h, 2 * p.h, p.colour);
    if (agent.kind != Threat && agent.kind != Vip) return;

    bool haveEnd = true;
    int tx = 0;
    int ty = 0;
    if (agent.kind == Threat) {
        if (agent.target == -1) {
            haveEnd = false;
        } else {
            const Agent &hunted = game.agents[agent.target];
            tx = truncSat(hunted.x);
            ty = truncSat(hunted.y);
        }
    } else {
        const SpawnPoint &destination = game.spawnPoints[agent.target];
        tx = destination.x;
        ty = destination.y;
    }
    if (haveEnd) worldToScreen(tx, ty);
    // Both ends two pixels inside the screen.
    const int right = ScreenWidth - 2;
    const int bottom = ScreenHeight - 2;
    if (haveEnd && tx >= 2 && tx <= right && ty >= 2 && ty <= bottom && p.sx >= 2 && p.sx <= right && p.sy >= 2 &&
        p.sy <= bottom) {
        drawLine(game.screen, p.sx, p.sy, tx, ty, p.colour);
    } else {
        fillBox(0, p.sy, ScreenWidth, 1, p.colour);
        fillBox(p.sx, 0, 1, ScreenHeight, p.colour);
    }
}

// Between the bands: everyone is a box.
void drawMiddleAgent(const Placement &p) { fillBox(p.boxLeft, p.boxTop, 2 * p.h, 2 * p.h, p.colour); }

// Zoomed in (NearZoom and closer): the walking sprite, or a marker's, where
// the swaying city shows the agent, in corner brackets that stay put.
void drawNearAgent(const Agent &agent, const Placement &p) {
    int frame;
    if (agent.kind == HitMarker) {
        frame = hitMarkerFrame;
    } else if (agent.kind == MissMarker) {
        frame = missMarkerFrame;
    } else {
        frame = directionFrame(agent.vx, agent.vy);
    }
    const float zoom = game.zoom;
    const int h = p.h;
    const ViewOrigin origin = swayedAimOrigin();
    const int wx = truncSat((agent.x - origin.x) / zoom);
    const int wy = truncSat((agent.y - origin.y) / zoom);
    drawSpriteBlended(wx - h / 2, wy - h / 2, h, frame);

    // Corner brackets around the square of side 2h + thickness from the box's corner.
    const int thickness = h / 8 + 1;
    const int arm = h / 2 + 1;
    const int side = 2 * h;
    const int left = p.boxLeft;
    const int top = p.boxTop;
    fillBox(left, top, arm, thickness, p.colour);
    fillBox(left, top, thickness, arm, p.colour);
    fillBox(left + side - arm + thickness, top, arm, thickness, p.colour);
    fillBox(left, top + side - arm + thickness, thickness, arm, p.colour);
    fillBox(left, top + side, arm, thickness, p.colour);
    fillBox(left + side, top, thickness, arm, p.colour);
    fillBox(left + side - arm + thickness, top + side, arm, thickness, p.colour);
    fillBox(left + side, top + side - arm + thickness, thickness, arm, p.colour);
}

} // namespace

const SlotView &slotView() {
    const SlotView &v = lastView;
    const uint32_t zoomBits = bitsOf(game.zoom);
    const uint32_t cameraXBits = bitsOf(game.cameraX);
    const uint32_t cameraYBits = bitsOf(game.cameraY);
    const uint32_t offsetXBits = bitsOf(game.viewOffsetX);
    const uint32_t offsetYBits = bitsOf(game.viewOffsetY);
    if (!v.known || zoomBits != v.zoomBits || cameraXBits != v.cameraXBits || cameraYBits != v.cameraYBits ||
        offsetXBits != v.offsetXBits || offsetYBits != v.offsetYBits)
        takeView(zoomBits, cameraXBits, cameraYBits, offsetXBits, offsetYBits);
    return v;
}

void drawAgent(Agent *agent) { drawAgentInView(slotView(), agent); }

void drawAgentOnward(const SlotView &view, Agent *agent) {
    const int kind = agent->kind;
    if (kind != Threat && kind != Vip) {
        // The bounds of the first slot of a view that asks for them; the
        // slot pass could not place this agent without them.
        if (!view.boundsKnown) {
            SlotView &v = lastView;
            v.bounds = findCullBounds(game.cameraX, game.viewOffsetX, game.cameraY, game.viewOffsetY, game.zoom, v.h);
            v.boundsKnown = true;
            if (outsideBounds(v.bounds, agent->x, agent->y)) return;
        }
    }
    const bool far = view.far;
    const bool near = view.near;
    const int h = view.h;
    const float zoom = game.zoom;
    // Steady position (no sway): boxes, brackets, lines, markers and the
    // crosshair test stay put while the city wobbles under them.
    const ViewOrigin origin = view.steady;
    const int sx = truncSat((agent->x - origin.x) / zoom);
    const int sy = truncSat((agent->y - origin.y) / zoom);
    if (near) {
        // Strict on every side; the last slot drawn that passes wins.
        // 64-bit so that no position can overflow the test.
        const int64_t x = sx;
        const int64_t y = sy;
        const int64_t centreX = ScreenCentreX;
        const int64_t centreY = ScreenCentreY;
        if (x - h < centreX && centreX < x + h && y - h < centreY && centreY < y + h) game.profiledAgent = agent;
    }

    const int64_t left = static_cast<int64_t>(sx) - h;
    const int64_t top = static_cast<int64_t>(sy) - h;
    const bool onScreen = -2 * h < left && left < ScreenWidth + 2 * h && -2 * h < top && top < ScreenHeight + 2 * h;
    if (!onScreen) {
        if (game.drawsPlay && (kind == Threat || kind == Vip)) {
            // A square at the screen's edge in the direction of the agent.
            int cx = clampInt(sx, 5, ScreenWidth - 5);
            int cy = clampInt(sy, 5, ScreenHeight - 5);
            fillBox(cx - 5, cy - 5, 10, 10, kind == Threat ? mapColour(255, 0, 0) : mapColour(0, 0, 159));
        }
        return;
    }

    const Placement placement = {sx, sy, static_cast<int>(left), static_cast<int>(top), h, kindColour(kind)};
    if (!game.drawsPlay) return;
    if (far) {
        drawFarAgent(*agent, placement);
    } else if (near) {
        drawNearAgent(*agent, placement);
    } else {
        drawMiddleAgent(placement);
    }
}

int directionFrame(float vx, float vy) {
    double theta = std::atan2(static_cast<double>(vx), static_cast<double>(vy));
    double frame = std::floor(theta / spritePi * -16.0 + 32.0 + 32.0);
    return truncSat(frame) & 31;
}

void drawSpriteBlended(int x, int y, int size, int frame) {
    SDL_Surface *screen = game.screen;
    SDL_Surface *sheet = game.spriteSheet;
    if (size < 1) return;
    if (SDL_LockSurface(screen) < 0) return;
    if (SDL_LockSurface(sheet) < 0) {
        SDL_UnlockSurface(screen);
        return;
    }
    // A frame the sheet does not hold draws nothing rather than reading
    // past the sheet.
    if (frame >= 0 && sheet->w >= 32 && (frame + 1) * 32 <= sheet->h) {
        const int step = 131072 / size; // 32 cell pixels per size screen pixels, 20.12
        const int firstRow = frame * 32;
        const int sheetRowLength = sheet->pitch / 2;
        const int screenRowLength = screen->pitch / 2;
        const Uint16 *sheetPixels = static_cast<const Uint16 *>(sheet->pixels);
        Uint16 *screenPixels = static_cast<Uint16 *>(screen->pixels);
        // Hit markers are blood: they darken the green beneath instead of
        // adding their own.
        const bool addGreen = frame != hitMarkerFrame;
        for (int i = 0; i < size; i++) {
            const int64_t screenRow = static_cast<int64_t>(y) + i;
            if (screenRow < 0 || screenRow >= ScreenHeight) continue;
            const Uint16 *sourceRow = sheetPixels + (firstRow + ((i * step) >> 12)) * sheetRowLength;
            Uint16 *outRow = screenPixels + screenRow * screenRowLength;
            for (int j = 0; j < size; j++) {
                // Columns sample one step further along than rows, and the
                // sprite starts one column right of x.
                const int64_t screenColumn = static_cast<int64_t>(x) + 1 + j;
                if (screenColumn < 0 || screenColumn >= ScreenWidth) continue;
                int sourceColumn = ((j + 1) * step) >> 12;
                if (sourceColumn > 31) sourceColumn = 31;
                const unsigned s = sourceRow[sourceColumn];
                const unsigned d = outRow[screenColumn];
                const unsigned a = (s >> 5) & 63; // the sprite's green is its opacity
                const unsigned sr = s >> 11;
                const unsigned sb = s & 31;
                const unsigned dr = d >> 11;
                const unsigned dg = (d >> 5) & 63;
                const unsigned db = d & 31;
                const unsigned red = (sr * a + dr * (64 - a)) >> 6;
                const unsigned blue = (sb * a + db * (64 - a)) >> 6;
                const unsigned green = ((addGreen ? (sr + sb) * a : 0) + dg * (64 - a)) >> 6;
                outRow[screenColumn] = static_cast<Uint16>(red * 2048 + green * 32 + blue);
            }
        }
    }
    SDL_UnlockSurface(sheet);
    SDL_UnlockSurface(screen);
}

void drawLine(SDL_Surface *surface, int x1, int y1, int x2, int y2, Uint32 colour) {
    if (SDL_LockSurface(surface) < 0) return;
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int n = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    if (n != 0) {
        const int ux = (dx * 4096) / n;
        const int uy = (dy * 4096) / n;
        int px = x1 * 4096 + 2048; // pixel centres
        int py = y1 * 4096 + 2048;
        Uint16 *pixels = static_cast<Uint16 *>(surface->pixels);
        const int rowLength = surface->pitch / 2;
        // n pixels from the first end; the far end itself is not drawn.
        for (int i = 0; i < n; i++) {
            pixels[(py >> 12) * rowLength + (px >> 12)] = static_cast<Uint16>(colour);
            px += ux;
            py += uy;
        }
    }
    SDL_UnlockSurface(surface);
}
