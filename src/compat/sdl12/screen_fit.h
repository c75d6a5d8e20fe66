// Where the game's screen goes on a full screen: the largest whole scale that fits, centred.
#pragma once

struct ScreenArea {
    int x, y, w, h;
};

// The game's width x height screen on an outputWidth x outputHeight display:
// scaled by the largest whole factor that fits both ways (whole, so every
// pixel of the game is the same square of the display's), at least 1, and
// centred, the rest black. 640x480: 2; 720x720: 2, letterboxed; 1280x720: 3.
// A display smaller than the screen shows its middle at 1.
inline ScreenArea screenFit(int outputWidth, int outputHeight, int width, int height) {
    int across = outputWidth / width;
    int down = outputHeight / height;
    int factor = across < down ? across : down;
    if (factor < 1) factor = 1;
    ScreenArea area;
    area.w = width * factor;
    area.h = height * factor;
    area.x = (outputWidth - area.w) / 2;
    area.y = (outputHeight - area.h) / 2;
    return area;
}
