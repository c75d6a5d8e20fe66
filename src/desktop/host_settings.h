// The settings a desktop player keeps between games: scale, full screen, pause on focus loss, the pad.
#pragma once

#include <string>

struct CommandLine;

// A Windows player gets a window three times the screen: 320x240 is a postage
// stamp on the screens Windows runs on. Elsewhere the window is the screen's
// own size unless asked (the launchers ask for 3).
#ifdef _WIN32
const int DefaultScale = 3;
#else
const int DefaultScale = 1;
#endif

// The keys of settings.conf, in the order the file is written.
enum SettingKey { ScaleKey, FullscreenKey, FocusPauseKey, PadKey, SettingKeyCount };

struct HostSettings {
    int scale = DefaultScale;      // the window, this many times the 320x240 screen (1 to 8)
    bool fullscreen = false;       // start full screen
    bool pauseOnFocusLoss = false; // the window losing focus pauses the game
    bool pad = false;              // a desktop gamepad plays (its buttons as the handheld's)
    // Which keys the file names. A key it leaves out is the default, and the
    // focus pause then is --desktop's to turn on: a file written when the
    // player pressed F11 must not turn it off for the launchers.
    bool named[SettingKeyCount] = {};
};

// Where the settings are kept: settings.conf in the user's folder for
// Watchpost's settings (XDG_CONFIG_HOME or ~/.config on Linux, %APPDATA% on
// Windows); the page keeps them in the browser's local storage. Empty when
// the environment names no home at all.
std::string hostSettingsPath();

// The settings kept, or the defaults when there are none. A damaged file
// costs one line on standard error and gives the defaults: it never stops the game.
HostSettings loadHostSettings();

// Reads the settings' text (`size` bytes; `source` names it in the problem).
// False, with one line in `problem` naming the line, for an unknown key, a
// bad value, a line without "=", a line too long or bytes that are not text;
// `settings` is left alone then.
bool readHostSettings(const char *text, size_t size, HostSettings *settings, char *problem, int problemSize);

// The file's text for `settings`: the keys it names, the others as comments.
std::string hostSettingsText(const HostSettings &settings);

// The settings this run plays with: the kept ones, each changed by the
// command line where it says so, and --desktop's pad and focus pause.
HostSettings settingsForRun(const HostSettings &kept, const CommandLine &line);

// The player changed a setting in the game (full screen on a key, the window
// resized): the settings loaded at the start, with that one key changed, are
// written for the next start (the command line's overrides are not). A file
// that cannot be written costs one line on standard error. In a process that
// never loaded them (a test of the host's keys) nothing is written.
void rememberFullscreen(bool fullscreen);
void rememberScale(int scale);
