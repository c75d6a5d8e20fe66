// The settings a desktop player keeps between games: scale, full screen, pause on focus loss, the pad.
#pragma once

#include <string>

struct CommandLine;

struct HostSettings {
    int scale = 1;                 // the window, this many times the 320x240 screen (1 to 8)
    bool fullscreen = false;       // start full screen
    bool pauseOnFocusLoss = false; // the window losing focus pauses the game
    bool pad = false;              // a desktop gamepad plays (its buttons as the handheld's)
};

// Where the settings are kept: settings.conf in the user's folder for
// Watchpost's settings (XDG_CONFIG_HOME or ~/.config on Linux, %APPDATA% on
// Windows); the page keeps them in the browser's local storage.
std::string hostSettingsPath();

// The settings kept, or the defaults when there are none. A damaged file
// costs one line on standard error and gives the defaults: it never stops the game.
HostSettings loadHostSettings();

// The settings this run plays with: the kept ones, each changed by the
// command line where it says so.
HostSettings settingsForRun(const HostSettings &kept, const CommandLine &line);

// The player changed a setting in the game (full screen on a key, the window
// resized): kept for the next start. A file that cannot be written costs one
// line on standard error.
void rememberFullscreen(bool fullscreen);
void rememberScale(int scale);
