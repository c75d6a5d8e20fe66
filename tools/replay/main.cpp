// watchpost-replay: plays a journal, or a seeded random player, headless and as fast as it can.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "random_player.h"
#include "soak_checks.h"
#include "desktop/command_line.h"
#include "shell/entry.h"
#include "shell/exit_menu.h"
#include "shell/game_state.h"
#include "record/journal.h"
#include "record/run_report.h"
#include "shell/process_exit.h"

namespace {

const char *const usage =
    "usage: watchpost-replay [options] JOURNAL\n"
    "       watchpost-replay --random-player SEED --minutes N [--frame-ms MS] [--no-shots] [--save FILE] [--soak|--soak-crowded] [options]\n"
    "options: --lines FILE (per-second lines; default standard output), --frame-crcs FILE,\n"
    "         --data DIR (the folder holding data/; default the current one, or the installed data),\n"
    "         --soak (check the game state at every present; a breach ends the run with status 3),\n"
    "         --soak-crowded (the same, with every free slot filled with threats as each game starts),\n"
    "         --no-draw (frames of play are not drawn: the same lines, sooner; no frame CRCs, and the\n"
    "         summary's hash covers the lines only)";

[[noreturn]] void badCommandLine(const std::string &problem) {
    fprintf(stderr, "watchpost-replay: %s\n%s\n", problem.c_str(), usage);
    exitProcess(2);
}

uint64_t numberOption(const char *option, const char *text, uint64_t min, uint64_t max) {
    char *end = nullptr;
    errno = 0;
    unsigned long long value = strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || value < min || value > max) {
        badCommandLine(std::string(option) + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                       ", not '" + text + "'");
    }
    return value;
}

FILE *createOrFail(const char *path) {
    FILE *file = fopen(path, "w");
    if (file == nullptr) {
        fprintf(stderr, "watchpost-replay: cannot create %s: %s\n", path, strerror(errno));
        exitProcess(1);
    }
    return file;
}

std::chrono::steady_clock::time_point wallStart;
FILE *linesFile = nullptr;
FILE *crcsFile = nullptr;
bool soak = false;
bool crowded = false;
bool noDraw = false;

// The status the process ends with; a return from main() is 0.
int exitStatus = 0;
void keepExitStatus(int status) { exitStatus = status; }

// Runs after the game's own exit handler; the figures matter only for a run
// that ended well (a failed replay has said its one line).
void printSummary() {
    int status = exitStatus;
    if (crcsFile != nullptr) fclose(crcsFile);
    if (linesFile != nullptr && linesFile != stdout) fclose(linesFile);
    if (status != 0) return;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    RunFigures f = runFigures();
    double gameSeconds = static_cast<double>(f.gameTimeMs) / 1000.0;
    // Undrawn frames have no CRCs: that run's hash is of its lines alone,
    // and is named so, never to be taken for a drawn run's.
    printf("summary: games %d, game time %.3f s, frames %llu, wall time %.3f s, speed %.1fx real time, peak agents %d, "
           "%s %016llx\n",
           f.games, gameSeconds, static_cast<unsigned long long>(f.frames), wall, wall > 0 ? gameSeconds / wall : 0.0,
           f.peakAgents, noDraw ? "lines hash" : "run hash", static_cast<unsigned long long>(f.runHash));
    if (soak) {
        SoakFigures s = soakFigures();
        printf("soak: %llu ticks and %llu screens checked, no breach; peak threats %d, peak agents %d\n",
               static_cast<unsigned long long>(s.ticksChecked), static_cast<unsigned long long>(s.screensChecked),
               s.peakThreats, s.peakAgents);
    }
    fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    const char *journal = nullptr;
    const char *linesPath = nullptr;
    const char *crcsPath = nullptr;
    const char *savePath = nullptr;
    const char *dataDir = nullptr;
    bool random = false;
    bool minutesGiven = false;
    RandomPlayerSettings settings;
    for (int i = 1; i < argc; i++) {
        std::string option = argv[i];
        if (option == "-h" || option == "--help") {
            printf("%s\n", usage);
            return 0;
        }
        if (option == "--no-shots") {
            settings.shoots = false;
            continue;
        }
        if (option == "--no-draw") {
            noDraw = true;
            continue;
        }
        if (option == "--soak" || option == "--soak-crowded") {
            soak = true;
            crowded = option == "--soak-crowded";
            continue;
        }
        if (option.rfind("--", 0) != 0) {
            if (journal != nullptr) badCommandLine("only one journal at a time");
            journal = argv[i];
            continue;
        }
        if (i + 1 >= argc) badCommandLine(option + " needs a value");
        const char *value = argv[++i];
        if (option == "--random-player") {
            random = true;
            settings.seed = numberOption("--random-player", value, 0, UINT64_MAX);
        } else if (option == "--minutes") {
            minutesGiven = true;
            settings.gameTimeMs = numberOption("--minutes", value, 1, 100000) * 60000;
        } else if (option == "--frame-ms") {
            settings.frameMs = static_cast<uint32_t>(numberOption("--frame-ms", value, 1, 1000));
        } else if (option == "--save") {
            savePath = value;
        } else if (option == "--lines") {
            linesPath = value;
        } else if (option == "--frame-crcs") {
            crcsPath = value;
        } else if (option == "--data") {
            dataDir = value;
        } else {
            badCommandLine("unknown option " + option);
        }
    }
    if (random == (journal != nullptr)) badCommandLine("give either a journal or --random-player");
    if (random && !minutesGiven) badCommandLine("--random-player needs --minutes");
    if (!random && (savePath != nullptr || minutesGiven || !settings.shoots || soak)) {
        badCommandLine("--save, --minutes, --no-shots and the soaks go with --random-player");
    }

    if (noDraw && crcsPath != nullptr) badCommandLine("--frame-crcs wants drawn frames: not with --no-draw");

    journal = absolutePath(journal);
    savePath = absolutePath(savePath);
    linesPath = absolutePath(linesPath);
    crcsPath = absolutePath(crcsPath);
    // Like the game: an installed runner reads the installed data.
    if (dataDir == nullptr && gameDataDir[0] != '\0') dataDir = gameDataDir;
    if (dataDir != nullptr && chdir(dataDir) != 0) {
        fprintf(stderr, "watchpost-replay: cannot enter %s: %s\n", dataDir, strerror(errno));
        return 1;
    }
    // Headless: no window, no sound device, and no menu program to hand over to.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    menuProgramPath = nullptr;

    char error[512];
    if (random) {
        startRandomPlayer(settings);
        JournalOrigin origin = {JournalRandomPlayer, settings.seed, static_cast<uint16_t>(settings.frameMs)};
        if (savePath != nullptr && !startRecording(savePath, origin, error, sizeof error)) {
            fprintf(stderr, "watchpost-replay: %s\n", error);
            return 1;
        }
    } else if (!startReplay(journal, false, error, sizeof error)) {
        fprintf(stderr, "watchpost-replay: %s\n", error);
        return 1;
    }
    linesFile = linesPath != nullptr ? createOrFail(linesPath) : stdout;
    crcsFile = crcsPath != nullptr ? createOrFail(crcsPath) : nullptr;
    startRunReport(linesFile, crcsFile, !noDraw);
    if (noDraw) game.drawsPlay = false;
    if (soak) startSoakChecks(crowded);

    setExitWatcher(keepExitStatus);
    atexit(printSummary);
    wallStart = std::chrono::steady_clock::now();
    return runGame();
}
