// The headless runner and the game's own flags, as programs: committed games replay line for line.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

std::string tempPath(const std::string &name) { return buildDir() + "/runner-" + std::to_string(getpid()) + "-" + name; }

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

std::string summaryOf(const std::string &out) {
    for (const std::string &line : lines(out))
        if (line.rfind("summary: ", 0) == 0) return line;
    return "";
}

// The run hash from a summary line: the same inputs must give the same one.
std::string runHashOf(const std::string &out) {
    std::string s = summaryOf(out);
    size_t at = s.find("run hash ");
    return at == std::string::npos ? "" : s.substr(at + 9);
}

ProcessResult runTool(const std::vector<std::string> &args, int timeoutMs = 1100000) {
    std::vector<std::string> argv = {toolBinary("watchpost-replay")};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, {}, buildDir(), timeoutMs);
}

// The committed journals, as tests/journals/golden.tsv lists them: one game ends in a catch,
// one has shots that score every kind, one leaves its post and plays on. Their drawn replays
// against the golden lines and run hashes are the journal tests every platform runs
// (cmake/journal_golden.cmake); here, the same games undrawn.
std::vector<std::string> committedJournals() {
    std::vector<std::string> names;
    std::ifstream golden(sourceDir() + "/tests/journals/golden.tsv");
    std::string row;
    while (std::getline(golden, row))
        if (!row.empty() && row[0] != '#') names.push_back(row.substr(0, row.find('\t')));
    return names;
}

class CommittedJournal : public testing::TestWithParam<std::string> {};

// Replays a committed journal with `extra` options; its lines must be the committed ones.
ProcessResult replayCommitted(const std::string &name, const std::vector<std::string> &extra) {
    std::string base = sourceDir() + "/tests/journals/" + name;
    std::string out = tempPath(std::string(name) + ".lines");
    std::vector<std::string> args = {base + ".wpj", "--lines", out};
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessResult r = runTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> expected = lines(readFile(base + ".lines"));
    std::vector<std::string> got = lines(readFile(out));
    remove(out.c_str());
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size() && i < got.size(); i++) {
        if (got[i] != expected[i]) {
            ADD_FAILURE() << "first difference at line " << i + 1 << ": " << got[i] << "\nexpected: " << expected[i];
            break;
        }
    }
    return r;
}

