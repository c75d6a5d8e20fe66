// The exit handler: free the surfaces, stop the sound, start the menu program.
#include "shell/exit_menu.h"

#include "build_config.h"

#include <unistd.h>

#include <cstdio>

#include "record/checked_output.h"
#include "shell/assets.h"
#include "floor/game_state.h"
#include "record/journal.h"
#include "record/run_report.h"

// WATCHPOST_MENU_PATH and WATCHPOST_MENU_DIR are build settings with their
// defaults in CMakeLists.txt, the one place that names the menu program.
const char *menuProgramPath = WATCHPOST_MENU_PATH;
const char *menuProgramDir = WATCHPOST_MENU_DIR;

void exitToMenu() {
    // The process is leaving already: a file that fails from here on is only
    // said, whatever a tool would do at a failure during the run.
    checkedOutputFailed = nullptr;
    // A run's report and a journal being recorded are completed before the
    // process is replaced.
    finishRunReport();
    finishJournal();
    // SDL_FreeSurface ignores null, so this is safe after a start-up failure.
    SDL_FreeSurface(game.screen);
    SDL_FreeSurface(game.cityMap);
    SDL_FreeSurface(game.aiMap);
    for (SDL_Surface *font : game.fonts) SDL_FreeSurface(font);
    SDL_FreeSurface(game.spriteSheet);
    freeTitleLogo();
    game.screen = game.cityMap = game.aiMap = game.spriteSheet = nullptr;
    for (SDL_Surface *&font : game.fonts) font = nullptr;
    SDL_CloseAudio();
    // The headless replay tool has no menu to hand over to, nor has a build
    // for a browser or Windows (an empty path). Windows' execl would not even
    // replace the process: it starts another and ends this one.
    if (menuProgramPath == nullptr || menuProgramPath[0] == '\0') return;
    // The menu program's results are not ours to judge: on a machine without
    // it, exec fails and the process ends with the status given to exit().
    if (chdir(menuProgramDir) != 0) {
        // Not fatal: exec below fails too when the menu is not installed.
    }
    // Whatever the process still holds in its output buffers would be lost
    // with it.
    fflush(nullptr);
    execl(menuProgramPath, menuProgramPath, static_cast<char *>(nullptr));
}
