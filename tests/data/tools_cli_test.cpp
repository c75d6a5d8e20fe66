// The tools behave like tools: help, usage and status 2 for bad arguments, plain words for files they cannot open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Runs the built programs as child processes in the build directory and checks their exit status
// and what they write to each output stream. Two tests walk tables of argument lists, putting the
// binary's path in front of each before the run. The first looks for each tool's own words
// anywhere in the text, while the second holds the programs listed in WATCHPOST_PROGRAMS to one
// shared set of answers. The last checks the result on disk instead of the text.
TEST(ToolCommandLines, HelpAndBadArguments) {
    const struct {
        const char *tool;
        std::vector<std::string> args;
        int status;
        const char *says; // on standard output for help, standard error otherwise
    } cases[] = {
        {"watchpost-datagen", {"--help"}, 0, "usage: watchpost-datagen DATA_DIR"},
        {"watchpost-datagen", {}, 2, "usage: watchpost-datagen DATA_DIR"},
        {"watchpost-datagen", {"a", "b"}, 2, "usage: watchpost-datagen DATA_DIR"},
        {"watchpost-datagen", {"--bogus"}, 2, "usage: watchpost-datagen DATA_DIR"},
        {"watchpost-contactsheet", {"-h"}, 0, "usage: watchpost-contactsheet DATA_DIR OUT.bmp"},
        {"watchpost-contactsheet", {"data"}, 2, "usage: watchpost-contactsheet DATA_DIR OUT.bmp"},
        {"watchpost-contactsheet", {"/nonexistent", "/tmp/sheet.bmp"}, 1,
         "watchpost-contactsheet: Unable to load /nonexistent/charseq.bmp: cannot open it: No such file or directory"},
        {"watchpost-replay", {"--help"}, 0, "usage: watchpost-replay"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv = {toolBinary(c.tool)};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ProcessResult r = runProcess(argv, {}, buildDir());
        EXPECT_EQ(r.status, c.status) << c.tool << " " << testing::PrintToString(c.args);
        // The expected status also picks the stream: 0 reads standard output, 1 and 2 read
        // standard error, so usage printed on the wrong one fails the case.
        const std::string &text = c.status == 0 ? r.out : r.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.tool << " " << testing::PrintToString(c.args) << ": " << text;
    }
}

// Splits the list at its commas, so "a,b" gives a and b. Spaces would stay part of a name, and an
// empty list gives an empty vector.
std::vector<std::string> everyProgram() {
    std::vector<std::string> names;
    std::stringstream list(WATCHPOST_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

// The game and every tool the build makes answer the common options the same
// way: help and version on standard output with status 0; a bad option named
// on standard error in one line, then the usage line, status 2.
TEST(ToolCommandLines, EveryProgramAnswersAlike) {
    enum Answer { Help, Version, Refusal };
    const struct {
        std::vector<std::string> args;
        Answer answer;
        const char *problem; // the refusal's line after "PROGRAM: "
    } cases[] = {
        {{"--help"}, Help, nullptr},
        {{"-h"}, Help, nullptr},
        {{"--version"}, Version, nullptr},
        {{"--bogus"}, Refusal, "unknown option --bogus"},
        {{"-x"}, Refusal, "unknown option -x"},
        {{"--bogus=3"}, Refusal, "unknown option --bogus"},
        {{"--help=yes"}, Refusal, "--help takes no value"},
    };
    const std::vector<std::string> programs = everyProgram();
    // With no programs the loop below would run zero times and the test would pass having checked
    // nothing.
    ASSERT_FALSE(programs.empty());
    for (const std::string &program : programs) {
        for (const auto &c : cases) {
            std::vector<std::string> argv = {toolBinary(program)};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            ProcessResult r = runProcess(argv, {}, buildDir());
            const std::string what = program + " " + testing::PrintToString(c.args);
            // The closing space ends the name: "usage: watchpost " does not match the usage line
            // of watchpost-replay.
            const std::string usageLine = "usage: " + program + " ";
            switch (c.answer) {
            case Help:
                EXPECT_EQ(r.status, 0) << what;
                // rfind from position 0 can match only at the very start, so a result of 0 means
                // the output begins with the usage line; more help may follow it.
                EXPECT_EQ(r.out.rfind(usageLine, 0), 0u) << what << ": " << r.out;
                EXPECT_EQ(r.err, "") << what;
                break;
            case Version:
                EXPECT_EQ(r.status, 0) << what;
                EXPECT_EQ(r.out, program + " " WATCHPOST_TEST_VERSION "\n") << what;
                EXPECT_EQ(r.err, "") << what;
                break;
            case Refusal: {
                EXPECT_EQ(r.status, 2) << what;
                EXPECT_EQ(r.out, "") << what << ": nothing started";
                const std::string first = program + ": " + c.problem + "\n";
                EXPECT_EQ(r.err.rfind(first, 0), 0u) << what << ": " << r.err;
                // The usage line, alone, ends the refusal.
                std::string rest = r.err.size() > first.size() ? r.err.substr(first.size()) : "";
                EXPECT_EQ(rest.rfind(usageLine, 0), 0u) << what << ": " << r.err;
                // The first newline must be the last character, so exactly one line is left. An
                // empty rest would pass here, as npos equals 0 - 1 in size_t, but the check above
                // has already failed it.
                EXPECT_EQ(rest.find('\n'), rest.size() - 1) << what << ": " << r.err;
                break;
            }
            }
        }
    }
}

TEST(ToolCommandLines, DatagenCreatesItsFolder) {
    std::string top = buildDir() + "/datagen-folder-" + std::to_string(getpid());
    // The test makes none of these folders, so the tool has to create the parents as well as the
    // last one.
    std::string dir = top + "/nested/data";
    ProcessResult r = runProcess({toolBinary("watchpost-datagen"), dir}, {}, buildDir(), 400000);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(access((dir + "/aimap.bmp").c_str(), R_OK), 0);
    runProcess({"/bin/rm", "-rf", top}, {}, buildDir());
}

} // namespace
