// The game's command line: desktop and recording options, all optional.
#include "desktop/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include <unistd.h>

#include "desktop/program_options.h"

const char *const commandLineHelp =
    "usage: watchpost [--fullscreen | --windowed] [--scale N] [--desktop] [--pad | --no-pad] [--focus-pause | --no-focus-pause] [--pace] [--record FILE | --replay FILE] [--lines FILE] [--frame-crcs FILE]\n"
    "       watchpost --pad-buttons\n"
    "\n"
    "Watchpost: guard the VIPs crossing the city below, and shoot the threats under the crosshair.\n"
    "\n"
    "  --fullscreen       play full screen\n"
    "  --windowed         play in a window\n"
    "  --scale N          a window N times the 320x240 screen (1 to 8), pixels kept sharp\n"
    "  --desktop          as the desktop launchers start the game: --pad, --pace, and the\n"
    "                     focus pause unless the settings or the command line turn it off\n"
    "  --pad              a desktop gamepad's D-pad, sticks and buttons act as the handheld's\n"
    "                     (mapping: $XDG_CONFIG_HOME/watchpost/pad.conf or $WATCHPOST_PAD_MAP)\n"
    "  --no-pad           a gamepad's buttons arrive as the handheld's own numbers\n"
    "  --focus-pause      the window losing focus pauses the game\n"
    "  --no-focus-pause   the game plays on when the window loses focus\n"
    "  --pace             at most 100 frames a second, in step with the display: a cooler CPU\n"
    "  --pad-buttons      print what the gamepad's buttons, hats and axes do, to write a mapping\n"
    "  --record FILE      write every input of the session to the journal FILE\n"
    "  --replay FILE      play the journal FILE back in the window, as it was played\n"
    "  --lines FILE       write a line about the game to FILE for every game second\n"
    "  --frame-crcs FILE  write the CRC-32 of every screen shown to FILE\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Kept between games: scale, full screen, the focus pause and the pad, in settings.conf\n"
    "($XDG_CONFIG_HOME/watchpost, else ~/.config/watchpost; %APPDATA%\\watchpost on Windows).\n"
    "The options above override it for one game; full screen and the window's size changed\n"
    "in the game are kept.\n"
    "\n"
    "Keys: arrows pan, a zooms in, s zooms out, space shoots, + and - set the volume,\n"
    "x/z/Escape leave your post; Alt+Enter or F11 full screen, P or Pause pause (any key\n"
    "resumes), F12 a screenshot.\n";

namespace {

bool complain(char *problem, int size, const char *format, const char *what) {
    snprintf(problem, static_cast<size_t>(size), format, what);
    return false;
}

enum GameOption {
    Fullscreen, Windowed, Scale, Desktop, Pad, NoPad, FocusPause, NoFocusPause, Pace, PadButtons, Record, Replay, Lines, FrameCrcs
};
const ProgramOption gameOptions[] = {
    {"--fullscreen", nullptr},  {"--windowed", nullptr},       {"--scale", "N"},
    {"--desktop", nullptr},     {"--pad", nullptr},            {"--no-pad", nullptr},
    {"--focus-pause", nullptr}, {"--no-focus-pause", nullptr}, {"--pace", nullptr},
    {"--pad-buttons", nullptr}, {"--record", "FILE"},          {"--replay", "FILE"},
    {"--lines", "FILE"},        {"--frame-crcs", "FILE"},
};

// Two options that say opposite things: the player meant one of them.
bool clash(bool first, bool second, const char *names, char *problem, int size) {
    if (!(first && second)) return true;
    return complain(problem, size, "%s cannot be used together", names);
}

} // namespace

const ProgramUsage gameUsage = {"watchpost", commandLineHelp};

bool parseCommandLine(int argc, char **argv, CommandLine *line, char *problem, int problemSize) {
    *line = CommandLine{};
    ArgReader reader = argReader(argc, argv);
    const int count = static_cast<int>(sizeof gameOptions / sizeof gameOptions[0]);
    for (Arg arg = nextArg(&reader, gameOptions, count); arg.kind != ArgDone; arg = nextArg(&reader, gameOptions, count)) {
        switch (arg.kind) {
        case ArgHelp: line->help = true; continue;
        case ArgVersion: line->version = true; continue;
        case ArgBad: return complain(problem, problemSize, "%s", arg.problem);
        // The game takes no file names of its own, only options.
        case ArgOperand: return complain(problem, problemSize, "unknown option %s", arg.value);
        default: break;
        }
        switch (static_cast<GameOption>(arg.option)) {
        case Fullscreen: line->fullscreen = true; break;
        case Windowed: line->windowed = true; break;
        // The pad and the focus pause it brings are settled with the kept
        // settings (settingsForRun); the pace is not a setting.
        case Desktop: line->desktop = line->pace = true; break;
        case Pad: line->pad = true; break;
        case NoPad: line->noPad = true; break;
        case FocusPause: line->focusPause = true; break;
        case NoFocusPause: line->noFocusPause = true; break;
        case Pace: line->pace = true; break;
        case PadButtons: line->padButtons = true; break;
        case Record: line->recordPath = arg.value; break;
        case Replay: line->replayPath = arg.value; break;
        case Lines: line->linesPath = arg.value; break;
        case FrameCrcs: line->crcsPath = arg.value; break;
        case Scale: {
            unsigned long long n = 0;
            if (!wholeNumberArg("--scale", arg.value, 1, 8, &n, problem, problemSize)) return false;
            line->scale = static_cast<int>(n);
            break;
        }
        }
    }
    if (line->recordPath != nullptr && line->replayPath != nullptr) {
        return complain(problem, problemSize, "%s", "--record and --replay cannot be used together");
    }
    return clash(line->fullscreen, line->windowed, "--fullscreen and --windowed", problem, problemSize) &&
           clash(line->pad, line->noPad, "--pad and --no-pad", problem, problemSize) &&
           clash(line->focusPause, line->noFocusPause, "--focus-pause and --no-focus-pause", problem, problemSize);
}

bool isAbsolutePath(const char *path) {
    if (path[0] == '/') return true;
#ifdef _WIN32
    // C:\x, C:/x, \\server\share and \x (the current drive's root).
    if (path[0] == '\\') return true;
    bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    if (letter && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
#endif
    return false;
}

const char *absolutePath(const char *path) {
    if (path == nullptr || isAbsolutePath(path)) return path;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    // Lives as long as the process, like the command line it came from.
    static std::deque<std::string> kept;
    kept.push_back(std::string(cwd) + "/" + path);
    return kept.back().c_str();
}
