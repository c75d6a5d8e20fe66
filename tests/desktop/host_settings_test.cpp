// The kept settings: files good and damaged, the command line over them, writing them back, and a write that fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/command_line.h"
#include "desktop/host_settings.h"
#include "test_support.h"

namespace {

// What standard error got while `run` ran.
std::string stderrOf(const std::function<void()> &run) {
    // Pushes out what was written before, so it reaches the real standard error and not the
    // capture.
    fflush(stderr);
    FILE *capture = tmpfile();
    // Keeps a second descriptor for the real standard error. dup2 then points descriptor 2 itself
    // at the temporary file, which catches both stdio output and direct writes to the descriptor.
    int saved = dup(2);
    dup2(fileno(capture), 2);
    run();
    // Must come while descriptor 2 is still the temporary file; text left in the buffer would
    // otherwise appear after the restore and be missing from the result.
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // dup2 shares one file offset between descriptor 2 and the capture, so the writes have left it
    // at the end; without the rewind nothing would be read.
    rewind(capture);
    for (int c; (c = fgetc(capture)) != EOF;) text += static_cast<char>(c);
    fclose(capture);
    return text;
}

// Takes the length from the string, so texts with NUL bytes are written whole. A failed open ends
// only this helper: the test is marked failed, but its caller goes on.
void writeText(const std::string &path, const std::string &text) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Each test's own config folder, as XDG_CONFIG_HOME; the player's own is put back after.
class KeptSettings : public testing::Test {
protected:
    // The scratch folder, the settings folder inside it and the settings file inside that.
    // XDG_CONFIG_HOME is set to top + "/config", so folder must stay directly below it.
    std::string top, folder, path;
    // Means something only when hadConfig is true; a variable set to an empty text is put back as
    // set, an unset one as unset.
    std::string oldConfig;
    bool hadConfig = false;

