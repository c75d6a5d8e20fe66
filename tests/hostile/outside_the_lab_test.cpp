// Every program run the way careless players run them: outputs onto inputs, links, the data folder, signals, a closed pipe, and every file it reads made a pipe, a device or too large.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "game_run.h"
#include "outside_the_lab_row.h"

namespace {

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
    return {name, "watchpost", {"--record", "{dir}/t.wpj", "--lines", "{dir}/t.lines"}, {}, signalAtStart(signal), 0, Said{},
            {{Afterwards::ReplaysCleanly, "{dir}/t.wpj", ""}, {Afterwards::SameBytes, "{dir}/t.lines", "/dev/null"}}};
}

// The game in play (watching the committed journal): it leaves as a closed
// window makes it, its lines whole up to there.
Row playRow(const char *name, int signal) {
    return {name, "watchpost", {"--replay", "{journal}", "--lines", "{dir}/p.lines"}, {}, signalWhenLine(signal, "{dir}/p.lines"), 0, Said{},
            {{Afterwards::LinesFrom, "{dir}/p.lines", "{lines}"}}};
}

// A long random player, saving: stopped with 128 + the signal, its journal
// replays to the lines it wrote.
Row runnerRow(const char *name, int signal) {
    std::vector<std::string> args(std::begin(longRun), std::end(longRun));
    args.insert(args.end(), {"--save", "{dir}/s.wpj", "--lines", "{dir}/s.lines", "--data", "{dir}"});
    return {name, "watchpost-replay", args, {}, signalWhenLine(signal, "{dir}/s.lines"), 128 + signal,
            begins("watchpost-replay", "stopped by signal " + std::to_string(signal) + " after "),
            {{Afterwards::ReplaysToLines, "{dir}/s.wpj", "{dir}/s.lines"}}};
}

