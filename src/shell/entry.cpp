// Start-up: SDL, the screen, the audio device, the title screen; then the main loop.
#include "shell/entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/controls.h"
#include "play/frame.h"
#include "shell/assets.h"
#include "shell/exit_menu.h"
#include "shell/game_over.h"
#include "shell/game_state.h"
#include "shell/journal.h"
#include "shell/mixer.h"
#include "shell/run_report.h"

namespace {

bool isQuitKey(int sym) { return sym == SDLK_x || sym == SDLK_ESCAPE || sym == SDLK_z; }
bool isQuitButton(int button) { return button == 8 || button == 9; }

const char *const usage = "usage: watchpost [--record FILE | --replay FILE] [--lines FILE] [--frame-crcs FILE]";

[[noreturn]] void badCommandLine(const char *format, const char *what) {
    fprintf(stderr, "watchpost: ");
    fprintf(stderr, format, what);
    fprintf(stderr, "\n%s\n", usage);
    exit(2);
}

FILE *openReportFile(const char *path) {
    FILE *file = fopen(path, "w");
    if (file == nullptr) {
        fprintf(stderr, "watchpost: cannot create %s: %s\n", path, strerror(errno));
        exit(1);
    }
    return file;
}

} // namespace

int gameMain(int argc, char **argv) {
    const char *recordPath = nullptr;
    const char *replayPath = nullptr;
    const char *linesPath = nullptr;
    const char *crcsPath = nullptr;
    for (int i = 1; i < argc; i++) {
        const char *option = argv[i];
        const char **value = nullptr;
        if (strcmp(option, "--record") == 0) value = &recordPath;
        if (strcmp(option, "--replay") == 0) value = &replayPath;
        if (strcmp(option, "--lines") == 0) value = &linesPath;
        if (strcmp(option, "--frame-crcs") == 0) value = &crcsPath;
        if (value == nullptr) badCommandLine("unknown option %s", option);
        if (i + 1 >= argc) badCommandLine("%s needs a file name", option);
        *value = argv[++i];
    }
    if (recordPath != nullptr && replayPath != nullptr) badCommandLine("%s", "--record and --replay cannot be used together");

    // Everything is checked before SDL starts, so a bad journal costs nothing.
    char error[512];
    if (replayPath != nullptr && !startReplay(replayPath, true, error, sizeof error)) {
        fprintf(stderr, "watchpost: %s\n", error);
        exit(1);
    }
    if (recordPath != nullptr) {
        JournalOrigin live = {JournalLive, 0, 0};
        if (!startRecording(recordPath, live, error, sizeof error)) {
            fprintf(stderr, "watchpost: %s\n", error);
            exit(1);
        }
    }
    if (linesPath != nullptr || crcsPath != nullptr) {
        startRunReport(linesPath ? openReportFile(linesPath) : nullptr, crcsPath ? openReportFile(crcsPath) : nullptr, false);
    }
    return runGame();
}

int runGame() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(exitToMenu);
    SDL_JoystickOpen(0); // without a joystick the keyboard plays
    puts("If you can read this then your Serial Cable is working!");
    fflush(stdout);

    game.screen = SDL_SetVideoMode(320, 240, 16, 0);
    if (game.screen == nullptr) {
        fprintf(stderr, "Unable to set 320x240 video: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_WM_SetCaption("Watchpost", "Watchpost"); // the desktop window's title

    // Lives for the whole process, like the device it describes.
    SDL_AudioSpec *spec = new SDL_AudioSpec{};
    spec->freq = 44100;
    spec->format = AUDIO_S16LSB;
    spec->channels = 2;
    spec->samples = 256;
    spec->callback = audioCallback;
    spec->userdata = nullptr;
    // No obtained record: SDL converts to the device's format itself, so the
    // callback always sees exactly the format asked for.
    if (SDL_OpenAudio(spec, nullptr) < 0) {
        fprintf(stderr, "Unable to init SDL audio: %s\n", SDL_GetError());
        exit(1);
    }
    game.audioSpec = spec;

    // Seeded before loading: the first game is prepared during loading.
    srand(ticksNow());

    showTitleScreen();

    uint32_t start = ticksNow();
    game.gameStartTicks = start;
    game.simClock = static_cast<int32_t>(start);

    SDL_Event event;
    for (;;) {
        if (!game.gameRunning) startNewGame();
        runFrame();
        if (!game.gameRunning) continue;
        // The whole queue is dispatched even when an event ends the game:
        // what is still queued after the verdict reaches the controls.
        while (pollInput(&event)) {
            switch (event.type) {
            case SDL_KEYDOWN:
                handleControl(event.key.keysym.sym, 1);
                break;
            case SDL_KEYUP:
                if (isQuitKey(event.key.keysym.sym)) showGameOver(LeftPost);
                handleControl(event.key.keysym.sym, 0);
                break;
            case SDL_JOYBUTTONDOWN:
                handleControl(event.jbutton.button, 1);
                break;
            case SDL_JOYBUTTONUP:
                if (isQuitButton(event.jbutton.button)) showGameOver(LeftPost);
                handleControl(event.jbutton.button, 0);
                break;
            case SDL_QUIT:
                return 0;
            default:
                break;
            }
        }
    }
}