// Undrawn, the game takes every input of the journal as drawn (a single
// clock reading more or less and the replay stops), and gives the same
// lines and verdicts.
TEST_P(CommittedJournal, UndrawnReplaysWithTheSameLines) {
    ProcessResult r = replayCommitted(GetParam(), {"--no-draw"});
    EXPECT_EQ(runHashOf(r.out), "") << "an undrawn run has no frame CRCs to hash";
    EXPECT_NE(summaryOf(r.out).find("lines hash "), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Journals, CommittedJournal, testing::ValuesIn(committedJournals()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(Runner, RandomPlayerGameSavedReplaysFrameForFrame) {
    std::string journal = tempPath("random.wpj");
    std::string crcs1 = tempPath("random1.crc");
    std::string crcs2 = tempPath("random2.crc");
    std::string lines1 = tempPath("random1.lines");
    std::string lines2 = tempPath("random2.lines");
    ProcessResult played =
        runTool({"--random-player", "5", "--minutes", "1", "--frame-ms", "23", "--save", journal, "--frame-crcs", crcs1, "--lines", lines1});
    ASSERT_EQ(played.status, 0) << played.err;
    ProcessResult replayed = runTool({journal, "--frame-crcs", crcs2, "--lines", lines2});
    ASSERT_EQ(replayed.status, 0) << replayed.err;

    EXPECT_NE(readFile(lines1), "");
    EXPECT_EQ(readFile(lines2), readFile(lines1));
    // The title, every frame and every verdict, in order.
    EXPECT_GT(lines(readFile(crcs1)).size(), 60u * 1000 / 23);
    EXPECT_EQ(readFile(crcs2), readFile(crcs1));
    EXPECT_NE(runHashOf(played.out), "");
    EXPECT_EQ(runHashOf(replayed.out), runHashOf(played.out));
    // A minute of game time, whatever else happened.
    EXPECT_NE(summaryOf(played.out).find("game time 60."), std::string::npos) << summaryOf(played.out);
    for (const std::string &p : {journal, crcs1, crcs2, lines1, lines2}) remove(p.c_str());
}

// The random player, drawn and undrawn: the same inputs taken in the same
// order (the saved journals are byte for byte the same) and the same lines.
TEST(Runner, RandomPlayerUndrawnPlaysTheSameGame) {
    std::string journals[2] = {tempPath("drawn.wpj"), tempPath("undrawn.wpj")};
    std::string lineFiles[2] = {tempPath("drawn.lines"), tempPath("undrawn.lines")};
    for (int undrawn = 0; undrawn < 2; undrawn++) {
        std::vector<std::string> args = {"--random-player", "4", "--minutes", "2", "--frame-ms", "17",
                                         "--save", journals[undrawn], "--lines", lineFiles[undrawn]};
        if (undrawn) args.push_back("--no-draw");
        ProcessResult r = runTool(args);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_GT(lines(readFile(lineFiles[0])).size(), 100u);
    EXPECT_NE(readFile(lineFiles[0]).find(" over time "), std::string::npos) << "this seed ends games";
    EXPECT_EQ(readFile(lineFiles[1]), readFile(lineFiles[0]));
    EXPECT_TRUE(readFile(journals[1]) == readFile(journals[0])) << "the undrawn game took other inputs";
    for (const std::string &p : {journals[0], journals[1], lineFiles[0], lineFiles[1]}) remove(p.c_str());
}

TEST(Runner, BrokenJournalsGetOneLineAndStatusOne) {
    std::string good = readFile(sourceDir() + "/tests/journals/catch.wpj");
    ASSERT_GT(good.size(), 1000u);
    std::string otherFormat = good;
    otherFormat[8] = 9;
    struct Case {
        const char *what;
        std::string bytes;
        const char *says;
    };
    const Case cases[] = {
        {"cut after a few seconds", good.substr(0, good.size() / 10), "ends early, cut short at byte"},
        {"another format", otherFormat, "is in format 9; this game reads format 1"},
    };
    std::string path = tempPath("broken.wpj");
    for (const Case &c : cases) {
        std::ofstream(path, std::ios::binary) << c.bytes;
        ProcessResult r = runTool({path}, 120000);
        EXPECT_FALSE(r.timedOut) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what << ": one line only: " << r.err;
        EXPECT_EQ(summaryOf(r.out), "") << c.what << ": no summary for a failed replay";
    }
    remove(path.c_str());
}

TEST(Runner, BadArgumentsGiveUsageAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--random-player", "1"},
        {"--random-player", "x", "--minutes", "1"},
        {"--random-player", "1", "--minutes", "0"},
        {"a.wpj", "--minutes", "3"},
        {"a.wpj", "--bogus", "1"},
        {"a.wpj", "--no-draw", "--frame-crcs", "a.crc"},
    };
    for (const auto &args : cases) {
        ProcessResult r = runTool(args, 30000);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: watchpost-replay"), std::string::npos) << r.err;
    }
}

// The game itself records until a quit signal, and its journal then replays
// to the same ending, headless and in the window's own pace.
TEST(GameRecording, JournalIsCompleteAfterAQuitSignal) {
    std::string journal = tempPath("signal.wpj");
    std::string log = tempPath("menu.log");
    ProcessResult live = runProcess({gameBinary(), "--record", journal}, {"WATCHPOST_MENU_LOG=" + log}, buildDir(), 60000, 1500);
    ASSERT_EQ(live.status, 0) << live.err;
    EXPECT_NE(readFile(log), "") << "the recording game still hands over to the menu";

    ProcessResult headless = runTool({journal}, 60000);
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_NE(summaryOf(headless.out).find("games 0,"), std::string::npos) << headless.out;

    remove(log.c_str());
    ProcessResult watched = runProcess({gameBinary(), "--replay", journal}, {"WATCHPOST_MENU_LOG=" + log}, buildDir(), 60000);
    EXPECT_EQ(watched.status, 0) << watched.err;
    EXPECT_NE(readFile(log), "") << "a watched replay leaves the way the game left";
    remove(journal.c_str());
    remove(log.c_str());
}

TEST(GameRecording, BadFlagsStopBeforeSdlStarts) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--record"},
        {"--record", "a.wpj", "--replay", "b.wpj"},
    };
    for (const auto &args : cases) {
        std::vector<std::string> argv = {gameBinary()};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessResult r = runProcess(argv, {}, buildDir(), 30000);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << "nothing started";
        EXPECT_NE(r.err.find("usage: watchpost"), std::string::npos) << r.err;
    }
    ProcessResult missing = runProcess({gameBinary(), "--replay", tempPath("none.wpj")}, {}, buildDir(), 30000);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open journal"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}

} // namespace