// Output paths: refused before anything is opened for writing.
std::vector<Row> outputPathRows() {
    return {
        {"ReplayLinesOntoItsJournal", "watchpost-replay", {"{dir}/j.wpj", "--lines", "{dir}/j.wpj", "--data", "{dir}"}, {journalCopy},
         {}, 2, begins("watchpost-replay", "{dir}/j.wpj is the same file as {dir}/j.wpj, which this run reads: not written"), {journalKept, nothingNew}},
        {"ReplaySaveOntoItsLines", "watchpost-replay", {"--random-player", "1", "--minutes", "1", "--save", "{dir}/s.wpj", "--lines",
         "{dir}/s.wpj", "--data", "{dir}"}, {}, {}, 2, begins("watchpost-replay", "{dir}/s.wpj is the same file as {dir}/s.wpj, which this run also writes"),
         {{Afterwards::Absent, "{dir}/s.wpj", ""}, nothingNew}},
        {"ReplayLinesThroughASymlink", "watchpost-replay", {"{dir}/j.wpj", "--lines", "{dir}/link", "--data", "{dir}"},
         {journalCopy, {Prepared::Symlink, "{dir}/link", "{dir}/j.wpj"}}, {}, 2, begins("watchpost-replay", "{dir}/link is the same file as {dir}/j.wpj"),
         {journalKept, nothingNew}},
        {"ReplayCrcsThroughAHardLink", "watchpost-replay", {"{dir}/j.wpj", "--frame-crcs", "{dir}/hard", "--data", "{dir}"},
         {journalCopy, {Prepared::HardLink, "{dir}/hard", "{dir}/j.wpj"}}, {}, 2, begins("watchpost-replay", "{dir}/hard is the same file as {dir}/j.wpj"),
         {journalKept, nothingNew}},
        {"ReplayOutputsOneFileByTwoNames", "watchpost-replay", {"{journal}", "--lines", "{dir}/x.txt", "--frame-crcs", "{dir}/data/../x.txt",
         "--data", "{dir}"}, {}, {}, 2, begins("watchpost-replay", "{dir}/x.txt is the same file as {dir}/data/../x.txt, which this run also writes"), {nothingNew}},
        {"ReplayBothOutputsToDevNull", "watchpost-replay", {"{journal}", "--lines", "/dev/null", "--frame-crcs", "/dev/null", "--data",
         "{dir}"}, {}, {}, 0, Said{}, {nothingNew}},
        {"ReplayLinesIntoTheDataFolder", "watchpost-replay", {"{journal}", "--lines", "{dir}/data/new.txt", "--data", "{dir}"}, {}, {},
         2, begins("watchpost-replay", "{dir}/data/new.txt lies in the data folder {dir}/data, which is only read: not written"),
         {{Afterwards::Absent, "{dir}/data/new.txt", ""}, nothingNew}},
        {"GameRecordOntoADataFile", "watchpost", {"--record", "data/aimap.bmp"}, {}, {}, 2, begins("watchpost", "{dir}/data/aimap.bmp lies in the data folder"),
         {dataKept("aimap.bmp"), nothingNew}},
        {"GameLinesIntoTheDataFolder", "watchpost", {"--lines", "data/new.txt"}, {}, {}, 2, begins("watchpost", "{dir}/data/new.txt lies in the data folder"),
         {{Afterwards::Absent, "{dir}/data/new.txt", ""}, nothingNew}},
        {"GameRecordThroughASymlinkToData", "watchpost", {"--record", "{dir}/map"}, {{Prepared::Symlink, "{dir}/map", "{dir}/data/aimap.bmp"}},
         {}, 2, begins("watchpost", "{dir}/map lies in the data folder {dir}/data"), {dataKept("aimap.bmp"), nothingNew}},
        {"GameLinesThroughAHardLinkToData", "watchpost", {"--lines", "{dir}/city"}, {{Prepared::HardLink, "{dir}/city", "{dir}/data/citee2.bmp"}},
         {}, 2, begins("watchpost", "{dir}/city is the same file as {dir}/data/citee2.bmp, which this run reads"), {dataKept("citee2.bmp"), nothingNew}},
        {"GameRecordAndCrcsOneFile", "watchpost", {"--record", "{dir}/a", "--frame-crcs", "a"}, {}, {}, 2,
         begins("watchpost", "{dir}/a is the same file as {dir}/a, which this run also writes"), {{Afterwards::Absent, "{dir}/a", ""}, nothingNew}},
        {"GameLinesOntoTheReplayedJournal", "watchpost", {"--replay", "j.wpj", "--lines", "j.wpj"}, {journalCopy}, {}, 2,
         begins("watchpost", "{dir}/j.wpj is the same file as {dir}/j.wpj, which this run reads"), {journalKept, nothingNew}},
        {"ContactSheetOntoItsPicture", "watchpost-contactsheet", {"{dir}/data", "{dir}/data/aimap.bmp"}, {}, {}, 2,
         begins("watchpost-contactsheet", "{dir}/data/aimap.bmp is the same file as {dir}/data/aimap.bmp, which this run reads"), {dataKept("aimap.bmp"), nothingNew}},
        {"CostCurveThroughASymlinkToData", "watchpost-costcurve", {"curve.csv", "1"},
         {{Prepared::Symlink, "{dir}/curve.csv", "{dir}/data/charseq.bmp"}}, {}, 2, begins("watchpost-costcurve", "curve.csv is the same file as data/charseq.bmp"),
         {dataKept("charseq.bmp"), nothingNew}},
        {"DatagenOntoItsOwnFiles", "watchpost-datagen", {"{dir}/out"},
         {{Prepared::Copy, "{dir}/out/citee2.bmp", "{dir}/data/citee2.bmp"}, {Prepared::HardLink, "{dir}/out/aimap.bmp", "{dir}/out/citee2.bmp"}},
         {}, 2, begins("watchpost-datagen", "{dir}/out/citee2.bmp is the same file as {dir}/out/aimap.bmp, which this run also writes"),
         {{Afterwards::SameBytes, "{dir}/out/citee2.bmp", "{dir}/data/citee2.bmp"}, nothingNew}},
    };
}

