// Where the screenshots go on Linux: XDG_PICTURES_DIR read as xdg-user-dirs writes it, else ~/Pictures.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "desktop/user_folders.h"
#include "kept_environment.h"

namespace {

// Checks userPicturesFolder() against two tables of cases. Each case empties a scratch tree under
// the temporary folder, writes user-dirs.dirs as its row says, sets or unsets HOME and
// XDG_CONFIG_HOME, then makes the call and compares. The first table varies the file's text under
// fixed variables; the second varies the variables and where the file lies. Rows hold short paths,
// which expand() and place() turn into paths in the tree. The file and the variables must be in
// place before the call, and emptying the tree first keeps one case's file out of the next.
struct FolderCase {
    const char *why;
    const char *userDirs; // the text of user-dirs.dirs, null for no file
    const char *expected; // "~" stands for HOME
};

// Only the first character is looked at: "~/Two" becomes home + "/Two", a bare "~" becomes home
// with nothing after it, and "/srv/shots" or an empty text comes back unchanged.
std::string expand(const std::string &text, const std::string &home) {
    return text.compare(0, 1, "~") == 0 ? home + text.substr(1) : text;
}

// A table of the files players have: written by xdg-user-dirs-update in
// another language, edited by hand, or not there at all.
TEST(PicturesFolder, ReadFromUserDirsAsXdgUserDirsReadsIt) {
    KeptEnvironment keep({"HOME", "XDG_CONFIG_HOME"});
    const FolderCase cases[] = {
        {"no file", nullptr, "~/Pictures"},
        {"the folder under HOME", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "~/Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"a commented line only", "# XDG_PICTURES_DIR=\"$HOME/No\"\n", "~/Pictures"},
        {"other folders only", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "~/Pictures"},
        {"a relative folder means nothing", "XDG_PICTURES_DIR=\"Shots\"\n", "~/Pictures"},
        {"unquoted means nothing", "XDG_PICTURES_DIR=$HOME/Shots\n", "~/Pictures"},
        {"$HOMEY is not $HOME", "XDG_PICTURES_DIR=\"$HOMEY/x\"\n", "~/Pictures"},
        {"a longer name is another folder", "XDG_PICTURES_DIRS=\"$HOME/x\"\n", "~/Pictures"},
        {"$HOME/ is the home folder itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", "~"},
        {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"$HOME/Two\"\n", "~/Two"},
        {"spaces and tabs around the =", "  XDG_PICTURES_DIR =\t\"$HOME/Spaced Out\"\n", "~/Spaced Out"},
        {"backslash escapes", "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "~/My \"Shots\""},
        {"CRLF line ends", "XDG_PICTURES_DIR=\"$HOME/Win\"\r\n", "~/Win"},
        {"no newline at the end", "XDG_PICTURES_DIR=\"$HOME/Last\"", "~/Last"},
        {"an empty value means nothing", "XDG_PICTURES_DIR=\"\"\n", "~/Pictures"},
        {"a binary file is as good as none", "\x7f" "ELF\x01\x02\x00\xff", "~/Pictures"},
    };
    // The process id keeps two runs at the same time out of each other's tree, which matters
    // because each case deletes it.
    const std::string root = std::filesystem::temp_directory_path() / ("watchpost-pictures-" + std::to_string(getpid()));
    const std::string home = root + "/home", config = root + "/config";
    for (const FolderCase &c : cases) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(config);
        // A null row leaves the config folder empty, so a missing file is tested apart from one
        // with nothing useful in it.
        if (c.userDirs != nullptr) {
            FILE *file = fopen((config + "/user-dirs.dirs").c_str(), "wb");
            ASSERT_NE(file, nullptr);
            fputs(c.userDirs, file);
            // The text may sit in stdio's buffer until the close, so the close has to succeed
            // before the folder is asked for.
            ASSERT_EQ(fclose(file), 0);
        }
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        EXPECT_EQ(userPicturesFolder(), expand(c.expected, home)) << c.why;
    }
    std::filesystem::remove_all(root);
}

struct EnvironmentCase {
    const char *why;
    const char *home;       // null: unset
    const char *configHome; // null: unset
    // Kept apart from configHome so that a row can put the file where it must not be read, as the
    // "/h/.config" row with "/x" configured does.
    const char *fileIn;     // the folder user-dirs.dirs is in, or null
    const char *line;
    const char *expected;   // "" when there is no folder at all
};

// Where the file is looked for follows XDG_CONFIG_HOME as the settings do;
// without a home only an absolute folder can be named.
TEST(PicturesFolder, TheFileIsLookedForWhereTheEnvironmentSays) {
    KeptEnvironment keep({"HOME", "XDG_CONFIG_HOME"});
    const std::string root = std::filesystem::temp_directory_path() / ("watchpost-pictures-env-" + std::to_string(getpid()));
    const std::string h = root + "/h", x = root + "/x";
    const EnvironmentCase cases[] = {
        {"XDG_CONFIG_HOME's file", "/h", "/x", "/x", "XDG_PICTURES_DIR=\"$HOME/P\"", "/h/P"},
        {"~/.config's file when XDG_CONFIG_HOME is unset", "/h", nullptr, "/h/.config", "XDG_PICTURES_DIR=\"$HOME/P\"", "/h/P"},
        {"a relative XDG_CONFIG_HOME is ignored", "/h", "x", "/h/.config", "XDG_PICTURES_DIR=\"$HOME/P\"", "/h/P"},
        {"~/.config's file is not read when XDG_CONFIG_HOME names another", "/h", "/x", "/h/.config", "XDG_PICTURES_DIR=\"$HOME/P\"", "/h/Pictures"},
        {"no HOME: an absolute folder still counts", nullptr, "/x", "/x", "XDG_PICTURES_DIR=\"/abs\"", "/abs"},
        {"no HOME: $HOME names nothing", nullptr, "/x", "/x", "XDG_PICTURES_DIR=\"$HOME/P\"", ""},
        {"no HOME and no config folder", nullptr, nullptr, nullptr, "", ""},
        {"an empty HOME counts as none", "", nullptr, nullptr, "", ""},
    };
    // Puts root before a path that begins with "/h" or "/x" and leaves others alone: "/h/.config"
    // becomes root + "/h/.config", while "/abs" stays as it is. Only two characters are compared,
    // so a new row's outside path must not begin with either pair.
    auto place = [&](const char *path) { return std::string(path).compare(0, 2, "/h") == 0 ? root + path : std::string(path).compare(0, 2, "/x") == 0 ? root + path : std::string(path); };
    for (const EnvironmentCase &c : cases) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(h);
        std::filesystem::create_directories(x);
        if (c.fileIn != nullptr) {
            // Makes "/h/.config", which the two lines above do not; for "/x" the folder is already
            // there and nothing happens.
            std::filesystem::create_directories(place(c.fileIn));
            FILE *file = fopen((place(c.fileIn) + "/user-dirs.dirs").c_str(), "wb");
            ASSERT_NE(file, nullptr);
            fputs(c.line, file);
            ASSERT_EQ(fclose(file), 0);
        }
        // Null and "" are different cases here: null removes the variable, "" leaves it set but
        // empty.
        if (c.home != nullptr) {
            setenv("HOME", c.home[0] != '\0' ? place(c.home).c_str() : "", 1);
        } else {
            // Needed because the environment outlives a pass of the loop: without it the case
            // would run with the HOME of an earlier row.
            unsetenv("HOME");
        }
        if (c.configHome != nullptr) {
            // A relative value goes in as written, since root in front would make it absolute and
            // lose the case. setenv copies its text, so the temporary string from place() need
            // only last for this statement.
            setenv("XDG_CONFIG_HOME", c.configHome[0] == '/' ? place(c.configHome).c_str() : c.configHome, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        // An empty expectation has no leading slash and stays empty, so the call must then return
        // an empty string.
        std::string expected = c.expected[0] == '/' ? place(c.expected) : std::string(c.expected);
        EXPECT_EQ(userPicturesFolder(), expected) << c.why;
    }
    std::filesystem::remove_all(root);
}

} // namespace
