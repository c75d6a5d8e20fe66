// The modal verdict screen that ends a game.
#include "shell/game_over.h"

#include <cstdlib>

#include "floor/rules.h"
#include "shell/release_wait.h"
#include "view/text.h"

namespace {

const char *verdictLine(GameOverReason reason) {
    switch (reason) {
    case ShotVip:
        return "You shot a VIP!";
    case VipKilled:
        return "You let a VIP die!";
    case LeftPost:
    default:
        return "You left your post!";
    }
}

const char *ratingLine(int32_t score) {
    if (score < PainfulScore) return "Slow and extremely painful.";
    if (score < 0) return "Quick and painless.";
    if (score < PoorScore) return "Poor.";
    if (score < DecentScore) return "Decent.";
    if (score < AboveAverageScore) return "Above average.";
    return "Welcome to heaven, baby!";
}

} // namespace

void showGameOver(GameOverReason reason) {
    game.gameRunning = 0;

    fillRect(0, 0, ScreenWidth, ScreenHeight, 0x000000);
    fillRect(24, 9, 301, 221, 0x007f00);
    fillRect(25, 10, 300, 220, 0x003f00);

    drawText(90, 18, Green, "game over");
    drawShadowText(90, 38, "%s", verdictLine(reason));
    drawShadowText(90, 54, "The VIP protection bureau has found your ");
    drawShadowText(90, 62, "actions unacceptable, and thus has decided");
    drawShadowText(90, 70, "to let you go.");
    drawText(90, 86, game.score > 0 ? Green : Red, "Your final score was: %d", game.score);
    drawShadowText(90, 118, "Based on your score, your retirement will be:");
    drawShadowText(90, 134, "%s", ratingLine(game.score));
    drawShadowText(90, 166, "Stats:");
    drawShadowText(90, 182, "Threats neutralized:%4d", game.threatsNeutralized);
    drawShadowText(90, 190, "VIPs with safe trip:%4d", game.vipSafeTrips);
    drawShadowText(90, 198, "Pedestrians wasted: %4d", game.pedestriansWasted);
    // Minutes and seconds each come from their own reading of the clock, as
    // the HUD's clock does; minutes are not wrapped at the hour.
    uint32_t minutes = (ticksNow() - game.gameStartTicks) / 60000;
    uint32_t seconds = ((ticksNow() - game.gameStartTicks) / 1000) % 60;
    // At most 71582 minutes, so both values fit an int.
    drawShadowText(90, 206, "Game time:         %02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));

    // A column of random digits down the left of the panel, fresh every time.
    for (int y = 14; y < 218; y += 6) {
        unsigned a = static_cast<unsigned>(rand() % 32767);
        unsigned b = static_cast<unsigned>(rand() % 32767);
        drawText(27, y, Yellow, "%u%u", a, b);
    }

    presentScreen(0);
    // The first release that counts asks for another game and leaves
    // whatever is queued behind it to the main loop.
    waitForRelease(LeaveRest);
}

bool showPendingVerdict() {
    if (game.verdict == NoVerdict) return false;
    GameOverReason reason = static_cast<GameOverReason>(game.verdict);
    game.verdict = NoVerdict;
    showGameOver(reason);
    return true;
}

void fillRect(int x1, int y1, int x2, int y2, uint32_t rgb) {
    // The rectangle's fields are 16-bit as in SDL_Rect; SDL clips it.
    SDL_Rect r;
    r.x = static_cast<Sint16>(x1);
    r.y = static_cast<Sint16>(y1);
    r.w = static_cast<Uint16>(x2 - x1);
    r.h = static_cast<Uint16>(y2 - y1);
    SDL_FillRect(game.screen, &r,
                 SDL_MapRGB(game.screen->format, static_cast<Uint8>((rgb >> 16) & 255), static_cast<Uint8>((rgb >> 8) & 255),
                            static_cast<Uint8>(rgb & 255)));
}
