// Where the drawn view starts in the city, and a city point mapped onto the screen.
#pragma once

// A city point: the city column and row at the screen's top-left corner.
struct ViewOrigin {
    float x;
    float y;
};

// Three sums of the camera, the zoom's centring offset and the sway. Float
// addition is not associative, so each keeps the order its results were made
// with: the two swayed sums differ in the last bit for some values, and every
// frame CRC and run hash depends on which one each caller takes.
//
// steadyOrigin: camera + offset. Boxes, brackets, lines and markers stay put
// while the city wobbles under them.
ViewOrigin steadyOrigin();
// swayedCityOrigin: (camera + offset) + sway. Where the city picture is drawn from.
ViewOrigin swayedCityOrigin();
// swayedAimOrigin: (camera + sway) + offset. The crosshair's aim and the sprites.
ViewOrigin swayedAimOrigin();

// Maps a city point to screen pixels through the camera and the zoom, without
// the sway: the lines drawn to a target use it.
void worldToScreen(int &x, int &y);