    void SetUp() override {
        top = buildDir() + "/settings-test-" + std::to_string(getpid());
        folder = top + "/config/watchpost";
        path = folder + "/settings.conf";
        // Files left under the same name by an earlier run that never reached TearDown would
        // otherwise be loaded as this test's settings.
        runProcess({"/bin/rm", "-rf", top}, {}, buildDir());
        ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
        hadConfig = getenv("XDG_CONFIG_HOME") != nullptr;
        // Copied before setenv, which may make the pointer from getenv invalid.
        if (hadConfig) oldConfig = getenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", (top + "/config").c_str(), 1);
    }
    void TearDown() override {
        if (hadConfig) {
            setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        // One test takes write permission off the settings folder, and rm cannot delete entries
        // from a folder it may not write in, so the permissions come back first.
        runProcess({"/bin/chmod", "-R", "u+rwx", top}, {}, buildDir());
        runProcess({"/bin/rm", "-rf", top}, {}, buildDir());
    }
    // The files in the settings folder, by name.
    std::vector<std::string> filesThere() {
        // -A lists dot files as well, so a temporary file left behind shows up whatever its name.
        ProcessResult r = runProcess({"/bin/ls", "-A", folder}, {}, buildDir());
        std::vector<std::string> names;
        size_t at = 0;
        // Each name ends in a newline: "settings.conf\n" gives one name, then the next search
        // finds nothing and the loop stops. An empty folder gives an empty list.
        for (size_t end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) names.push_back(r.out.substr(at, end - at));
        return names;
    }
};

// What a case expects, filled by position: {2, true, false, false} is scale 2, full screen on,
// focus pause off, pad off.
struct Values {
    int scale;
    bool fullscreen, focusPause, pad;
};

// Compares the four values only. Whether the file named a key is held in HostSettings::named and
// has to be checked apart.
void expectValues(const HostSettings &s, const Values &v, const std::string &what) {
    EXPECT_EQ(s.scale, v.scale) << what;
    EXPECT_EQ(s.fullscreen, v.fullscreen) << what;
    EXPECT_EQ(s.pauseOnFocusLoss, v.focusPause) << what;
    EXPECT_EQ(s.pad, v.pad) << what;
}

const Values defaults = {DefaultScale, false, false, false};

// Puts one thing at the settings path per case, loads it and compares both the values and the
// whole of standard error. One bad line rejects the file entirely: with "scale = 2" followed by
// "scal = 3", the scale is the default and not 2.
TEST_F(KeptSettings, AFileGivesItsSettingsOrOneLineAndTheDefaults) {
    enum Kind { Text, Nothing, Folder, Fifo, Loop, Unreadable };
    // Two characters and 199 more make 201, one over the limit of 200. It is a comment line, so
    // the limit holds for comments too.
    const std::string tooLong = "# " + std::string(199, 'x') + "\n";
    const struct Case {
        const char *name;
        Kind kind;
        std::string text;
        Values values;
        std::string says; // after "watchpost: PATH", before "; playing with the default settings"
    } cases[] = {
        {"no file yet", Nothing, "", defaults, ""},
        {"empty", Text, "", defaults, ""},
        {"every key", Text, "scale = 4\nfullscreen = yes\npause-on-focus-loss = yes\npad = yes\n", {4, true, true, true}, ""},
        {"as players write them", Text,
         "\xEF\xBB\xBF# mine\r\n\r\n  scale=2   # a bigger window\r\n\tpad =no\r\nfullscreen = yes", {2, true, false, false}, ""},
        {"the last of a key wins", Text, "scale = 2\nscale = 5\n", {5, false, false, false}, ""},
        {"unknown key", Text, "scale = 2\n\nscal = 3\n", defaults, " line 3: unknown key 'scal'"},
        {"scale too large", Text, "scale = 9\n", defaults, " line 1: scale wants a whole number from 1 to 8, not '9'"},
        {"scale not a number", Text, "scale = two\n", defaults, " line 1: scale wants a whole number from 1 to 8, not 'two'"},
        {"scale with a zero before", Text, "scale = 02\n", defaults, " line 1: scale wants a whole number from 1 to 8, not '02'"},
        {"no value", Text, "pad =\n", defaults, " line 1: pad wants yes or no, not ''"},
        {"not yes or no", Text, "# x\nfullscreen = true\n", defaults, " line 2: fullscreen wants yes or no, not 'true'"},
        {"a line without =", Text, "fullscreen yes\n", defaults, " line 1: wants KEY = VALUE, not 'fullscreen yes'"},
        {"binary", Text, std::string("scale = 2\n\x01\x02\x00\xFF", 14), defaults, " line 2: holds bytes that are not text"},
        {"a line too long", Text, "scale = 2\n" + tooLong, defaults, " line 2: is longer than 200 characters"},
        {"too large", Text, std::string(5000, '\n'), defaults, ": it holds 5000 bytes; a settings file may hold at most 4096"},
        {"a folder in its place", Folder, "", defaults, ": it is not a plain file"},
        {"a pipe in its place", Fifo, "", defaults, ": it is not a plain file"},
        {"a link to itself", Loop, "", defaults, ": cannot open it: Too many levels of symbolic links"},
        {"unreadable", Unreadable, "scale = 2\n", defaults, ": cannot open it: Permission denied"},
    };
    for (const Case &c : cases) {
        // The case before may have left a folder, a pipe or a link here; rm -rf removes each of
        // them, and takes the link itself without following it.
        runProcess({"/bin/rm", "-rf", path}, {}, buildDir());
        switch (c.kind) {
        case Text: writeText(path, c.text); break;
        case Nothing: break;
        case Folder: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
        // Opening a pipe for reading normally waits until someone writes, so a loader that did so
        // would hang here instead of failing.
        case Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        // The link names its own path, so following it never arrives and the open fails with the
        // "Too many levels" error.
        case Loop: ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); break;
        case Unreadable:
            // Root reads any file: the case is a player's, not this machine's.
            if (geteuid() == 0) continue;
            writeText(path, c.text);
            // Removing a file needs write permission on its folder, not on the file, so the next
            // round can still clear this one.
            chmod(path.c_str(), 0);
            break;
        }
        HostSettings s;
        std::string said = stderrOf([&] { s = loadHostSettings(); });
        expectValues(s, c.values, c.name);
        // An exact match: a case with no complaint must print nothing at all, and a damaged file
        // must print its one line and no second.
        EXPECT_EQ(said, c.says.empty() ? "" : "watchpost: " + path + c.says + "; playing with the default settings\n") << c.name;
        if (!c.says.empty()) {
            // A flag left set by a line read before the bad one would make a default look like the
            // player's own choice, which settingsForRun treats differently.
            for (bool named : s.named) EXPECT_FALSE(named) << c.name << ": the defaults, all of them";
        }
    }
}

// The command line over the file: each option beats the file, --desktop
// brings the pad and, unless the file names the key, the focus pause.
TEST(SettingsForRun, TheCommandLineOverTheFile) {
    // The rows on the focus pause show the order of strength: "pause-on-focus-loss = no" beats the
    // pause that --desktop implies, but an explicit --focus-pause beats the file. The pad has no
    // such protection: "pad = no" with --desktop still gives the pad.
    const struct Case {
        const char *file;
        std::vector<const char *> args;
        Values run;
    } cases[] = {
        {"", {}, defaults},
        {"scale = 2\nfullscreen = yes\npad = yes\npause-on-focus-loss = yes\n", {}, {2, true, true, true}},
        {"fullscreen = yes\n", {"--windowed"}, {DefaultScale, false, false, false}},
        {"fullscreen = no\n", {"--fullscreen"}, {DefaultScale, true, false, false}},
        {"scale = 2\n", {"--scale", "5"}, {5, false, false, false}},
        {"", {"--desktop"}, {DefaultScale, false, true, true}},
        {"fullscreen = yes\n", {"--desktop"}, {DefaultScale, true, true, true}},
        {"pause-on-focus-loss = no\n", {"--desktop"}, {DefaultScale, false, false, true}},
        {"pause-on-focus-loss = no\n", {"--desktop", "--focus-pause"}, {DefaultScale, false, true, true}},
        {"pause-on-focus-loss = yes\n", {"--no-focus-pause"}, defaults},
        {"", {"--desktop", "--no-focus-pause"}, {DefaultScale, false, false, true}},
        {"", {"--focus-pause"}, {DefaultScale, false, true, false}},
        {"pad = no\n", {"--desktop"}, {DefaultScale, false, true, true}},
        {"", {"--desktop", "--no-pad"}, {DefaultScale, false, true, false}},
        {"pad = yes\n", {"--no-pad"}, defaults},
        {"", {"--pad"}, {DefaultScale, false, false, true}},
    };
    for (const Case &c : cases) {
        std::string what = std::string("'") + c.file + "' " + testing::PrintToString(c.args);
        HostSettings kept;
        char problem[256] = {};
        // Parses the text straight from memory, so these cases need no config folder and no
        // environment.
        ASSERT_TRUE(readHostSettings(c.file, strlen(c.file), &kept, problem, sizeof problem)) << problem;
        std::vector<const char *> argv = c.args;
        // The parser gets its arguments as main does, with the program's name in the first place.
        argv.insert(argv.begin(), "watchpost");
        CommandLine line;
        ASSERT_TRUE(parseCommandLine(static_cast<int>(argv.size()), const_cast<char **>(argv.data()), &line, problem, sizeof problem))
            << problem;
        expectValues(settingsForRun(kept, line), c.run, what);
    }
}

// Includes the named flags, which expectValues leaves out: focus pause off because nobody set it
// and focus pause off because the file says "no" have equal values but are different settings.
bool sameSettings(const HostSettings &a, const HostSettings &b) {
    for (int k = 0; k < SettingKeyCount; k++)
        if (a.named[k] != b.named[k]) return false;
    return a.scale == b.scale && a.fullscreen == b.fullscreen && a.pauseOnFocusLoss == b.pauseOnFocusLoss && a.pad == b.pad;
}

TEST(SettingsText, ReadsBackAsWritten) {
    // The first stays as constructed, with nothing named; the second has every key changed and
    // named; the last two name only some keys, so the text must keep named and unnamed keys apart.
    std::vector<HostSettings> cases(4);
    cases[1].scale = 8;
    cases[1].fullscreen = cases[1].pad = cases[1].pauseOnFocusLoss = true;
    for (bool &named : cases[1].named) named = true;
    cases[2].scale = 2;
    cases[2].named[ScaleKey] = true;
    cases[2].named[FocusPauseKey] = true; // named "no": --desktop must not turn it on
    cases[3].fullscreen = true;
    cases[3].named[FullscreenKey] = true;
    for (const HostSettings &written : cases) {
        std::string text = hostSettingsText(written);
        HostSettings read;
        char problem[256] = {};
        ASSERT_TRUE(readHostSettings(text.data(), text.size(), &read, problem, sizeof problem)) << problem << "\n" << text;
        EXPECT_TRUE(sameSettings(read, written)) << text;
    }
}

// F11 or a resized window: the settings loaded at the start with that one key
// changed, the folder made when missing, nothing but the file left there; the
// command line's overrides stay out of it.
TEST_F(KeptSettings, TheGamesChangesAreKeptAndTheCommandLinesAreNot) {
    // SetUp has made the folder; taking it away makes the first change that is written create it
    // again.
    runProcess({"/bin/rm", "-rf", folder}, {}, buildDir());
    HostSettings kept;
    std::string said = stderrOf([&] {
        // The remember calls build on what this load kept, so it has to come before them.
        kept = loadHostSettings();
        const char *args[] = {"watchpost", "--desktop", "--scale", "5", "--fullscreen"};
        CommandLine line;
        char problem[256];
        ASSERT_TRUE(parseCommandLine(5, const_cast<char **>(args), &line, problem, sizeof problem));
        // The run has scale 5, full screen, pad and focus pause from the command line; none of
        // these may turn up in the file later.
        HostSettings run = settingsForRun(kept, line);
        EXPECT_TRUE(run.fullscreen && run.pad && run.pauseOnFocusLoss && run.scale == 5);
        rememberFullscreen(false); // as kept: nothing to write
        // A result other than 0 means the folder still does not exist, so the call above wrote
        // nothing.
        EXPECT_NE(access(folder.c_str(), F_OK), 0);
        // Two changes in a row: the second write must carry the scale of the first along with the
        // new full screen value.
        rememberScale(2);
        rememberFullscreen(true);
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(filesThere(), std::vector<std::string>{"settings.conf"});
    HostSettings again = loadHostSettings();
    // Only the two changed keys are named. The pad and focus pause that --desktop turned on are
    // expected off and unnamed.
    HostSettings expected;
    expected.scale = 2;
    expected.fullscreen = true;
    expected.named[ScaleKey] = expected.named[FullscreenKey] = true;
    EXPECT_TRUE(sameSettings(again, expected)) << readFile(path);

    // A key the player wrote stays as written when the game changes another.
    writeText(path, "# mine\npause-on-focus-loss = no\npad = yes\nscale = 3\n");
    // Makes the new text the base for the next change. It does not name fullscreen, so turning it
    // on is a real change and gets written.
    loadHostSettings();
    rememberFullscreen(true);
    HostSettings kept2 = loadHostSettings();
    expectValues(kept2, {3, true, false, true}, readFile(path));
    // The focus pause is off by default as well, so the values alone would not show if the rewrite
    // had dropped the player's "no"; the flag does.
    EXPECT_TRUE(kept2.named[FocusPauseKey]) << readFile(path);
}

// A change that cannot be written costs one line; the game goes on, and the
// settings already there are left whole.
TEST_F(KeptSettings, AWriteThatFailsIsOneLine) {
    enum Way { FileForFolder, FolderForFile, ReadOnlyFolder, NoHome };
    // says is the whole of standard error for one load and one change. @F, @P and @N stand for the
    // settings folder, the settings file and the process id, which are known only at run time.
    const struct Case {
        const char *name;
        Way way;
        std::string says;
    } cases[] = {
        // Said at the start as well: the file could not be read.
        {"a file where the folder would be", FileForFolder,
         "watchpost: @P: cannot open it: Not a directory; playing with the default settings\n"
         "watchpost: cannot make the folder @F for the settings: Not a directory; the change is not kept\n"},
        {"a folder where the file would be", FolderForFile,
         "watchpost: @P: it is not a plain file; playing with the default settings\n"
         "watchpost: cannot write @P: Is a directory; the change is not kept\n"},
        {"a folder it may not write in", ReadOnlyFolder, "watchpost: cannot create @P.@N.new: Permission denied\n"},
        // Nothing said at the start: nowhere to look is no damage.
        {"no home at all", NoHome,
         "watchpost: no folder to keep the settings in (neither XDG_CONFIG_HOME nor HOME is set); the change is not kept\n"},
    };
    const char *home = getenv("HOME");
    // Copied because HOME is unset below, after which the old pointer may no longer be read; later
    // it is only compared with null.
    const std::string oldHome = home != nullptr ? home : "";
    for (const Case &c : cases) {
        // Starts each case from an empty settings folder. The plain file that the first case puts
        // in the folder's place would make mkdir -p fail.
        runProcess({"/bin/rm", "-rf", top + "/config"}, {}, buildDir());
        ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
        switch (c.way) {
        case FileForFolder:
            // The folder has to go first, since fopen cannot create a file under the name of an
            // existing folder.
            runProcess({"/bin/rm", "-rf", folder}, {}, buildDir());
            writeText(folder, "not a folder\n");
            break;
        case FolderForFile: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
        case ReadOnlyFolder:
            if (geteuid() == 0) continue; // root writes anywhere
            writeText(path, "scale = 2\n");
            // Read and search stay allowed, so the load succeeds without a word; only creating a
            // new file in the folder fails.
            chmod(folder.c_str(), 0555);
            break;
        case NoHome:
            // Both go, as the expected message says that neither is set.
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("HOME");
            break;
        }
        std::string said = stderrOf([&] {
            loadHostSettings();
            rememberFullscreen(true);
        });
        // Done before the checks and the next case. TearDown puts back only XDG_CONFIG_HOME, so
        // HOME has to be restored here.
        if (c.way == NoHome) {
            setenv("XDG_CONFIG_HOME", (top + "/config").c_str(), 1);
            if (home != nullptr) setenv("HOME", oldHome.c_str(), 1);
        }
        std::string expected = c.says;
        for (auto [mark, value] : {std::pair<std::string, std::string>{"@F", folder}, {"@P", path}, {"@N", std::to_string(getpid())}}) {
            for (size_t at; (at = expected.find(mark)) != std::string::npos;) expected.replace(at, mark.size(), value);
        }
        EXPECT_EQ(said, expected) << c.name;
        if (c.way == FolderForFile) {
            EXPECT_EQ(filesThere(), std::vector<std::string>{"settings.conf"}) << "no file left behind";
        }
        if (c.way == ReadOnlyFolder) {
            // The failed write must leave the old file whole, neither emptied nor half replaced.
            EXPECT_EQ(readFile(path), "scale = 2\n");
        }
    }
}

// The game itself: a damaged file is one line, and the game starts and plays on.
TEST_F(KeptSettings, TheGameStartsWithADamagedFile) {
    writeText(path, "scale = 2\nfullscreen = maybe\n");
    ProcessResult r = runProcess({gameBinary()}, {"XDG_CONFIG_HOME=" + top + "/config"}, buildDir(), 30000, 500);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "watchpost: " + path + " line 2: fullscreen wants yes or no, not 'maybe'; playing with the default settings\n");
    EXPECT_NE(r.out.find("Serial Cable"), std::string::npos) << "the game started";
    EXPECT_EQ(readFile(path), "scale = 2\nfullscreen = maybe\n") << "left as the player wrote it";
}

} // namespace
