// The heads-up display: crosshair, status lines, citizen profile, readouts.
#include "view/hud.h"

#include "floor/game_state.h"
#include "floor/rules.h"
#include "floor/saturate.h"
#include "sim/nav_graph.h"
#include "view/text.h"

namespace {

const Uint16 crosshairIdle = 0xFF00;
const Uint16 crosshairCentreCooling = 0x0000;
const Uint16 crosshairClosing = 0xC000;

// A counter shows in its flash colour this long after it changed.
const int32_t flashMs = 500;

const int profileX = 236;
const int readoutX = 280;

void fillRow(Uint16 *pixels, int rowLength, int row, Uint16 value) {
    if (row < 0 || row >= ScreenHeight) return;
    for (int c = 0; c < ScreenWidth; c++) pixels[row * rowLength + c] = value;
}

void fillColumn(Uint16 *pixels, int rowLength, int column, Uint16 value) {
    if (column < 0 || column >= ScreenWidth) return;
    for (int r = 0; r < ScreenHeight; r++) pixels[r * rowLength + column] = value;
}

// Idle: a full-screen cross. Cooling down after a shot: the cross goes black
// and four red lines close in on it along a cubic, meeting it as the gun is
// ready again.
void drawCrosshair() {
    Uint16 *pixels = static_cast<Uint16 *>(game.screen->pixels);
    const int rowLength = game.screen->pitch / 2;
    if (game.shotCooldown == 0) {
        fillRow(pixels, rowLength, ScreenCentreY, crosshairIdle);
        fillColumn(pixels, rowLength, ScreenCentreX, crosshairIdle);
        return;
    }
    const float c = static_cast<float>(game.shotCooldown) / static_cast<float>(ShotCooldownMs);
    const float k = c * c * c;
    fillRow(pixels, rowLength, ScreenCentreY, crosshairCentreCooling);
    fillColumn(pixels, rowLength, ScreenCentreX, crosshairCentreCooling);
    fillRow(pixels, rowLength, truncSat(k * 80.0f + static_cast<float>(ScreenCentreY)), crosshairClosing);
    fillRow(pixels, rowLength, truncSat(k * -80.0f + static_cast<float>(ScreenCentreY)), crosshairClosing);
    fillColumn(pixels, rowLength, truncSat(k * 106.0f + static_cast<float>(ScreenCentreX)), crosshairClosing);
    fillColumn(pixels, rowLength, truncSat(k * -106.0f + static_cast<float>(ScreenCentreX)), crosshairClosing);
}

// The printf flag 0 is overridden by the precision; the score is shown
// that way on purpose (a blank or a minus, then at least eight digits).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
void drawScoreLine(int y) { drawText(0, y, Yellow, "Score%09.8d", game.score); }
#pragma GCC diagnostic pop

void drawStatusLines(uint32_t now) {
    // The clock is read afresh for each field.
    const uint32_t minutes = (ticksNow() - game.gameStartTicks) / 60000u;
    const uint32_t seconds = ((ticksNow() - game.gameStartTicks) / 1000u) % 60u;
    drawText(0, 0, Yellow, "time:    %02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));

    const bool vipFlash = static_cast<int32_t>(now - game.vipCountChangedAt) < flashMs;
    drawText(0, 7, vipFlash ? Green : Yellow, "VIPs    %6d", game.vipCount);
    const bool threatFlash = static_cast<int32_t>(now - game.threatCountChangedAt) < flashMs;
    drawText(0, 14, threatFlash ? Red : Yellow, "Threat  %6d", game.threatCount);

    drawScoreLine(21);

    // Divides by zero in the first millisecond of a window; printf shows
    // whatever that gives.
    const float fps = (static_cast<float>(game.frameCount) * 1000.0f) / static_cast<float>(now - game.fpsStartTicks);
    drawText(0, 28, Yellow, "FPS     %3.3f", static_cast<double>(fps));

    const float zoomShown = (1.0f / game.zoom) * 100.0f;
    drawText(0, 35, Yellow, "Zoom  %7.0fx", static_cast<double>(zoomShown));
}

// The made-up file numbers of a slot's occupant; the products wrap.
void drawFileId(int y, uint32_t v) {
    drawText(profileX, y, Yellow, "      %03X-%07X/%02X", (v * 7001337u) % 4096u, (v * 1337357u) % 268435456u,
             (v * 70741u) % 256u);
}

void drawCoordinates(int y, float x, float yPosition) {
    drawText(profileX, y, Yellow, "     %6.2f - %6.2f", static_cast<double>(x), static_cast<double>(yPosition));
}

void drawDistance(int y, float value) { drawText(profileX, y, Yellow, "     %15.2f", static_cast<double>(value)); }

void drawHeading(int y, int colour, const char *text) {
    drawText(profileX, y + 1, Black, "%20s", text); // drop shadow
    drawText(profileX, y, colour, "%20s", text);
}

void drawProfile(const Agent *a) {
    const uint32_t v = agentIdentity(static_cast<int>(a - game.agents));
    drawText(profileX, 0, Yellow, "%20s", "Citizen profile");
    drawText(profileX, 14, Yellow, "%20s", "Coordinates");
    drawCoordinates(21, a->x, a->y);
    drawText(profileX, 35, Yellow, "%20s", "Classification");

    switch (a->kind) {
    case Threat:
        drawHeading(42, Red, "** THREAT **");
        drawText(profileX, 56, Yellow, "%20s", "Destination");
        if (a->target == -1) {
            drawText(profileX, 63, Yellow, "%20s", "Unknown");
            drawText(profileX, 77, Yellow, "%20s", "VPB file ID");
            drawFileId(84, v);
        } else {
            const Agent &t = game.agents[a->target];
            drawCoordinates(63, t.x, t.y);
            drawText(profileX, 77, Yellow, "%20s", "Distance");
            drawDistance(84, distance(t.x, t.y, a->x, a->y));
            drawText(profileX, 98, Yellow, "%20s", "VPB file ID");
            drawFileId(105, v);
        }
        break;
    case Vip: {
        const SpawnPoint &s = game.spawnPoints[a->target];
        const float destinationX = static_cast<float>(s.x);
        const float destinationY = static_cast<float>(s.y);
        drawHeading(42, Green, "- VIP -");
        drawText(profileX, 56, Yellow, "%20s", "Destination");
        drawCoordinates(63, destinationX, destinationY);
        drawText(profileX, 77, Yellow, "%20s", "Distance");
        drawDistance(84, distance(destinationX, destinationY, a->x, a->y));
        drawText(profileX, 98, Yellow, "%20s", "Net worth");
        drawText(profileX, 105, Yellow, "%20s", "Classified");
        break;
    }
    case Pedestrian:
        drawText(profileX, 42, Yellow, "%20s", "Citizen");
        drawText(profileX, 56, Yellow, "%20s", "Net worth");
        drawText(profileX, 63, Yellow, "%17u KC", (v * 1337357u) % 71937u);
        break;
    case HitMarker:
        drawText(profileX, 42, Yellow, "%20s", "Splat.");
        break;
    case MissMarker:
        drawText(profileX, 42, Black, "%20s", "Missed shot");
        break;
    default:
        break;
    }
}

// n >> s on the tick count taken as signed, as a 32-bit pattern that the
// products and differences below wrap.
uint32_t shifted(uint32_t n, int s) { return static_cast<uint32_t>(static_cast<int32_t>(n) >> s); }

uint32_t saturated(float product) { return static_cast<uint32_t>(truncSat(product)); }

// Decoration for an idle panel: numbers that keep changing with the clock.
// The camera products saturate for nearly every position, leaving the
// 32-bit limit minus the shifted clock.
void drawReadouts(uint32_t n) {
    const uint32_t values[8] = {
        shifted(n, 4) * 700u,
        shifted(n, 3) * 1337u,
        n & ~3u,
        shifted(n, 1) * 4935u,
        saturated(game.cameraX * 3234119680.0f) - shifted(n, 3),
        saturated(game.cameraY * 3032361728.0f) - shifted(n, 4),
        n * 65520u,
        saturated(game.targetZoom * 4027294976.0f) - shifted(n, 5),
    };
    for (int i = 0; i < 8; i++) drawText(readoutX, 7 * i, Yellow, "%10x", values[i]);
}

} // namespace

void drawHud() {
    const uint32_t now = ticksNow();

    if (game.lastThreatCount != game.threatCount) {
        game.lastThreatCount = game.threatCount;
        game.threatCountChangedAt = now;
    }
    if (game.lastVipCount != game.vipCount) {
        game.lastVipCount = game.vipCount;
        game.vipCountChangedAt = now;
    }

    if (game.drawsPlay) {
        // The crosshair is written straight into the pixels; the lock is let
        // go before any text, which is blitted.
        if (SDL_LockSurface(game.screen) < 0) return;
        drawCrosshair();
        SDL_UnlockSurface(game.screen);

        drawStatusLines(now);
        if (game.profiledAgent != nullptr) {
            drawProfile(game.profiledAgent);
        } else {
            drawReadouts(now);
        }
    } else {
        // Undrawn, the status lines' two readings of the clock are taken all
        // the same.
        ticksNow();
        ticksNow();
    }

    if (game.frameCount > 100) {
        game.frameCount = 0;
        game.fpsStartTicks = now;
    }
}

uint32_t agentIdentity(int slot) {
    // Multiplying by an odd constant is a bijection of the 32-bit values, so
    // every slot gets its own number, and neighbouring slots look unrelated.
    return static_cast<uint32_t>(slot) * 2654435761u + 0x5EED1234u;
}