// Signals: every one ends the run with its files whole.
std::vector<Row> signalRows() {
    RunPlan headOne;
    headOne.closeOutAfterLine = true;
    std::vector<std::string> headArgs(std::begin(longRun), std::end(longRun));
    headArgs.insert(headArgs.end(), {"--save", "{dir}/h.wpj", "--data", "{dir}"});
    return {
        titleRow("GameTitleSighup", SIGHUP),
        titleRow("GameTitleSigterm", SIGTERM),
        titleRow("GameTitleSigint", SIGINT),
        playRow("GamePlaySighup", SIGHUP),
        playRow("GamePlaySigterm", SIGTERM),
        playRow("GamePlaySigint", SIGINT),
        runnerRow("RunnerSigterm", SIGTERM),
        runnerRow("RunnerSigint", SIGINT),
        runnerRow("RunnerSighup", SIGHUP),
        {"RunnerStdoutClosed", "watchpost-replay", headArgs, {}, headOne, 1, begins("watchpost-replay", "cannot write standard output"),
         {{Afterwards::ReplaysCleanly, "{dir}/h.wpj", ""}}},
        {"CostCurveSigterm", "watchpost-costcurve", {"{dir}/c.csv", "600"}, {}, signalWhenLine(SIGTERM, "{dir}/c.csv"), 128 + SIGTERM,
         begins("watchpost-costcurve", "stopped by signal 15: {dir}/c.csv holds the first"), {{Afterwards::WholeLines, "{dir}/c.csv", ""}}},
    };
}

// The files of the bounded-read rows, made where a row names them.

void makePipe(const std::string &path) {
    remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

void makeZeroDevice(const std::string &path) {
    remove(path.c_str());
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0) << path;
}

// A file of `size` bytes that takes no room on the disk.
void makeSparse(const std::string &path, uint64_t size) {
    writeBytesTo(path, "");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
}

// A BMP header that claims `width` x `height` 24-bit pixels, in a file of 4 KB.
void makeLyingPicture(const std::string &path, int width, int height) {
    std::string bytes = encodeBmp(patternPicture(4, 4), BmpLayout{24, 0, 40, false});
    poke32(bytes, BmpWidth, static_cast<uint32_t>(width));
    poke32(bytes, BmpHeight, static_cast<uint32_t>(height));
    bytes.resize(4096);
    writeBytesTo(path, bytes);
}

// A committed journal cut where its game asks for a clock reading three
// seconds in (the frame's first, which sets how many ticks the frame owes;
// the frame then reads the clock again for the HUD), with `tail` in place of
// everything from there on. Returns the byte where the tail starts.
long writeJournalWithTail(const std::string &path, const std::string &tail) {
    std::string good = readBytes(sourceDir() + "/tests/journals/catch.wpj");
    size_t at = 8 + 2;
    at += 1 + static_cast<uint8_t>(good[at]) + 8 + 1 + 8 + 2;
    auto varint = [&]() {
        uint32_t value = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t byte = static_cast<uint8_t>(good[at++]);
            value |= static_cast<uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return value;
        }
    };
    // Fields of each event type the game's journals hold, as the format has them.
    auto fields = [](uint32_t type) {
        switch (type) {
        case SDL_ACTIVEEVENT: return 2;
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_MOUSEMOTION: return 6;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return 5;
        case SDL_JOYBALLMOTION: return 4;
        case SDL_JOYAXISMOTION: case SDL_JOYHATMOTION: case SDL_JOYBUTTONDOWN: case SDL_JOYBUTTONUP: return 3;
        case SDL_VIDEORESIZE: return 2;
        default: return type >= SDL_USEREVENT && type < SDL_NUMEVENTS ? 1 : 0;
        }
    };
    uint32_t clock = 0;
    bool haveClock = false;
    uint32_t first = 0;
    while (at < good.size()) {
        size_t record = at;
        char tag = good[at++];
        if (tag == 'T') {
            clock += varint();
            if (!haveClock) first = clock;
            haveClock = true;
            if (clock - first >= 3000) {
                writeBytesTo(path, good.substr(0, record) + tail);
                return static_cast<long>(record);
            }
        } else if (tag == 'R' || tag == 'N') {
            varint();
        } else if (tag == 'E') {
            for (int n = fields(varint()); n > 0; n--) varint();
        } else {
            break;
        }
    }
    ADD_FAILURE() << "catch.wpj holds no clock reading three seconds in";
    return -1;
}

