// Start-up: SDL, the screen, the audio device, the title screen; then the main loop.
#include "shell/entry.h"

#include "build_config.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include "play/control_codes.h"
#include "play/controls.h"
#include "play/frame.h"
#include "desktop/pad_translate.h"
#include "loading/data_paths.h"
#include "loading/icon_file.h"
#include "shell/assets.h"
#include "desktop/command_line.h"
#include "desktop/program_options.h"
#include "shell/exit_menu.h"
#include "desktop/frame_pace.h"
#include "shell/game_over.h"
#include "floor/game_state.h"
#include "shell/host_devices.h"
#include "shell/new_game.h"
#include "record/journal.h"
#include "floor/mixer.h"
#include "desktop/pad_buttons.h"
#include "desktop/output_paths.h"
#include "desktop/quit_signals.h"
#include "record/run_report.h"
#include "desktop/unused_events.h"
#include "desktop/host_input.h"
#include "desktop/host_settings.h"
#include "desktop/presentation.h"
#include "floor/rules.h"
#include "floor/process_exit.h"

const char *gameDataDir = WATCHPOST_DATA_DIR;

const char *dataFolderToEnter() {
    if (gameDataDir[0] != '\0') return gameDataDir;
    // A data/ in the current folder is the build tree's or the portable
    // folder's, and is the player's choice.
    struct stat info;
    if (stat("data", &info) == 0) return nullptr;
#ifdef _WIN32
    // Unpacked from the zip or installed: data\ is beside the program.
    static char beside[MAX_PATH + 8];
    DWORD got = GetModuleFileNameA(nullptr, beside, MAX_PATH);
    if (got == 0 || got >= MAX_PATH) return nullptr;
    char *separator = strrchr(beside, '\\');
    if (separator == nullptr) return nullptr;
    *separator = '\0';
    char besideData[sizeof beside + 8];
    snprintf(besideData, sizeof besideData, "%s\\data", beside);
    if (stat(besideData, &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    return beside;
#else
    // Installed under a prefix (cmake --install): bin/ and share/watchpost/
    // are side by side, wherever the prefix is.
    static char installed[4096];
    ssize_t length = readlink("/proc/self/exe", installed, sizeof installed - 1);
    if (length <= 0) return nullptr;
    installed[length] = '\0';
    char *slash = strrchr(installed, '/');
    if (slash == nullptr) return nullptr;
    const char tail[] = "/../share/watchpost";
    if (static_cast<size_t>(slash - installed) + sizeof tail > sizeof installed) return nullptr;
    memcpy(slash, tail, sizeof tail);
    char data[sizeof installed + 8];
    snprintf(data, sizeof data, "%s/data", installed);
    if (stat(data, &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    return installed;
#endif
}

namespace {

// What this run plays with: the kept settings, changed by the command line.
HostSettings runSettings;

FILE *openReportFile(const char *path) {
    // Binary: the lines end in LF alone on every system, as the committed ones do.
    FILE *file = fopen(path, "wb");
    if (file == nullptr) {
        fprintf(stderr, "watchpost: cannot create %s: %s\n", path, strerror(errno));
        exitProcess(1);
    }
    return file;
}

} // namespace

int gameMain(int argc, char **argv) {
    // First of all, so SDL leaves SIGINT and SIGTERM to these handlers and a
    // signal that comes during start-up is kept for the first poll.
    catchQuitSignals();
    CommandLine line;
    char problem[512];
    if (!parseCommandLine(argc, argv, &line, problem, sizeof problem)) refuseCommandLine(gameUsage, problem);
    if (line.help) {
        fputs(commandLineHelp, stdout);
        return 0;
    }
    if (line.version) {
        printf("watchpost %s\n", WATCHPOST_VERSION);
        return 0;
    }
    if (line.padButtons) return showPadButtons();
    // Read before the game enters its data folder: the files are the player's.
    runSettings = settingsForRun(loadHostSettings(), line);
    PadMapping padMapping;
    if (runSettings.pad && !loadPadMapping(&padMapping, problem, sizeof problem)) {
        fprintf(stderr, "watchpost: %s\n", problem);
        exitProcess(1);
    }
    const char *recordPath = absolutePath(line.recordPath);
    const char *replayPath = absolutePath(line.replayPath);
    const char *linesPath = absolutePath(line.linesPath);
    const char *crcsPath = absolutePath(line.crcsPath);

    // An installed game finds its data in its own folder, the way the
    // handheld started every program from its own folder.
    const char *dataFolder = dataFolderToEnter();
    if (dataFolder != nullptr && chdir(dataFolder) != 0) {
        fprintf(stderr, "watchpost: cannot enter the data folder %s: %s\n", dataFolder, strerror(errno));
        exitProcess(1);
    }

    refuseClashingGameFiles("watchpost", replayPath, recordPath, linesPath, crcsPath);

    // A quit signal becomes an SDL_QUIT at the bottom of the event sources:
    // the recorder, above it, writes it into the journal like a closed window.
    quitOnSignals(game.eventSource);

    // Everything is checked before SDL starts, so a bad journal costs nothing.
    char error[512];
    if (replayPath != nullptr && !startReplay(replayPath, true, error, sizeof error)) {
        fprintf(stderr, "watchpost: %s\n", error);
        exitProcess(1);
    }
    // A replayed journal already holds the handheld's codes the controls
    // took. Under the recorder: a journal holds the translated codes.
    if (runSettings.pad && replayPath == nullptr) startPadTranslation(padMapping);
    // The host's keys and pause, under the recorder too: a journal holds
    // neither. A replay's clock and events are the journal's own.
    if (replayPath == nullptr) {
        HostInputOptions host;
        host.pauseOnFocusLoss = runSettings.pauseOnFocusLoss;
        startHostInput(host);
    }
    if (recordPath != nullptr) {
        JournalOrigin live = {JournalLive, 0, 0};
        if (!startRecording(recordPath, live, error, sizeof error)) {
            fprintf(stderr, "watchpost: %s\n", error);
            exitProcess(1);
        }
    }
    if (linesPath != nullptr || crcsPath != nullptr) {
        startRunReport(linesPath ? openReportFile(linesPath) : nullptr, linesPath, crcsPath ? openReportFile(crcsPath) : nullptr,
                       crcsPath, false);
    }
    // Over the recorder: the pace reads no input the journal would hold.
    if (line.pace) startFramePace();
    return runGame();
}

namespace {

// SDL, the window, the sound device and the seed, then the title screen: all
// that comes before the first frame of play.
void startUp() {
    // The sound device is opened on its own below: a machine without one plays.
    if (initSdlQuietly(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        exitProcess(1);
    }
    // Once a process: a host that runs the game again in the same process
    // (the journal fuzz target) would otherwise stack one handler a run.
    static bool exitHandlerSet = false;
    if (!exitHandlerSet) atexit(exitToMenu);
    exitHandlerSet = true;
    requireDisplay();
    ignoreUnusedEvents();
    enablePadEvents();
    enableHostEvents();
    openPad(); // without a pad the keyboard plays
    // A closed standard output (a pipe read no more, a terminal gone) costs
    // this line alone: SIGPIPE is ignored, and it is said once.
    errno = 0;
    if (puts("If you can read this then your Serial Cable is working!") == EOF || fflush(stdout) != 0) {
        fprintf(stderr, "watchpost: cannot write to standard output: %s; the game plays on without it\n",
                strerror(errno != 0 ? errno : EIO));
    }

    // The desktop window's icon, when the data has one: the game does without,
    // and without a word when there is no file. A bad one costs nothing:
    // the file and its header are checked before anything is decoded.
    LoadProblem iconProblem;
    if (SDL_Surface *icon = loadIcon(iconPath, &iconProblem)) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    } else if (iconProblem.text[0] != '\0') {
        fprintf(stderr, "watchpost: %s: %s; the window goes without its icon\n", iconPath, iconProblem.text);
    }
    game.screen = openGameWindow(runSettings.scale, runSettings.fullscreen);
    if (game.screen == nullptr) {
        fprintf(stderr, "Unable to set 320x240 video: %s\n", SDL_GetError());
        exitProcess(1);
    }
    game.screenSeen = screenIsSeen();
    SDL_WM_SetCaption("Watchpost", "Watchpost"); // the desktop window's title
    SDL_ShowCursor(SDL_DISABLE); // no mouse pointer over the game

    // Lives for the whole process, like the device it describes.
    SDL_AudioSpec *spec = new SDL_AudioSpec{};
    spec->freq = 44100;
    spec->format = AUDIO_S16LSB;
    spec->channels = 2;
    spec->samples = 256;
    spec->callback = audioCallback;
    spec->userdata = nullptr;
    // No obtained record: SDL converts to the device's format itself, so the
    // callback always sees exactly the format asked for. Without a device the
    // game plays silently (the handheld's fixed sound chip never failed, a
    // desktop's may be missing): requests then set bits nobody reads, and
    // nothing the game does waits on the audio thread.
    if (openSoundDevice(spec)) game.audioSpec = spec;

    // Seeded before loading: the first game is prepared during loading.
    srand(ticksNow());

    showTitleScreen();
}

// Frames and events until SDL_QUIT: every other ending leaves through exit().
int mainLoop() {
    uint32_t start = ticksNow();
    game.gameStartTicks = start;
    game.simClock = static_cast<int32_t>(start);

    SDL_Event event;
    for (;;) {
        if (!game.gameRunning) startNewGame();
        runFrame();
        // A threat caught a VIP during the frame: its verdict shows now, and
        // what is queued waits for the next game.
        if (!game.gameRunning) {
            showPendingVerdict();
            continue;
        }
        // The whole queue is dispatched even when an event ends the game:
        // what is still queued after the verdict reaches the controls.
        while (pollInput(&event)) {
            switch (event.type) {
            case SDL_KEYDOWN:
                handleControl(event.key.keysym.sym, 1);
                break;
            case SDL_KEYUP:
                if (isExitControl(event)) endGame(LeftPost);
                handleControl(event.key.keysym.sym, 0);
                break;
            case SDL_JOYBUTTONDOWN:
                handleControl(event.jbutton.button, 1);
                break;
            case SDL_JOYBUTTONUP:
                if (isExitControl(event)) endGame(LeftPost);
                handleControl(event.jbutton.button, 0);
                break;
            case SDL_QUIT:
                return 0;
            default:
                break;
            }
            // Leaving the post or shooting a VIP: the verdict shows before
            // the next event is looked at. An exit release still queued
            // behind it opens a second verdict for the finished game.
            showPendingVerdict();
        }
    }
}

} // namespace

int runGame() {
    startUp();
    return mainLoop();
}
