// Start-up: SDL, the screen, the audio device, the title screen; then the main loop.
#include "shell/entry.h"

#include <cstdio>
#include <cstdlib>

#include "play/controls.h"
#include "play/frame.h"
#include "shell/assets.h"
#include "shell/exit_menu.h"
#include "shell/game_over.h"
#include "shell/game_state.h"
#include "shell/mixer.h"
#include "shell/unused_events.h"

namespace {

bool isQuitKey(int sym) { return sym == SDLK_x || sym == SDLK_ESCAPE || sym == SDLK_z; }
bool isQuitButton(int button) { return button == 8 || button == 9; }

} // namespace

int gameMain(int, char **) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(exitToMenu);
    ignoreUnusedEvents();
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
        while (SDL_PollEvent(&event)) {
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