const uint64_t DataFileBound = uint64_t{96} << 20;
const uint64_t JournalBound = uint64_t{256} << 20;
const uint64_t PadMapBound = uint64_t{64} << 10;

const char *const SpoiltData = "data/citee2.bmp";

// Bounded reads: every file a program reads made a pipe, a device or too
// large, or a journal whose few bytes would cost hours: one line, the right
// status, no hang.
std::vector<Row> boundedReadRows() {
    std::vector<Row> all;
    // The committed journal in the row's folder, for the rows that replay it.
    const Prepared journal = {Prepared::Copy, "{dir}/journal.wpj", "{journal}"};
    // A data file: the data hash of a journal refuses it before a journal is
    // made or trusted, in the loader's words.
    struct Spoiling {
        std::string name;
        std::function<void(const std::string &)> make;
        std::string problem;
    };
    std::vector<Spoiling> dataSpoilings = {
        {"Pipe", makePipe, "it is not a plain file"},
        {"DevZero", makeZeroDevice, "it is not a plain file"},
        {"TooLarge", [](const std::string &p) { makeSparse(p, DataFileBound + 1); },
         "it holds " + std::to_string(DataFileBound + 1) + " bytes; a data file may hold at most " + std::to_string(DataFileBound)},
    };
    for (const Spoiling &s : dataSpoilings) {
        const std::vector<Prepared> prepare = {journal, {Prepared::Made, std::string("{dir}/") + SpoiltData, "", s.make}};
        const Said said = alone(literal(std::string("Unable to load ") + SpoiltData + ": " + s.problem));
        // A recording refused for its data leaves no journal behind.
        all.push_back({"DataFile" + s.name + "Record", "watchpost", {"--record", "{dir}/new.wpj"}, prepare, {}, 1, said,
                       {{Afterwards::Absent, "{dir}/new.wpj", ""}}});
        all.push_back({"DataFile" + s.name + "Replay", "watchpost", {"--replay", "{dir}/journal.wpj"}, prepare, {}, 1, said, {}});
        all.push_back({"DataFile" + s.name + "Runner", "watchpost-replay", {"{dir}/journal.wpj"}, prepare, {}, 1, said, {}});
    }
    // The journal itself.
    std::vector<Spoiling> journalSpoilings = {
        {"Pipe", makePipe, "it is not a plain file"},
        {"DevZero", makeZeroDevice, "it is not a plain file"},
        {"TooLarge", [](const std::string &p) { makeSparse(p, JournalBound + 1); },
         "it holds " + std::to_string(JournalBound + 1) + " bytes; a journal may hold at most " + std::to_string(JournalBound)},
    };
    for (const Spoiling &s : journalSpoilings) {
        const std::vector<Prepared> prepare = {journal, {Prepared::Made, "{dir}/journal.wpj", "", s.make}};
        const std::string problem = literal("cannot read journal {dir}/journal.wpj: " + s.problem);
        all.push_back({"Journal" + s.name + "Replay", "watchpost", {"--replay", "{dir}/journal.wpj"}, prepare, {}, 1,
                       alone("watchpost: " + problem), {}});
        all.push_back({"Journal" + s.name + "Runner", "watchpost-replay", {"{dir}/journal.wpj"}, prepare, {}, 1,
                       alone("watchpost-replay: " + problem), {}});
    }
    // What a few bytes may make the game do is bounded by the bytes read:
    // each of these is refused where it goes past, as damage, before the
    // game has done the work. A clock that leaps 2^31 - 1 ms (214 million
    // ticks to catch up); some 4,400 steps of an hour each in 24 KB, back
    // and forth, so that the one the budget lets through costs no catching
    // up (forward, each would cost a second of ticks); a run of 2^32 - 1
    // same-tick readings.
    auto clockStep = [](uint32_t step) {
        std::string record = "T";
        for (; step >= 0x80; step >>= 7) record += static_cast<char>((step & 0x7F) | 0x80);
        return record + static_cast<char>(step);
    };
    const uint32_t hour = 3600u * 1000u;
    std::string hourSteps;
    for (int i = 0; i < 2200; i++) hourSteps += clockStep(0u - hour) + clockStep(hour);
    const std::string travelled = "the clock has moved [0-9]+ ms in all by here, more than the [0-9]+ ms its first [0-9]+ bytes allow";
    const std::string repeated = "its runs repeat [0-9]+ inputs in all by here, more than the [0-9]+ its first [0-9]+ bytes allow";
    struct Costly {
        std::string name;
        std::string tail;
        std::string problem;
    };
    std::vector<Costly> costlies = {
        {"ClockLeap", clockStep(0x7FFFFFFFu) + "Z", travelled},
        {"HourSteps", hourSteps + "Z", travelled},
        {"SameTickRun", clockStep(10) + "R" + clockStep(UINT32_MAX).substr(1) + "Z", repeated},
    };
    for (const Costly &c : costlies) {
        const std::string tail = c.tail;
        const std::vector<Prepared> prepare = {
            {Prepared::Made, "{dir}/journal.wpj", "", [tail](const std::string &path) { writeJournalWithTail(path, tail); }}};
        const Said said = alone(literal("watchpost: journal {dir}/journal.wpj: it is damaged at byte ") + "[0-9]+: " + c.problem);
        all.push_back({c.name + "Replay", "watchpost", {"--replay", "{dir}/journal.wpj"}, prepare, {}, 1, said, {}});
        all.push_back({c.name + "Runner", "watchpost-replay", {"{dir}/journal.wpj"}, prepare, {}, 1, said, {}});
    }
    // The pad mapping, read before SDL starts.
    std::vector<Spoiling> padSpoilings = {
        {"Pipe", makePipe, "it is not a plain file"},
        {"DevZero", makeZeroDevice, "it is not a plain file"},
        {"TooLarge", [](const std::string &p) { makeSparse(p, PadMapBound + 1); },
         "it holds " + std::to_string(PadMapBound + 1) + " bytes; a pad mapping may hold at most " + std::to_string(PadMapBound)},
    };
    for (const Spoiling &s : padSpoilings) {
        all.push_back({"PadMap" + s.name, "watchpost", {"--desktop"}, {{Prepared::Made, "{dir}/pad.conf", "", s.make}}, {}, 1,
                       alone(literal("watchpost: pad mapping {dir}/pad.conf: " + s.problem)), {},
                       {"WATCHPOST_PAD_MAP={dir}/pad.conf"}});
    }
    // The window's icon: the game says so once and plays without it.
    std::vector<Spoiling> iconSpoilings = {
        {"Pipe", makePipe, "it is not a plain file"},
        {"DevZero", makeZeroDevice, "it is not a plain file"},
        {"TooLarge", [](const std::string &p) { makeSparse(p, (uint64_t{1} << 20) + 1); },
         "it holds 1048577 bytes; an icon may hold at most 1048576"},
        {"LyingHeader", [](const std::string &p) { makeLyingPicture(p, 20000, 20000); },
         "it is 20000x20000 pixels; a picture may be at most 8192 on a side and 16777216 pixels in all"},
        {"TooLargeForAnIcon", [](const std::string &p) { writeBytesTo(p, encodeBmp(patternPicture(300, 300), BmpLayout{24, 0, 40, false})); },
         "it is 300x300 pixels; an icon may be at most 256 on a side"},
    };
    for (const Spoiling &s : iconSpoilings) {
        // A quit request once it runs: the game must load and play.
        all.push_back({"Icon" + s.name, "watchpost", {}, {{Prepared::Made, "{dir}/data/icon.bmp", "", s.make}},
                       signalAtStart(SIGTERM), 0, alone(literal("watchpost: data/icon.bmp: " + s.problem + "; the window goes without its icon")),
                       {}});
    }
    return all;
}

std::vector<Row> rows() {
    std::vector<Row> all;
    for (std::vector<Row> (*rowsOfClass)() : {outputPathRows, signalRows, boundedReadRows}) {
        for (Row &row : rowsOfClass()) all.push_back(std::move(row));
    }
    return all;
}

class OutsideTheLab : public testing::TestWithParam<Row> {};

TEST_P(OutsideTheLab, RunEndsAsItMust) { runRow(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, OutsideTheLab, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row> &info) { return info.param.name; });

} // namespace
