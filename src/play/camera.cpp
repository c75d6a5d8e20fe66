// The camera: pan, zoom, sway and the mappings between city and screen.
// STAND-IN until the camera lands: a fixed view at zoom 1.
#include "play/camera.h"

#include "shell/game_state.h"

void updateCameraView() {}
void stepCameraPan() {}
void changeZoom(float) {}
void worldToScreen(int &, int &) {}
CrosshairPoint crosshairPosition() { return {game.cameraX + 160.0f, game.cameraY + 120.0f}; }
