// Where the drawn view starts in the city, and a city point mapped onto the screen.
#include "view/view_origin.h"

#include "shell/game_state.h"
#include "shell/saturate.h"

void worldToScreen(int &x, int &y) {
    x = truncSat((static_cast<float>(x) - (game.cameraX + game.viewOffsetX)) / game.zoom);
    y = truncSat((static_cast<float>(y) - (game.cameraY + game.viewOffsetY)) / game.zoom);
}
