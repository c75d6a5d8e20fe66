// What every fuzz target needs before its first input: SDL on dummy drivers, a screen, the fonts.
#include "fuzz_setup.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "floor/game_state.h"
#include "floor/process_exit.h"
#include "loading/asset_decode.h"
#include "loading/data_file.h"

namespace {

std::jmp_buf caughtRun;
bool catching = false;

uint32_t clockNow = 0;
uint32_t clockStep = 0;

Uint32 fuzzClock() {
    uint32_t value = clockNow;
    clockNow += clockStep;
    return value;
}

[[noreturn]] void stop(const char *what) {
    fprintf(stderr, "fuzz setup: %s: %s\n", what, SDL_GetError());
    exit(2);
}

} // namespace

void openFuzzScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) < 0) stop("SDL_Init");
    game.screen = SDL_SetVideoMode(320, 240, 16, 0);
    if (game.screen == nullptr) stop("SDL_SetVideoMode");
    for (SDL_Surface *&font : game.fonts) {
        LoadProblem problem;
        FileBytes file;
        if (readDataFile(WATCHPOST_FUZZ_DATA "/font4x6.bmp", &file, &problem) != 0) stop(problem.text);
        font = decodePicture(FontPicture, file.bytes, file.size, &problem);
        freeFileBytes(&file);
        if (font == nullptr) stop(problem.text);
        SDL_SetColorKey(font, SDL_SRCCOLORKEY, 1);
    }
}

SDL_Surface *generatedAiMap() {
    static SDL_Surface *map = SDL_LoadBMP(WATCHPOST_FUZZ_DATA "/aimap.bmp");
    return map;
}

void useFuzzClock(uint32_t start, uint32_t step) {
    clockNow = start;
    clockStep = step;
    game.tickSource = fuzzClock;
}

// The game ends its process through exitProcess (or exitProcessAtOnce from
// inside its exit handler); while a run is caught, that leaves the run.
namespace {
void watchExit(int status) {
    if (catching) leaveCaughtRun(status);
}
} // namespace

void leaveCaughtRun(int status) {
    catching = false;
    // setjmp cannot return 0 through longjmp, so the status travels one up.
    std::longjmp(caughtRun, (status & 0xFF) + 1);
}

int runCatchingExit(void (*body)()) {
    // Only plain game code runs in between: it holds nothing that needs a
    // destructor, so leaving its frames this way loses nothing.
    setExitWatcher(watchExit);
    int jumped = setjmp(caughtRun);
    if (jumped != 0) return jumped - 1;
    catching = true;
    body();
    catching = false;
    return -1;
}
