// The camera: pan, zoom, sway and the mappings between city and screen.
#include "play/camera.h"

#include <cmath>
#include <cstdint>

#include "floor/game_state.h"
#include "floor/mixer.h"
#include "floor/rules.h"
#include "floor/saturate.h"
#include "view/view_origin.h"

namespace {

// One held direction moves the view this many screen pixels per tick once
// the smoothing has settled.
const float panSpeed = 3.5f;

// Three slow sines per axis with unrelated periods, so the hand-held wobble
// never visibly repeats. Summed in double, then rounded once to float.
float sway(double a, double b, double c, double t, bool doubleMiddle) {
    double s = doubleMiddle ? (std::sin(a * t) + 2.0 * std::sin(b * t)) + std::sin(c * t)
                            : (std::sin(a * t) + std::sin(b * t)) + 2.0 * std::sin(c * t);
    return static_cast<float>(s) * 0.5f;
}

} // namespace

void updateCameraView() {
    const float width = ScreenWidth;
    const float height = ScreenHeight;
    game.viewOffsetX = (width - width * game.zoom) * 0.5f;
    game.viewOffsetY = (height - height * game.zoom) * 0.5f;
    double t = static_cast<double>(game.swayClock);
    game.swayX = sway(0.000654387, 0.000547867, 0.000700133, t, true);
    game.swayY = sway(0.000537234, 0.000732897, 0.000600613, t, false);
}

void stepCameraPan() {
    uint32_t flags = game.inputFlags;
    // Every held control adds its share with no normalisation: a diagonal
    // is as fast on each axis as a straight move, and a key held together
    // with the same joystick direction doubles the speed.
    float dx = 0.0f;
    float dy = 0.0f;
    if (flags & PanLeft) dx = dx + -panSpeed;
    if (flags & PanRight) dx = dx + panSpeed;
    if (flags & PanUp) dy = dy + -panSpeed;
    if (flags & PanDown) dy = dy + panSpeed;
    if (flags & PanUpLeft) {
        dx = dx + -panSpeed;
        dy = dy + -panSpeed;
    }
    if (flags & PanUpRight) {
        dx = dx + panSpeed;
        dy = dy + -panSpeed;
    }
    if (flags & PanDownLeft) {
        dx = dx + -panSpeed;
        dy = dy + panSpeed;
    }
    if (flags & PanDownRight) {
        dx = dx + panSpeed;
        dy = dy + panSpeed;
    }

    game.panVelocityX = (dx + game.panVelocityX * 20.0f) / 21.0f;
    game.panVelocityY = (dy + game.panVelocityY * 20.0f) / 21.0f;

    float zoom = game.zoom;
    game.cameraX = game.panVelocityX * zoom + game.cameraX;
    game.cameraY = game.panVelocityY * zoom + game.cameraY;

    // The velocity is kept against a limit, so a released pan glides off
    // the edge without pulling the view back.
    if (game.cameraX < CameraMinX) game.cameraX = CameraMinX;
    if (game.cameraY < CameraMinY) game.cameraY = CameraMinY;
    if (game.cameraX > CameraMaxX) game.cameraX = CameraMaxX;
    if (game.cameraY > CameraMaxY) game.cameraY = CameraMaxY;

    // Wraps instead of overflowing after some 24 days of play.
    game.swayClock = static_cast<int>(static_cast<uint32_t>(game.swayClock) + 10u);
}

void changeZoom(float delta) {
    game.targetZoom = game.targetZoom + delta;
    if (game.targetZoom > WidestZoom) game.targetZoom = WidestZoom;
    if (game.targetZoom < ClosestZoom) game.targetZoom = ClosestZoom;

    float oldZoom = game.zoom;
    // Quarter steps; anything below a quarter becomes the closest view.
    float zoom = static_cast<float>(truncSat(game.targetZoom * 4.0f)) * 0.25f;
    if (zoom < ClosestZoom) zoom = ClosestZoom;
    game.zoom = zoom;

    if (oldZoom < zoom) requestSound(ZoomOut);
    if (oldZoom > zoom) requestSound(ZoomIn);
}

CrosshairPoint crosshairPosition() {
    CrosshairPoint point;
    ViewOrigin origin = swayedAimOrigin();
    point.x = origin.x + static_cast<float>(ScreenCentreX) * game.zoom;
    point.y = origin.y + static_cast<float>(ScreenCentreY) * game.zoom;
    return point;
}
