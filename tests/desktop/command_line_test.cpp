// The command line: every option, its values and its refusals; help and version from the real binary.
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/command_line.h"
#include "test_support.h"

namespace {

// Checks the game's command line, first by calling the parser in the test process and at the end
// by running the real binary. parse() turns a list of strings into argc and argv with a program
// name in front, and hands back the parser's verdict, the options it filled in and its problem
// text as one Parsed. The tests compare those with expected values, mostly from tables. The path
// helpers are called directly, without going through parse().
struct Parsed {
    bool ok;
    CommandLine line;
    std::string problem;
};

Parsed parse(const std::vector<std::string> &args) {
    // The parsed paths point into argv, which a real command line keeps.
    static std::deque<std::string> kept;
    std::vector<char *> argv;
    // A deque does not move its elements when it grows at the end, so each data() pointer stays
    // valid through later calls, even for short strings stored inside the string object. A vector
    // could move them as it grew.
    argv.push_back(kept.emplace_back("watchpost").data());
    for (const std::string &a : args) argv.push_back(kept.emplace_back(a).data());
    Parsed p;
    char problem[256] = {};
    p.ok = parseCommandLine(static_cast<int>(argv.size()), argv.data(), &p.line, problem, sizeof problem);
    p.problem = problem;
    return p;
}

TEST(CommandLine, NoOptionsChangeNothing) {
    Parsed p = parse({});
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(p.line.fullscreen || p.line.help || p.line.version);
    // Zero means that no --scale was given, since the option itself takes only 1 to 8.
    EXPECT_EQ(p.line.scale, 0);
    EXPECT_EQ(p.line.recordPath, nullptr);
    EXPECT_EQ(p.line.replayPath, nullptr);
}

TEST(CommandLine, EveryOptionIsTaken) {
    // -h stands before --version and both end up set, so parsing goes on past a help request
    // instead of stopping there.
    Parsed p = parse({"--fullscreen", "--scale", "3", "--record", "a.wpj", "--lines", "l.txt", "--frame-crcs", "c.txt", "-h", "--version"});
    ASSERT_TRUE(p.ok) << p.problem;
    EXPECT_TRUE(p.line.fullscreen);
    EXPECT_EQ(p.line.scale, 3);
    EXPECT_STREQ(p.line.recordPath, "a.wpj");
    EXPECT_STREQ(p.line.linesPath, "l.txt");
    EXPECT_STREQ(p.line.crcsPath, "c.txt");
    EXPECT_TRUE(p.line.help);
    EXPECT_TRUE(p.line.version);
    // Parsed apart from the list above, because --replay is refused together with --record.
    EXPECT_STREQ(parse({"--replay", "b.wpj"}).line.replayPath, "b.wpj");
    EXPECT_EQ(parse({"--scale", "1"}).line.scale, 1);
    EXPECT_EQ(parse({"--scale", "8"}).line.scale, 8);
    const struct {
        const char *option;
        bool CommandLine::*set;
    } switches[] = {
        {"--windowed", &CommandLine::windowed},       {"--pad", &CommandLine::pad},
        {"--no-pad", &CommandLine::noPad},            {"--focus-pause", &CommandLine::focusPause},
        {"--no-focus-pause", &CommandLine::noFocusPause}, {"--desktop", &CommandLine::desktop},
    };
    for (const auto &s : switches) {
        Parsed one = parse({s.option});
        ASSERT_TRUE(one.ok) << s.option << ": " << one.problem;
        EXPECT_TRUE(one.line.*s.set) << s.option;
        // Each sets its own and nothing of the others.
        for (const auto &other : switches) {
            if (other.set == s.set) continue;
            // For --desktop this means pad stays false here: what it implies for the pad is worked
            // out later, with the settings.
            EXPECT_FALSE(one.line.*other.set) << s.option << " set " << other.option;
        }
    }
}

// The wording of a clash does not follow the order typed: --windowed before --fullscreen is still
// reported as "--fullscreen and --windowed". An empty value counts as a missing one.
TEST(CommandLine, BadOptionsAreNamed) {
    const struct {
        std::vector<std::string> args;
        const char *problem;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"fullscreen"}, "unknown option fullscreen"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", ""}, "--scale needs a value"},
        {{"--scale", "0"}, "--scale wants a whole number from 1 to 8, not '0'"},
        {{"--scale", "9"}, "--scale wants a whole number from 1 to 8, not '9'"},
        {{"--scale", "2x"}, "--scale wants a whole number from 1 to 8, not '2x'"},
        {{"--scale", "-2"}, "--scale wants a whole number from 1 to 8, not '-2'"},
        {{"--record"}, "--record needs a value"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
        {{"--windowed", "--scale", "2", "--fullscreen"}, "--fullscreen and --windowed cannot be used together"},
        {{"--no-pad", "--desktop", "--pad"}, "--pad and --no-pad cannot be used together"},
        {{"--focus-pause", "--no-focus-pause"}, "--focus-pause and --no-focus-pause cannot be used together"},
        {{"--no-pad=yes"}, "--no-pad takes no value"},
    };
    for (const auto &c : cases) {
        Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok) << testing::PrintToString(c.args);
        EXPECT_EQ(p.problem, c.problem) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, PathsAreMadeAbsoluteAgainstTheStartFolder) {
    // Null comes back as null, so a path option that was not given can be passed through without a
    // check.
    EXPECT_EQ(absolutePath(nullptr), nullptr);
    EXPECT_STREQ(absolutePath("/tmp/x.wpj"), "/tmp/x.wpj");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(absolutePath("games/x.wpj")), std::string(cwd) + "/games/x.wpj");
}

// A drive letter or a backslash starts a root on Windows only (the Windows
// build's leg gives it such paths under wine); here they are names.
TEST(CommandLine, OnlyASlashStartsARootHere) {
    struct Case {
        const char *path;
        bool absolute;
    };
    const Case cases[] = {
        {"/", true}, {"/tmp/x.wpj", true}, {"x.wpj", false}, {"./x.wpj", false},
        {"C:\\games\\x.wpj", false}, {"C:/games/x.wpj", false}, {"\\\\server\\x.wpj", false}, {"C:x.wpj", false},
    };
    for (const Case &c : cases) EXPECT_EQ(isAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutStartingTheGame) {
    ProcessResult help = runProcess({gameBinary(), "--help"}, {}, buildDir());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: watchpost ", 0), 0u) << help.out;
    for (const char *option : {"--scale N", "--windowed", "--no-pad", "--focus-pause", "--no-focus-pause", "settings.conf"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // The game prints this text when it does start, as the plain run in the desktop options tests
    // expects, so its absence shows that help was answered first.
    EXPECT_EQ(help.out.find("Serial Cable"), std::string::npos) << "SDL was never started";
    ProcessResult version = runProcess({gameBinary(), "--version"}, {}, buildDir());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "watchpost " WATCHPOST_TEST_VERSION "\n");
    ProcessResult bad = runProcess({gameBinary(), "--scale", "0"}, {}, buildDir());
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    // One prefix covers both lines, which fixes their order: the problem first, then the usage
    // line straight after it.
    EXPECT_EQ(bad.err.rfind("watchpost: --scale wants a whole number from 1 to 8, not '0'\nusage: watchpost ", 0), 0u) << bad.err;
}

} // namespace
