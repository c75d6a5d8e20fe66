// What the page does for the host in a browser build: full screen, downloads, local storage.
#include "desktop/page.h"

bool inPage() { return false; }

bool pageToggleFullscreen() { return false; }

void pageOfferDownload(const char *path, const char *name) { (void)path, (void)name; }

bool pageReadSettings(std::string *text) {
    (void)text;
    return false;
}

void pageWriteSettings(const std::string &text) { (void)text; }
