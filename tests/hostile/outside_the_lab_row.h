// One row of the outside-the-lab table: a real program run in a folder of its own, what is made for it and what it must do.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

// A file made in the run's folder before the program starts.
struct Prepared {
    enum Kind {
        Copy,     // a copy of `from`
        Symlink,  // a symbolic link to `from`
        HardLink, // a hard link to `from`
        Made,     // whatever `make` makes at `path` (a pipe, a device, a sparse or spoilt file)
    } kind;
    std::string path;
    std::string from;
    std::function<void(const std::string &path)> make = {};
};

// What must hold once the program has ended.
struct Afterwards {
    enum Kind {
        SameBytes,      // `path` holds exactly what `other` holds
        Absent,         // `path` was not created
        NothingNew,     // the run's folder and its data/ hold what they held before
        ReplaysToLines, // the journal `path`, replayed by the runner, ends cleanly and gives the lines in `other`, of which there are some
        ReplaysCleanly, // the journal `path` replays to its end mark with status 0
        LinesFrom,      // `path` holds whole lines, at least one, and they begin the file `other` but are fewer
        WholeLines,     // `path` holds at least two lines, every one of them ended
    } kind;
    std::string path;
    std::string other;
};

// What the program says on standard error (SDL's own notice of its disk
// driver left out): a line matching `line`, a regular expression of the
// whole line; with `alone`, that line and nothing else. An empty `line`
// looks for nothing.
struct Said {
    std::string line;
    bool alone = false;
};
// The regex of a literal text. The placeholders ("{dir}" and the others)
// are left as they are, to be filled in when the row runs; the texts hold
// no other braces.
std::string literal(const std::string &text);
// Standard error holds this one line and nothing more.
inline Said alone(const std::string &line) { return {line, true}; }
// Some line of standard error is PROGRAM: and then `text`, word for word.
inline Said begins(const std::string &program, const std::string &text) { return {literal(program + ": " + text) + ".*", false}; }

// One row: a program, its arguments and environment, the files made for
// it, what is done to it while it runs, and what it must do. In paths,
// arguments, the environment and the line "{dir}" is the run's own folder
// (holding a copy of the generated data in data/), "{journal}" the
// committed journal tests/journals/catch.wpj and "{lines}" its lines.
struct Row {
    std::string name;
    std::string program; // "watchpost" (the game, without a menu program) or a tool of the build
    std::vector<std::string> args;
    std::vector<Prepared> prepare;
    RunPlan plan; // a signal and when it is sent, or standard output closed
    int status;
    Said said;
    std::vector<Afterwards> after;
    std::vector<std::string> env = {}; // NAME=value, beside the headless drivers every row gets
};

// Runs the row in a fresh folder and checks everything it asks.
void runRow(const Row &row);

// gtest names the row in a failure by this, not by its bytes.
inline void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }
