// The tools behave like tools: help, usage and status 2 for bad arguments, plain words for files they cannot open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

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
         "watchpost-contactsheet: cannot open /nonexistent/charseq.bmp: No such file or directory"},
        {"watchpost-replay", {"--help"}, 0, "usage: watchpost-replay"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv = {toolBinary(c.tool)};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ProcessResult r = runProcess(argv, {}, buildDir());
        EXPECT_EQ(r.status, c.status) << c.tool << " " << testing::PrintToString(c.args);
        const std::string &text = c.status == 0 ? r.out : r.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.tool << " " << testing::PrintToString(c.args) << ": " << text;
    }
}

TEST(ToolCommandLines, DatagenCreatesItsFolder) {
    std::string top = buildDir() + "/datagen-folder-" + std::to_string(getpid());
    std::string dir = top + "/nested/data";
    ProcessResult r = runProcess({toolBinary("watchpost-datagen"), dir}, {}, buildDir(), 400000);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(access((dir + "/aimap.bmp").c_str(), R_OK), 0);
    runProcess({"/bin/rm", "-rf", top}, {}, buildDir());
}

} // namespace
