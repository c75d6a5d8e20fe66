// The game's command line: desktop and recording options, all optional.
#include "desktop/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include <unistd.h>

const char *const commandLineHelp =
    "usage: watchpost [--fullscreen] [--scale N] [--desktop] [--pad] [--pace] [--record FILE | --replay FILE] [--lines FILE] [--frame-crcs FILE]\n"
    "       watchpost --pad-buttons\n"
    "\n"
    "Watchpost: guard the VIPs crossing the city below, and shoot the threats under the crosshair.\n"
    "\n"
    "  --fullscreen       play full screen\n"
    "  --scale N          a window N times the 320x240 screen (1 to 8), pixels kept sharp\n"
    "  --desktop          --pad and --pace, as the desktop launchers start the game\n"
    "  --pad              a desktop gamepad's D-pad, sticks and buttons act as the handheld's\n"
    "                     (mapping: $XDG_CONFIG_HOME/watchpost/pad.conf or $WATCHPOST_PAD_MAP)\n"
    "  --pace             at most 100 frames a second, in step with the display: a cooler CPU\n"
    "  --pad-buttons      print what the gamepad's buttons, hats and axes do, to write a mapping\n"
    "  --record FILE      write every input of the session to the journal FILE\n"
    "  --replay FILE      play the journal FILE back in the window, as it was played\n"
    "  --lines FILE       write a line about the game to FILE for every game second\n"
    "  --frame-crcs FILE  write the CRC-32 of every screen shown to FILE\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Keys: arrows pan, a zooms in, s zooms out, space shoots, + and - set the volume,\n"
    "x/z/Escape leave your post.\n";

namespace {

bool complain(char *problem, int size, const char *format, const char *what) {
    snprintf(problem, static_cast<size_t>(size), format, what);
    return false;
}

} // namespace

bool parseCommandLine(int argc, char **argv, CommandLine *line, char *problem, int problemSize) {
    *line = CommandLine{};
    for (int i = 1; i < argc; i++) {
        const char *option = argv[i];
        if (strcmp(option, "-h") == 0 || strcmp(option, "--help") == 0) {
            line->help = true;
            continue;
        }
        if (strcmp(option, "--version") == 0) {
            line->version = true;
            continue;
        }
        if (strcmp(option, "--fullscreen") == 0) {
            line->fullscreen = true;
            continue;
        }
        bool *flag = nullptr;
        if (strcmp(option, "--pad") == 0) flag = &line->pad;
        if (strcmp(option, "--pace") == 0) flag = &line->pace;
        if (strcmp(option, "--pad-buttons") == 0) flag = &line->padButtons;
        if (strcmp(option, "--desktop") == 0) line->pad = line->pace = true;
        if (flag != nullptr) *flag = true;
        if (flag != nullptr || strcmp(option, "--desktop") == 0) continue;
        const char **path = nullptr;
        if (strcmp(option, "--record") == 0) path = &line->recordPath;
        if (strcmp(option, "--replay") == 0) path = &line->replayPath;
        if (strcmp(option, "--lines") == 0) path = &line->linesPath;
        if (strcmp(option, "--frame-crcs") == 0) path = &line->crcsPath;
        bool scale = strcmp(option, "--scale") == 0;
        if (path == nullptr && !scale) return complain(problem, problemSize, "unknown option %s", option);
        if (i + 1 >= argc || argv[i + 1][0] == '\0') return complain(problem, problemSize, "%s needs a value", option);
        const char *value = argv[++i];
        if (path != nullptr) {
            *path = value;
            continue;
        }
        char *end = nullptr;
        long n = strtol(value, &end, 10);
        if (*end != '\0' || n < 1 || n > 8) return complain(problem, problemSize, "--scale wants a whole number from 1 to 8, not '%s'", value);
        line->scale = static_cast<int>(n);
    }
    if (line->recordPath != nullptr && line->replayPath != nullptr) {
        return complain(problem, problemSize, "%s", "--record and --replay cannot be used together");
    }
    return true;
}

const char *absolutePath(const char *path) {
    if (path == nullptr || path[0] == '/') return path;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    // Lives as long as the process, like the command line it came from.
    static std::deque<std::string> kept;
    kept.push_back(std::string(cwd) + "/" + path);
    return kept.back().c_str();
}
