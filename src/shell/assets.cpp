// Loading of every data file and the title screen that waits for the player.
#include "shell/assets.h"

#include <new>

#include "loading/load_failure.h"
#include "loading/data_paths.h"
#include "loading/load_file.h"
#include "floor/game_state.h"
#include "shell/new_game.h"
#include "shell/release_wait.h"
#include "sim/nav_graph.h"
#include "view/text.h"

namespace {

const int agentSlots = 1024;

// The logo lives from the title screen's first frame until the player starts
// a game; an exit input on the title screen leaves the process while it is
// still held, so the exit handler frees it with the other surfaces.
SDL_Surface *titleLogo = nullptr;

} // namespace

namespace {

const SDL_Color inkColours[5] = {
    {0, 0, 0, 0}, {255, 255, 255, 0}, {0, 255, 0, 0}, {255, 255, 0, 0}, {255, 0, 0, 0},
};

} // namespace

void loadFontSet() {
    // Five copies, one per ink colour; loading checks each one's layout.
    for (int i = 0; i < 5; i++) {
        SDL_Surface *font = loadPictureOrFail(fontPath, FontPicture);
        game.fonts[i] = font;
        SDL_SetColorKey(font, SDL_SRCCOLORKEY, FontTransparentIndex);
    }
    // The ink colours must be in place before the first blit, which is when
    // SDL builds its colour map for an 8-bit source.
    for (int i = 0; i < 5; i++) {
        SDL_Color ink = inkColours[i];
        SDL_SetColors(game.fonts[i], &ink, 0, 1);
        learnFontGlyphs(game.fonts[i]);
    }
}

void loadAssets() {
    SDL_ShowCursor(0);
    loadFontSet();
    showStatus("Loading..", 0, 0);

    game.cityMap = loadPictureOrFail(cityPath, CityPicture);
    game.spriteSheet = loadPictureOrFail(spritePath, SpritePicture);
    // Checked at load for everything the graph and the agents rely on.
    game.aiMap = loadPictureOrFail(aiMapPath, AiMapPicture);
    if (buildNavGraph() != 0) failLoading(aiMapPath, "out of memory while building the navigation graph");

    // Zeroed, so a slot's fields that a spawn leaves alone (a pedestrian's
    // target, a walker's timer) hold the same values on every run and machine.
    game.agents = new (std::nothrow) Agent[agentSlots]();
    if (game.agents == nullptr) failLoading("the agent table", "out of memory for %d agents", agentSlots);
    game.agentCapacity = agentSlots;

    loadClipOrFail(zoomInPath, &game.zoomInClip);
    loadClipOrFail(zoomOutPath, &game.zoomOutClip);
    loadClipOrFail(shotPath, &game.shotClip);

    // Every clip is in place before the callback first runs.
    SDL_PauseAudio(0);
    // The first game is prepared behind the logo and the "Loading.." bar.
    startNewGame();
}

void showTitleScreen() {
    titleLogo = loadPictureOrFail(logoPath, LogoPicture);
    SDL_BlitSurface(titleLogo, nullptr, game.screen, nullptr);
    presentScreen(0);

    loadAssets();

    // The logo covers the status bar again. The white prompt lies one pixel
    // up and left of its black copy, which is its shadow; the version suffix
    // exists only in the black copy, on purpose.
    SDL_BlitSurface(titleLogo, nullptr, game.screen, nullptr);
    drawText(2, 2, Black, "Push a button to start! (v1.1)");
    drawText(1, 1, White, "Push a button to start!");
    presentScreen(0);
    // The whole queue is examined even after a start was noted, so an exit
    // input queued behind the start still leaves the program.
    waitForRelease(ExamineRest);
    freeTitleLogo();
}

void freeTitleLogo() {
    SDL_FreeSurface(titleLogo);
    titleLogo = nullptr;
}
