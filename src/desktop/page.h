// What the page does for the host in a browser build: full screen, downloads, local storage.
#pragma once

#include <string>

// True in a browser build, where the functions below reach the page.
bool inPage();

// Asks the page to enter or leave full screen (the picture by whole
// factors, as on a desktop), by what the page shows now: a full screen the
// player left with the browser's own Escape is entered again. False outside
// a browser, or when the browser refuses.
bool pageToggleFullscreen();

// Whether the page's game area is full screen now (the browser's Escape
// leaves it without the game's knowing). False outside a browser.
bool pageIsFullscreen();

// Offers the file at `path` (in the program's own file system) to the player
// as a download named `name`. False, with one line on standard error, when
// the file cannot be read.
bool pageOfferDownload(const char *path, const char *name);

// The settings' text in the browser's local storage; false when none is kept.
bool pageReadSettings(std::string *text);
// False, with one line on standard error, when the browser would not keep
// it (storage full or forbidden).
bool pageWriteSettings(const std::string &text);
