// Loading of every data file and the title screen.
// STAND-IN until loading and the title screen land: loads the font only,
// prepares a game with an empty city and starts at once.
#include "shell/assets.h"

#include "shell/game_state.h"
#include "view/text.h"

void loadAssets() {
    SDL_ShowCursor(0);
    loadFontSet();
    showStatus("Loading..", 0, 0);
    SDL_PauseAudio(0);
    startNewGame();
}

void showTitleScreen() { loadAssets(); }
