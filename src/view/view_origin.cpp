// Where the drawn view starts in the city, and a city point mapped onto the screen.
#include "view/view_origin.h"

#include "floor/game_state.h"
#include "floor/saturate.h"

ViewOrigin steadyOrigin() { return {game.cameraX + game.viewOffsetX, game.cameraY + game.viewOffsetY}; }

ViewOrigin swayedCityOrigin() {
    return {(game.cameraX + game.viewOffsetX) + game.swayX, (game.cameraY + game.viewOffsetY) + game.swayY};
}

ViewOrigin swayedAimOrigin() {
    return {(game.cameraX + game.swayX) + game.viewOffsetX, (game.cameraY + game.swayY) + game.viewOffsetY};
}

void worldToScreen(int &x, int &y) {
    ViewOrigin origin = steadyOrigin();
    x = truncSat((static_cast<float>(x) - origin.x) / game.zoom);
    y = truncSat((static_cast<float>(y) - origin.y) / game.zoom);
}
