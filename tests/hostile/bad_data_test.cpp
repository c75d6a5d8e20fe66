// Every kind of bad or unusual data file, fed to the real game: one line naming
// the file and the problem with status 1, or a game that loads and runs.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "bad_data_cases.h"
#include "game_run.h"

namespace {

// What the game made of one case, checked against what it must do.
void checkCase(const DataCase &c) {
    std::string dir = makeGameDir();
    c.make(dir + "/data/" + c.file, buildDir() + "/data/" + c.file);
    auto start = std::chrono::steady_clock::now();
    ProcessResult r = runGameIn(dir);
    long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    removeGameDir(dir);

    SCOPED_TRACE(c.file + ", " + c.name);
    EXPECT_FALSE(r.timedOut) << "still running after a minute";
    EXPECT_EQ(r.out, SerialLine);
    bool accepted = c.problem.empty();
    if (accepted) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "") << "the game must load this file and run";
    } else {
        EXPECT_EQ(r.status, 1) << r.err;
        std::string prefix = "Unable to load data/" + c.file + ": ";
        ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        ASSERT_EQ(r.err.find('\n'), r.err.size() - 1) << "exactly one line: " << r.err;
        std::string problem = r.err.substr(prefix.size(), r.err.size() - prefix.size() - 1);
        EXPECT_TRUE(std::regex_search(problem, std::regex(c.problem))) << "problem: " << problem << "\nexpected: " << c.problem;
    }
    noteFigure("bad-data", (accepted ? "accepted\t" : "refused\t") + c.file + "\t" + c.name + "\t" + std::to_string(ms) + " ms");
}

class BadData : public testing::TestWithParam<std::string> {};

TEST_P(BadData, OneLineAndStatusOneOrAGameThatRuns) {
    for (const DataCase &c : casesFor(GetParam())) checkCase(c);
}

INSTANTIATE_TEST_SUITE_P(Files, BadData, testing::ValuesIn(dataFiles()), [](const testing::TestParamInfo<std::string> &info) {
    std::string name;
    for (char c : info.param)
        if (isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

TEST(BadAiMap, EveryBreachOfWhatTheGameNeedsIsNamed) {
    for (const DataCase &c : aiMapBreaches()) checkCase(c);
}

} // namespace
