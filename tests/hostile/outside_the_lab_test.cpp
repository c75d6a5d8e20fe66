// Every program run the way careless players run them: outputs onto inputs, links, the data folder, signals, a closed pipe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

// A file made in the run's folder before the program starts. Rows of other
// classes (a FIFO, a device or an oversized file as an input) add their kinds.
struct Prepared {
    enum Kind {
        Copy,     // a copy of `from`
        Symlink,  // a symbolic link to `from`
        HardLink, // a hard link to `from`
    } kind;
    std::string path;
    std::string from;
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

// One row: a program, its arguments, the files made for it, what is done to
// it while it runs, and what it must do. In paths and arguments "{dir}" is
// the run's own folder (holding a copy of the generated data in data/),
// "{journal}" the committed journal tests/journals/catch.wpj and "{lines}"
// its lines.
struct Row {
    const char *name;
    const char *program; // "watchpost" (the game, without a menu program) or a tool of the build
    std::vector<std::string> args;
    std::vector<Prepared> prepare;
    RunPlan plan; // a signal and when it is sent, or standard output closed
    int status;
    std::string says; // a line of standard error begins "PROGRAM: " and this (placeholders filled); empty: none looked for
    std::vector<Afterwards> after;
};

std::string fill(std::string text, const std::string &dir) {
    const std::pair<std::string, std::string> names[] = {
        {"{dir}", dir},
        {"{journal}", sourceDir() + "/tests/journals/catch.wpj"},
        {"{lines}", sourceDir() + "/tests/journals/catch.lines"},
    };
    for (const auto &[name, value] : names) {
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

std::vector<std::string> listing(const std::string &dir) {
    std::vector<std::string> names;
    for (const std::string &folder : {dir, dir + "/data"}) {
        for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string programPath(const std::string &program) {
    return program == "watchpost" ? std::string(WATCHPOST_NOMENU_BINARY) : toolBinary(program);
}

// Without a sound device a player's game has to cope by itself; until it
// does, these runs use SDL's disk driver into /dev/null, never its dummy.
const std::vector<std::string> headless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};

void check(const Afterwards &a, const std::string &dir, const std::vector<std::string> &before) {
    const std::string path = fill(a.path, dir);
    const std::string other = fill(a.other, dir);
    switch (a.kind) {
    case Afterwards::SameBytes:
        EXPECT_EQ(readFile(path), readFile(other)) << path << " was changed";
        break;
    case Afterwards::Absent:
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path << " was created";
        break;
    case Afterwards::NothingNew:
        EXPECT_EQ(listing(dir), before) << "a refused run created a file";
        break;
    case Afterwards::ReplaysToLines:
    case Afterwards::ReplaysCleanly: {
        const std::string replayed = dir + "/replayed.lines";
        ProcessResult r = runProcess({toolBinary("watchpost-replay"), path, "--lines", replayed, "--data", dir}, {}, dir);
        EXPECT_EQ(r.status, 0) << path << " does not replay: " << r.err;
        if (a.kind == Afterwards::ReplaysToLines) {
            EXPECT_NE(readFile(other), "") << other << " holds no line";
            EXPECT_EQ(readFile(replayed), readFile(other)) << path << " replays to other lines than " << other;
        }
        break;
    }
    case Afterwards::LinesFrom: {
        const std::string got = readFile(path);
        const std::string whole = readFile(other);
        EXPECT_FALSE(got.empty()) << path << " holds no line";
        EXPECT_TRUE(got.empty() || got.back() == '\n') << path << " ends in half a line";
        EXPECT_LT(got.size(), whole.size()) << "the run was not stopped early";
        EXPECT_EQ(whole.compare(0, got.size(), got), 0) << path << " is not where " << other << " begins";
        break;
    }
    case Afterwards::WholeLines: {
        const std::string got = readFile(path);
        EXPECT_GE(std::count(got.begin(), got.end(), '\n'), 2) << path << ": " << got;
        EXPECT_TRUE(!got.empty() && got.back() == '\n') << path << " ends in half a line";
        break;
    }
    }
}

void runRow(const Row &row) {
    const std::string dir = makeGameDir();
    for (const Prepared &p : row.prepare) {
        const std::string path = fill(p.path, dir);
        const std::string from = fill(p.from, dir);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        switch (p.kind) {
        case Prepared::Copy: std::filesystem::copy_file(from, path); break;
        case Prepared::Symlink: std::filesystem::create_symlink(from, path); break;
        case Prepared::HardLink: std::filesystem::create_hard_link(from, path); break;
        }
    }
    const std::vector<std::string> before = listing(dir);
    std::vector<std::string> argv = {programPath(row.program)};
    for (const std::string &arg : row.args) argv.push_back(fill(arg, dir));
    RunPlan plan = row.plan;
    plan.signalWhenLineIn = fill(plan.signalWhenLineIn, dir);
    ProcessResult r = runProcessWith(argv, headless, dir, 90000, plan);

    SCOPED_TRACE(std::string(row.name) + ": " + testing::PrintToString(argv));
    EXPECT_FALSE(r.timedOut) << "still running after 90 s";
    EXPECT_EQ(r.status, row.status) << r.err;
    const std::string says = fill(row.says, dir);
    if (!says.empty()) {
        const std::string line = std::string(row.program) + ": " + says;
        EXPECT_NE(("\n" + r.err).find("\n" + line), std::string::npos) << "no line " << line << " in:\n" << r.err;
    }
    if (row.status == 2) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "a refusal is one line: " << r.err;
    }
    for (const Afterwards &a : row.after) check(a, dir, before);
    removeGameDir(dir);
}

// The same committed journal, or a data file, under the names a row writes to.
const Prepared journalCopy = {Prepared::Copy, "{dir}/j.wpj", "{journal}"};
const Afterwards journalKept = {Afterwards::SameBytes, "{dir}/j.wpj", "{journal}"};
const Afterwards nothingNew = {Afterwards::NothingNew, "", ""};
Afterwards dataKept(const std::string &file) { return {Afterwards::SameBytes, "{dir}/data/" + file, buildDir() + "/data/" + file}; }

const std::string longRun[] = {"--random-player", "7", "--minutes", "600"};

RunPlan signalWhenLine(int signal, const std::string &file) {
    RunPlan plan;
    plan.signal = signal;
    plan.signalWhenLineIn = file;
    return plan;
}
RunPlan signalAtStart(int signal) {
    RunPlan plan;
    plan.signal = signal;
    return plan;
}

// The game at its title screen, recording: the journal gets its end mark.
Row titleRow(const char *name, int signal) {
    return {name, "watchpost", {"--record", "{dir}/t.wpj", "--lines", "{dir}/t.lines"}, {}, signalAtStart(signal), 0, "",
            {{Afterwards::ReplaysCleanly, "{dir}/t.wpj", ""}, {Afterwards::SameBytes, "{dir}/t.lines", "/dev/null"}}};
}

// The game in play (watching the committed journal): it leaves as a closed
// window makes it, its lines whole up to there.
Row playRow(const char *name, int signal) {
    return {name, "watchpost", {"--replay", "{journal}", "--lines", "{dir}/p.lines"}, {}, signalWhenLine(signal, "{dir}/p.lines"), 0, "",
            {{Afterwards::LinesFrom, "{dir}/p.lines", "{lines}"}}};
}

// A long random player, saving: stopped with 128 + the signal, its journal
// replays to the lines it wrote.
Row runnerRow(const char *name, int signal) {
    std::vector<std::string> args(std::begin(longRun), std::end(longRun));
    args.insert(args.end(), {"--save", "{dir}/s.wpj", "--lines", "{dir}/s.lines", "--data", "{dir}"});
    return {name, "watchpost-replay", args, {}, signalWhenLine(signal, "{dir}/s.lines"), 128 + signal,
            "stopped by signal " + std::to_string(signal) + " after ",
            {{Afterwards::ReplaysToLines, "{dir}/s.wpj", "{dir}/s.lines"}}};
}

std::vector<Row> rows() {
    RunPlan headOne;
    headOne.closeOutAfterLine = true;
    std::vector<std::string> headArgs(std::begin(longRun), std::end(longRun));
    headArgs.insert(headArgs.end(), {"--save", "{dir}/h.wpj", "--data", "{dir}"});
    return {
        // ---- Output paths: refused before anything is opened for writing.
        {"ReplayLinesOntoItsJournal", "watchpost-replay", {"{dir}/j.wpj", "--lines", "{dir}/j.wpj", "--data", "{dir}"}, {journalCopy},
         {}, 2, "{dir}/j.wpj is the same file as {dir}/j.wpj, which this run reads: not written", {journalKept, nothingNew}},
        {"ReplaySaveOntoItsLines", "watchpost-replay", {"--random-player", "1", "--minutes", "1", "--save", "{dir}/s.wpj", "--lines",
         "{dir}/s.wpj", "--data", "{dir}"}, {}, {}, 2, "{dir}/s.wpj is the same file as {dir}/s.wpj, which this run also writes",
         {{Afterwards::Absent, "{dir}/s.wpj", ""}, nothingNew}},
        {"ReplayLinesThroughASymlink", "watchpost-replay", {"{dir}/j.wpj", "--lines", "{dir}/link", "--data", "{dir}"},
         {journalCopy, {Prepared::Symlink, "{dir}/link", "{dir}/j.wpj"}}, {}, 2, "{dir}/link is the same file as {dir}/j.wpj",
         {journalKept, nothingNew}},
        {"ReplayCrcsThroughAHardLink", "watchpost-replay", {"{dir}/j.wpj", "--frame-crcs", "{dir}/hard", "--data", "{dir}"},
         {journalCopy, {Prepared::HardLink, "{dir}/hard", "{dir}/j.wpj"}}, {}, 2, "{dir}/hard is the same file as {dir}/j.wpj",
         {journalKept, nothingNew}},
        {"ReplayOutputsOneFileByTwoNames", "watchpost-replay", {"{journal}", "--lines", "{dir}/x.txt", "--frame-crcs", "{dir}/data/../x.txt",
         "--data", "{dir}"}, {}, {}, 2, "{dir}/x.txt is the same file as {dir}/data/../x.txt, which this run also writes", {nothingNew}},
        {"ReplayBothOutputsToDevNull", "watchpost-replay", {"{journal}", "--lines", "/dev/null", "--frame-crcs", "/dev/null", "--data",
         "{dir}"}, {}, {}, 0, "", {nothingNew}},
        {"ReplayLinesIntoTheDataFolder", "watchpost-replay", {"{journal}", "--lines", "{dir}/data/new.txt", "--data", "{dir}"}, {}, {},
         2, "{dir}/data/new.txt lies in the data folder {dir}/data, which is only read: not written",
         {{Afterwards::Absent, "{dir}/data/new.txt", ""}, nothingNew}},
        {"GameRecordOntoADataFile", "watchpost", {"--record", "data/aimap.bmp"}, {}, {}, 2, "{dir}/data/aimap.bmp lies in the data folder",
         {dataKept("aimap.bmp"), nothingNew}},
        {"GameLinesIntoTheDataFolder", "watchpost", {"--lines", "data/new.txt"}, {}, {}, 2, "{dir}/data/new.txt lies in the data folder",
         {{Afterwards::Absent, "{dir}/data/new.txt", ""}, nothingNew}},
        {"GameRecordThroughASymlinkToData", "watchpost", {"--record", "{dir}/map"}, {{Prepared::Symlink, "{dir}/map", "{dir}/data/aimap.bmp"}},
         {}, 2, "{dir}/map lies in the data folder {dir}/data", {dataKept("aimap.bmp"), nothingNew}},
        {"GameLinesThroughAHardLinkToData", "watchpost", {"--lines", "{dir}/city"}, {{Prepared::HardLink, "{dir}/city", "{dir}/data/citee2.bmp"}},
         {}, 2, "{dir}/city is the same file as {dir}/data/citee2.bmp, which this run reads", {dataKept("citee2.bmp"), nothingNew}},
        {"GameRecordAndCrcsOneFile", "watchpost", {"--record", "{dir}/a", "--frame-crcs", "a"}, {}, {}, 2,
         "{dir}/a is the same file as {dir}/a, which this run also writes", {{Afterwards::Absent, "{dir}/a", ""}, nothingNew}},
        {"GameLinesOntoTheReplayedJournal", "watchpost", {"--replay", "j.wpj", "--lines", "j.wpj"}, {journalCopy}, {}, 2,
         "{dir}/j.wpj is the same file as {dir}/j.wpj, which this run reads", {journalKept, nothingNew}},
        {"ContactSheetOntoItsPicture", "watchpost-contactsheet", {"{dir}/data", "{dir}/data/aimap.bmp"}, {}, {}, 2,
         "{dir}/data/aimap.bmp is the same file as {dir}/data/aimap.bmp, which this run reads", {dataKept("aimap.bmp"), nothingNew}},
        {"CostCurveThroughASymlinkToData", "watchpost-costcurve", {"curve.csv", "1"},
         {{Prepared::Symlink, "{dir}/curve.csv", "{dir}/data/charseq.bmp"}}, {}, 2, "curve.csv is the same file as data/charseq.bmp",
         {dataKept("charseq.bmp"), nothingNew}},
        {"DatagenOntoItsOwnFiles", "watchpost-datagen", {"{dir}/out"},
         {{Prepared::Copy, "{dir}/out/citee2.bmp", "{dir}/data/citee2.bmp"}, {Prepared::HardLink, "{dir}/out/aimap.bmp", "{dir}/out/citee2.bmp"}},
         {}, 2, "{dir}/out/citee2.bmp is the same file as {dir}/out/aimap.bmp, which this run also writes",
         {{Afterwards::SameBytes, "{dir}/out/citee2.bmp", "{dir}/data/citee2.bmp"}, nothingNew}},

        // ---- Signals: every one ends the run with its files whole.
        titleRow("GameTitleSighup", SIGHUP),
        titleRow("GameTitleSigterm", SIGTERM),
        titleRow("GameTitleSigint", SIGINT),
        playRow("GamePlaySighup", SIGHUP),
        playRow("GamePlaySigterm", SIGTERM),
        playRow("GamePlaySigint", SIGINT),
        runnerRow("RunnerSigterm", SIGTERM),
        runnerRow("RunnerSigint", SIGINT),
        runnerRow("RunnerSighup", SIGHUP),
        {"RunnerStdoutClosed", "watchpost-replay", headArgs, {}, headOne, 1, "cannot write standard output",
         {{Afterwards::ReplaysCleanly, "{dir}/h.wpj", ""}}},
        {"CostCurveSigterm", "watchpost-costcurve", {"{dir}/c.csv", "600"}, {}, signalWhenLine(SIGTERM, "{dir}/c.csv"), 128 + SIGTERM,
         "stopped by signal 15: {dir}/c.csv holds the first", {{Afterwards::WholeLines, "{dir}/c.csv", ""}}},
    };
}

// gtest names the row in a failure by this, not by its bytes.
void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }

class OutsideTheLab : public testing::TestWithParam<Row> {};

TEST_P(OutsideTheLab, RunEndsAsItMust) { runRow(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, OutsideTheLab, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

} // namespace
