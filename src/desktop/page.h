// What the page does for the host in a browser build: full screen, downloads, local storage.
#pragma once

#include <string>

// True in a browser build, where the functions below reach the page.
bool inPage();

// Asks the page to enter or leave full screen (the picture by whole
// factors, as on a desktop). False outside a browser.
bool pageToggleFullscreen();

// Offers the file at `path` (in the program's own file system) to the player
// as a download named `name`.
void pageOfferDownload(const char *path, const char *name);

// The settings' text in the browser's local storage; false when none is kept.
bool pageReadSettings(std::string *text);
void pageWriteSettings(const std::string &text);
