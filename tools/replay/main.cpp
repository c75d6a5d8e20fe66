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
#include "desktop/environment.h"
#include "desktop/output_paths.h"
#include "desktop/quit_signals.h"
#include "shell/entry.h"
#include "shell/exit_menu.h"
#include "desktop/program_options.h"
#include "record/checked_output.h"
#include "floor/game_state.h"
#include "record/journal.h"
#include "record/run_report.h"
#include "floor/process_exit.h"

namespace {

const ProgramUsage usage = {
    "watchpost-replay",
    "usage: watchpost-replay [options] JOURNAL\n"
    "       watchpost-replay --random-player SEED --minutes N [--frame-ms MS] [--no-shots] [--save FILE] [--soak|--soak-crowded] [options]\n"
    "options: --lines FILE (per-second lines; default standard output), --frame-crcs FILE,\n"
    "         --data DIR (the folder holding data/; default the current one, or the installed data),\n"
    "         --soak (check the game state at every present; a breach ends the run with status 3),\n"
    "         --soak-crowded (the same, with every free slot filled with threats as each game starts)\n"
    "         --no-draw (frames of play are not drawn: the same lines, sooner; no frame CRCs, and the\n"
    "         summary's hash covers the lines only)\n"
    "         -h, --help (this help), --version\n"};

[[noreturn]] void badCommandLine(const std::string &problem) { refuseCommandLine(usage, problem.c_str()); }

uint64_t numberOption(const char *option, const char *text, uint64_t min, uint64_t max) {
    unsigned long long value = 0;
    char problem[240];
    if (!wholeNumberArg(option, text, min, max, &value, problem, sizeof problem)) badCommandLine(problem);
    return value;
}

enum ReplayOption { NoShots, NoDraw, Soak, SoakCrowded, RandomPlayer, Minutes, FrameMs, Save, Lines, FrameCrcs, Data };
const ProgramOption replayOptions[] = {
    {"--no-shots", nullptr},    {"--no-draw", nullptr},  {"--soak", nullptr},    {"--soak-crowded", nullptr},
    {"--random-player", "SEED"}, {"--minutes", "N"},     {"--frame-ms", "MS"},
    {"--save", "FILE"},          {"--lines", "FILE"},    {"--frame-crcs", "FILE"},
    {"--data", "DIR"},
};

FILE *createOrFail(const char *path) {
    // Binary: the lines end in LF alone on every system, as the committed ones do.
    FILE *file = fopen(path, "wb");
    if (file == nullptr) {
        fprintf(stderr, "watchpost-replay: cannot create %s: %s\n", path, strerror(errno));
        exitProcess(1);
    }
    return file;
}

// A runner's output is all it is for: the first failed write ends the run
// (the exit handler then says how far each file goes). Standard output read
// no more (`| head -1`) ends it as a signal does, at the next poll, so a
// journal being saved holds the quit and replays to the same end.
bool leaving = false;
void stopOnWriteFailure(const CheckedOutput &out) {
    if (!out.ownsFile) {
        requestQuit(1);
        return;
    }
    if (!leaving) {
        leaving = true;
        // The journal being replayed is not at fault.
        abandonReplay();
        exitProcess(1);
    }
}

std::chrono::steady_clock::time_point wallStart;
FILE *linesFile = nullptr;
FILE *crcsFile = nullptr;
bool soak = false;
bool crowded = false;
bool noDraw = false;

// A journal being replayed is left where the quit found it, not judged: the
// run stops with what its lines hold so far.
void stopReplayOnQuit() {
    abandonReplay();
    exitProcess(quitSignalTaken() != 0 ? 128 + quitSignalTaken() : quitRequested());
}

// The status the process ends with; a return from main() is 0.
int exitStatus = 0;
void keepExitStatus(int status) { exitStatus = status; }

// Runs after the game's own exit handler; the figures matter only for a run
// that ended well (a failed replay has said its one line).
void printSummary() {
    int status = exitStatus;
    leaving = true;
    // Only when the game's own exit handler never ran (a failure before the
    // game started); each does nothing the second time.
    finishRunReport();
    finishJournal();
    // Stopped by a signal: what was written is whole (the journal holds the
    // quit, its end mark follows), and the status says it was cut short.
    const int signal = quitSignalTaken();
    if (signal != 0) {
        fprintf(stderr, "watchpost-replay: stopped by signal %d after %.3f s of game time; the files hold the run so far\n",
                signal, static_cast<double>(runFigures().gameTimeMs) / 1000.0);
        fflush(stdout);
        _exit(128 + signal);
    }
    if (status == 0 && checkedOutputFailures > 0) {
        // A file failed only as it was closed, in the exit handler.
        fflush(stdout);
        _exit(1);
    }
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
    // The summary is the run's result: it too must reach its reader.
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "watchpost-replay: cannot write the summary to standard output: %s\n", strerror(errno != 0 ? errno : EIO));
        _exit(1);
    }
}

} // namespace

