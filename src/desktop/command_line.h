// The game's command line: desktop and recording options, all optional.
#pragma once

struct CommandLine {
    const char *recordPath = nullptr; // --record FILE
    const char *replayPath = nullptr; // --replay FILE
    const char *linesPath = nullptr;  // --lines FILE
    const char *crcsPath = nullptr;   // --frame-crcs FILE
    // Each pair below is a setting the player keeps (desktop/host_settings.h):
    // neither given leaves the kept one, and both together are refused.
    bool fullscreen = false;          // --fullscreen
    bool windowed = false;            // --windowed
    int scale = 0;                    // --scale N, 0 when not given
    bool pad = false;                 // --pad: translate a desktop gamepad
    bool noPad = false;               // --no-pad
    bool focusPause = false;          // --focus-pause: the window losing focus pauses the game
    bool noFocusPause = false;        // --no-focus-pause
    bool desktop = false;             // --desktop: as the launchers start it (the pad, the pace, the focus pause)
    bool pace = false;                // --pace (or --desktop): frames paced, presents in step with the display
    bool padButtons = false;          // --pad-buttons
    bool help = false;                // --help, -h
    bool version = false;             // --version
};

// The usage text --help prints; its first line follows every complaint.
extern const char *const commandLineHelp;

struct ProgramUsage;
// The game's name and help, for the refusals the shared reader words.
extern const ProgramUsage gameUsage;

// Fills `line` from argv. False with one line in `problem` for an unknown
// option, a missing or bad value, or options that exclude each other.
bool parseCommandLine(int argc, char **argv, CommandLine *line, char *problem, int problemSize);

// `path` made absolute against the current folder (null stays null), kept
// for the life of the process: paths on a command line are the player's,
// relative to where a program was started, not to its data folder.
const char *absolutePath(const char *path);
// Starts at a root: "/" anywhere; on Windows also a drive letter's "C:\" or
// "C:/" and a "\" (a network share's "\\server\share" among them).
bool isAbsolutePath(const char *path);
