// Every file a program reads, made a pipe, a device or too large, fed to the real programs: one line, the right status, no hang.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "game_run.h"

namespace {

// The programs a row runs, from the build.
enum class Program { Game, Runner };

// One case: which program with which arguments and environment ("{dir}"
// stands for the case's own folder, which holds a copy of the data in
// data/ and of a committed journal as journal.wpj), how its files are
// spoilt first, and what it must do: the status, and the one line on
// standard error that matches `line` (none at all when it is empty).
struct ReadRow {
    std::string name;
    Program program;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::function<void(const std::string &dir)> prepare;
    int status;
    std::string line;
    bool quitOnceStarted = false; // a quit request once it runs: for a game that must load and play
};

// The game headless: no window, and its sound to nowhere through SDL's disk
// driver, named on purpose.
const std::vector<std::string> HeadlessGame = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};

std::string withDir(const std::string &text, const std::string &dir) {
    std::string out = text;
    for (size_t at; (at = out.find("{dir}")) != std::string::npos;) out.replace(at, 5, dir);
    return out;
}

// The regex of a literal text.
std::string literal(const std::string &text) { return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"); }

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

std::vector<ReadRow> rows() {
    std::vector<ReadRow> all;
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
        auto prepare = [s](const std::string &dir) { s.make(dir + "/" + SpoiltData); };
        std::string line = literal(std::string("Unable to load ") + SpoiltData + ": " + s.problem);
        all.push_back({"DataFile" + s.name + "Record", Program::Game, {"--record", "{dir}/new.wpj"}, HeadlessGame, prepare, 1, line});
        all.push_back({"DataFile" + s.name + "Replay", Program::Game, {"--replay", "{dir}/journal.wpj"}, HeadlessGame, prepare, 1, line});
        all.push_back({"DataFile" + s.name + "Runner", Program::Runner, {"{dir}/journal.wpj"}, {}, prepare, 1, line});
    }
    // The journal itself.
    std::vector<Spoiling> journalSpoilings = {
        {"Pipe", makePipe, "it is not a plain file"},
        {"DevZero", makeZeroDevice, "it is not a plain file"},
        {"TooLarge", [](const std::string &p) { makeSparse(p, JournalBound + 1); },
         "it holds " + std::to_string(JournalBound + 1) + " bytes; a journal may hold at most " + std::to_string(JournalBound)},
    };
    for (const Spoiling &s : journalSpoilings) {
        auto prepare = [s](const std::string &dir) { s.make(dir + "/journal.wpj"); };
        std::string game = "watchpost: " + literal("cannot read journal ") + "/tmp/[^ ]*/journal\\.wpj: " + literal(s.problem);
        std::string runner = "watchpost-replay: " + literal("cannot read journal ") + "/tmp/[^ ]*/journal\\.wpj: " + literal(s.problem);
        all.push_back({"Journal" + s.name + "Replay", Program::Game, {"--replay", "{dir}/journal.wpj"}, HeadlessGame, prepare, 1, game});
        all.push_back({"Journal" + s.name + "Runner", Program::Runner, {"{dir}/journal.wpj"}, {}, prepare, 1, runner});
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
        auto prepare = [c](const std::string &dir) { writeJournalWithTail(dir + "/journal.wpj", c.tail); };
        std::string line = "watchpost: journal /tmp/[^ ]*/journal\\.wpj: it is damaged at byte [0-9]+: " + c.problem;
        all.push_back({c.name + "Replay", Program::Game, {"--replay", "{dir}/journal.wpj"}, HeadlessGame, prepare, 1, line});
        all.push_back({c.name + "Runner", Program::Runner, {"{dir}/journal.wpj"}, {}, prepare, 1, line});
    }
    // The pad mapping, read before SDL starts.
    std::vector<Spoiling> padSpoilings = {
        {"Pipe", makePipe, "it is not a plain file"},
        {"DevZero", makeZeroDevice, "it is not a plain file"},
        {"TooLarge", [](const std::string &p) { makeSparse(p, PadMapBound + 1); },
         "it holds " + std::to_string(PadMapBound + 1) + " bytes; a pad mapping may hold at most " + std::to_string(PadMapBound)},
    };
    for (const Spoiling &s : padSpoilings) {
        auto prepare = [s](const std::string &dir) { s.make(dir + "/pad.conf"); };
        std::vector<std::string> env = HeadlessGame;
        env.push_back("WATCHPOST_PAD_MAP={dir}/pad.conf");
        all.push_back({"PadMap" + s.name, Program::Game, {"--desktop"}, env, prepare, 1,
                       "watchpost: pad mapping /tmp/[^ ]*/pad\\.conf: " + literal(s.problem)});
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
        auto prepare = [s](const std::string &dir) { s.make(dir + "/data/icon.bmp"); };
        ReadRow row = {"Icon" + s.name, Program::Game, {}, HeadlessGame, prepare, 0,
                       literal("watchpost: data/icon.bmp: " + s.problem + "; the window goes without its icon")};
        row.quitOnceStarted = true;
        all.push_back(row);
    }
    return all;
}

void PrintTo(const ReadRow &row, std::ostream *os) { *os << row.name; }

// Standard error without SDL's own notice that its disk driver is in use
// (two lines as the sound device opens): what the program itself said.
std::string ownLines(const std::string &err) {
    std::string own;
    for (size_t at = 0; at < err.size();) {
        size_t end = err.find('\n', at);
        end = end == std::string::npos ? err.size() : end + 1;
        std::string line = err.substr(at, end - at);
        if (line.rfind("CRITICAL: You are using the SDL disk i/o audio driver!", 0) != 0 && line.rfind("CRITICAL:  Writing to file", 0) != 0) {
            own += line;
        }
        at = end;
    }
    return own;
}

class BoundedReads : public testing::TestWithParam<ReadRow> {};

TEST_P(BoundedReads, OneLineTheRightStatusAndNoHang) {
    const ReadRow &row = GetParam();
    std::string dir = makeGameDir();
    writeBytesTo(dir + "/journal.wpj", readBytes(sourceDir() + "/tests/journals/catch.wpj"));
    row.prepare(dir);
    std::vector<std::string> argv = {row.program == Program::Game ? WATCHPOST_NOMENU_BINARY : toolBinary("watchpost-replay")};
    for (const std::string &a : row.args) argv.push_back(withDir(a, dir));
    std::vector<std::string> env;
    for (const std::string &e : row.env) env.push_back(withDir(e, dir));
    // The limit is the helper's, not an assertion on time: a run that hangs
    // is killed and fails below.
    ProcessResult r = runProcess(argv, env, dir, 60000, row.quitOnceStarted ? 0 : -1);
    struct stat made;
    bool journalMade = stat((dir + "/new.wpj").c_str(), &made) == 0;
    removeGameDir(dir);
    std::string err = ownLines(r.err);

    EXPECT_FALSE(r.timedOut) << "still running after a minute";
    EXPECT_EQ(r.status, row.status) << err;
    if (row.line.empty()) {
        EXPECT_EQ(err, "");
    } else {
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "exactly one line: " << err;
        EXPECT_TRUE(std::regex_match(err.substr(0, err.size() - 1), std::regex(row.line))) << "said: " << err << "expected: " << row.line;
    }
    // A recording refused for its data leaves no journal behind.
    if (row.status != 0) {
        EXPECT_FALSE(journalMade);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileRead, BoundedReads, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<ReadRow> &info) { return info.param.name; });

} // namespace
