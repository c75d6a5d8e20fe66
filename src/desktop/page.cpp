// What the page does for the host in a browser build: full screen, downloads, local storage.
#include "desktop/page.h"

#ifdef __EMSCRIPTEN__
#include <cstdlib>

#include <emscripten.h>

namespace {

// The page (web/page.js) hands the game its functions with the module's
// options; a page without them (an embedding of the module alone) gets none
// of these, and the game plays on.
EM_JS(int, watchpost_page_present, (), {
    return typeof window !== 'undefined' && typeof document !== 'undefined' ? 1 : 0;
});

EM_JS(int, watchpost_page_toggle_fullscreen, (), {
    return Module.toggleFullscreen && Module.toggleFullscreen() ? 1 : 0;
});

EM_JS(int, watchpost_page_is_fullscreen, (), {
    return Module.isFullscreen && Module.isFullscreen() ? 1 : 0;
});

EM_JS(int, watchpost_page_offer_download, (const char *path, const char *name), {
    var file = UTF8ToString(path);
    var bytes;
    try {
        bytes = FS.readFile(file);
    } catch (e) {
        err('watchpost: cannot read ' + file + ' to offer it: ' + e);
        return 0;
    }
    if (!Module.offerDownload) return 0;
    Module.offerDownload(bytes, UTF8ToString(name));
    return 1;
});

// Local storage may be switched off (a private window, a browser's setting):
// reading it then throws, and the game plays with the defaults.
EM_JS(char *, watchpost_page_read_settings, (), {
    var text = null;
    try {
        text = localStorage.getItem('watchpost-settings');
    } catch (e) {
        err('watchpost: the browser keeps no settings here: ' + e);
    }
    return text === null ? 0 : allocateUTF8(text);
});

EM_JS(int, watchpost_page_write_settings, (const char *text), {
    try {
        localStorage.setItem('watchpost-settings', UTF8ToString(text));
        return 1;
    } catch (e) {
        err('watchpost: cannot keep the settings in the browser: ' + e);
        return 0;
    }
});

} // namespace

bool inPage() { return watchpost_page_present() != 0; }

bool pageToggleFullscreen() { return inPage() && watchpost_page_toggle_fullscreen() != 0; }

bool pageIsFullscreen() { return inPage() && watchpost_page_is_fullscreen() != 0; }

bool pageOfferDownload(const char *path, const char *name) {
    return inPage() && watchpost_page_offer_download(path, name) != 0;
}

bool pageReadSettings(std::string *text) {
    if (!inPage()) return false;
    char *kept = watchpost_page_read_settings();
    if (kept == nullptr) return false;
    text->assign(kept);
    free(kept);
    return true;
}

bool pageWriteSettings(const std::string &text) { return inPage() && watchpost_page_write_settings(text.c_str()) != 0; }

#else

bool inPage() { return false; }

bool pageToggleFullscreen() { return false; }

bool pageIsFullscreen() { return false; }

bool pageOfferDownload(const char *path, const char *name) {
    (void)path, (void)name;
    return false;
}

bool pageReadSettings(std::string *text) {
    (void)text;
    return false;
}

bool pageWriteSettings(const std::string &text) {
    (void)text;
    return false;
}

#endif