int main(int argc, char **argv) {
    // Before SDL starts, which then leaves SIGINT and SIGTERM to these.
    catchQuitSignals();
    const char *journal = nullptr;
    const char *linesPath = nullptr;
    const char *crcsPath = nullptr;
    const char *savePath = nullptr;
    const char *dataDir = nullptr;
    bool random = false;
    bool minutesGiven = false;
    RandomPlayerSettings settings;
    const int optionCount = static_cast<int>(sizeof replayOptions / sizeof replayOptions[0]);
    ArgReader reader = argReader(argc, argv);
    for (Arg arg = nextArg(&reader, replayOptions, optionCount); arg.kind != ArgDone;
         arg = nextArg(&reader, replayOptions, optionCount)) {
        answerCommonArg(usage, arg);
        if (arg.kind == ArgOperand) {
            if (journal != nullptr) badCommandLine("only one journal at a time");
            journal = arg.value;
            continue;
        }
        const char *value = arg.value;
        switch (static_cast<ReplayOption>(arg.option)) {
        case NoShots: settings.shoots = false; break;
        case NoDraw: noDraw = true; break;
        case Soak:
        case SoakCrowded:
            soak = true;
            crowded = arg.option == SoakCrowded;
            break;
        case RandomPlayer:
            random = true;
            settings.seed = numberOption("--random-player", value, 0, UINT64_MAX);
            break;
        case Minutes:
            minutesGiven = true;
            settings.gameTimeMs = numberOption("--minutes", value, 1, 100000) * 60000;
            break;
        case FrameMs: settings.frameMs = static_cast<uint32_t>(numberOption("--frame-ms", value, 1, 1000)); break;
        case Save: savePath = value; break;
        case Lines: linesPath = value; break;
        case FrameCrcs: crcsPath = value; break;
        case Data: dataDir = value; break;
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
    if (dataDir == nullptr) dataDir = dataFolderToEnter();
    if (dataDir != nullptr && chdir(dataDir) != 0) {
        fprintf(stderr, "watchpost-replay: cannot enter %s: %s\n", dataDir, strerror(errno));
        return 1;
    }
    // Like the game: no output is the journal read, a data file, another
    // output, or lies in the data folder.
    refuseClashingGameFiles("watchpost-replay", journal, savePath, linesPath, crcsPath);
    // Headless: no window, no sound device, and no menu program to hand over to.
    setEnvironment("SDL_VIDEODRIVER", "dummy", 1);
    setEnvironment("SDL_AUDIODRIVER", "dummy", 1);
    menuProgramPath = nullptr;

    checkedOutputProgram = "watchpost-replay";
    checkedOutputFailed = stopOnWriteFailure;
    // The summary comes after the game's own exit handler, which is set up
    // later and so runs first; the one exit tells it the status.
    setExitWatcher(keepExitStatus);
    atexit(printSummary);

    char error[512];
    if (random) {
        startRandomPlayer(settings);
        // Under the recorder: a quit signal enters the saved journal as an
        // SDL_QUIT, which its replay then meets at the same moment.
        quitOnSignals(game.eventSource);
        JournalOrigin origin = {JournalRandomPlayer, settings.seed, static_cast<uint16_t>(settings.frameMs)};
        if (savePath != nullptr && !startRecording(savePath, origin, error, sizeof error)) {
            fprintf(stderr, "watchpost-replay: %s\n", error);
            exitProcess(1);
        }
    } else if (!startReplay(journal, false, error, sizeof error)) {
        fprintf(stderr, "watchpost-replay: %s\n", error);
        exitProcess(1);
    } else {
        quitOnSignals(game.eventSource, stopReplayOnQuit);
    }
    linesFile = linesPath != nullptr ? createOrFail(linesPath) : stdout;
    crcsFile = crcsPath != nullptr ? createOrFail(crcsPath) : nullptr;
    startRunReport(linesFile, linesPath != nullptr ? linesPath : "standard output", crcsFile, crcsPath, !noDraw);
    if (noDraw) game.drawsPlay = false;
    if (soak) startSoakChecks(crowded);

    wallStart = std::chrono::steady_clock::now();
    return runGame();
}
