// The camera: pan, zoom, sway and the mappings between city and screen.
#pragma once

struct CrosshairPoint {
    float x; // city column under the screen centre
    float y; // city row under the screen centre
};

void updateCameraView();
void stepCameraPan();
void changeZoom(float delta);
CrosshairPoint crosshairPosition();
