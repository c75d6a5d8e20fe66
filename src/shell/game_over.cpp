// The modal verdict screen that ends a game.
// STAND-IN until the game-over screen lands: ends the game and returns at once.
#include "shell/game_over.h"

void showGameOver(GameOverReason) { game.gameRunning = 0; }

void fillRect(int x1, int y1, int x2, int y2, uint32_t rgb) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x1);
    r.y = static_cast<Sint16>(y1);
    r.w = static_cast<Uint16>(x2 - x1);
    r.h = static_cast<Uint16>(y2 - y1);
    SDL_FillRect(game.screen, &r, SDL_MapRGB(game.screen->format, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
}
