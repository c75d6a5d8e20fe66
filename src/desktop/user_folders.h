// The player's own folders: where Watchpost keeps its settings, and where pictures go.
#pragma once

#include <string>

// Watchpost's folder in the user's settings: $XDG_CONFIG_HOME/watchpost (an
// absolute one; else ~/.config/watchpost) on Linux, %APPDATA%\watchpost on
// Windows. Empty when the environment names no home at all.
std::string userConfigFolder();

// The user's pictures folder: XDG_PICTURES_DIR from user-dirs.dirs, else
// ~/Pictures on Linux; the Pictures known folder on Windows. Empty when
// there is none to be found.
std::string userPicturesFolder();

// Makes `folder` and the folders above it that are missing. False with the
// reason in errno.
bool makeFolders(const std::string &folder);
