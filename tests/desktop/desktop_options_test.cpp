// The desktop options on the command line, and what the real binary does with a bad pad mapping or no pad.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/command_line.h"
#include "desktop/host_settings.h"
#include "test_support.h"

namespace {

// Follows the desktop options from the parser to their effect: first on the parsed line and the
// settings worked out from it, then in the real binary, where a pad mapping file or a missing pad
// decides the exit status and message. parsed() puts a program name in front of the arguments and
// expects them to be accepted, so it serves only valid command lines.
CommandLine parsed(std::vector<const char *> args) {
    args.insert(args.begin(), "watchpost");
    CommandLine line;
    char problem[256] = {};
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, so they cannot be
    // used in a function that returns one.
    EXPECT_TRUE(parseCommandLine(static_cast<int>(args.size()), const_cast<char **>(args.data()), &line, problem,
                                 sizeof problem))
        << problem;
    return line;
}

TEST(DesktopOptions, EachTurnsOnItsOwnAndDesktopBoth) {
    struct Case {
        std::vector<const char *> args;
        bool pad, pace, padButtons;
    };
    // With --desktop --no-pad the pad ends up off while the pace stays on, so --no-pad takes back
    // just that half.
    const Case cases[] = {
        {{}, false, false, false},
        {{"--pad"}, true, false, false},
        {{"--pace"}, false, true, false},
        {{"--desktop"}, true, true, false},
        {{"--desktop", "--scale", "3", "--record", "a.wpj"}, true, true, false},
        {{"--desktop", "--no-pad"}, false, true, false},
        {{"--pad-buttons"}, false, false, true},
    };
    for (const Case &c : cases) {
        CommandLine line = parsed(c.args);
        // The pad is a kept setting: --desktop's comes with the settings.
        EXPECT_EQ(settingsForRun(HostSettings{}, line).pad, c.pad) << testing::PrintToString(c.args);
        EXPECT_EQ(line.pace, c.pace) << testing::PrintToString(c.args);
        EXPECT_EQ(line.padButtons, c.padButtons) << testing::PrintToString(c.args);
    }
}

TEST(DesktopOptions, BadPadMappingStopsTheStartWithOneLine) {
    std::string map = buildDir() + "/pad-test-" + std::to_string(getpid()) + ".conf";
    FILE *f = fopen(map.c_str(), "w");
    fputs("button 0 shoot\nbutton 1 fly\n", f);
    fclose(f);
    ProcessResult r = runProcess({gameBinary(), "--desktop"}, {"WATCHPOST_PAD_MAP=" + map}, buildDir());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "watchpost: pad mapping " + map + ": line 2: unknown action 'fly'\n");
    EXPECT_EQ(r.out.find("Serial Cable"), std::string::npos) << "SDL was never started";
    // Without --pad the file is never read: the game starts (and leaves at the quit signal).
    ProcessResult plain = runProcess({gameBinary(), "--pace"}, {"WATCHPOST_PAD_MAP=" + map}, buildDir(), 30000, 500);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("Serial Cable"), std::string::npos);
    remove(map.c_str());
}

TEST(DesktopOptions, PadButtonsWithoutAPadSaysSo) {
    ProcessResult r = runProcess({gameBinary(), "--pad-buttons"}, {}, buildDir());
    // The result depends on the machine: with a gamepad there is no refusal to check, so the test
    // is skipped.
    if (r.status == 0 || r.out.find("buttons,") != std::string::npos) GTEST_SKIP() << "this machine has a gamepad";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "watchpost: no gamepad found: plug one in and try again\n");
}

} // namespace
