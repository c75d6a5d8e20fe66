// What a player's machine may lack at start-up: a sound device (the game plays silently) or a display (one line, status 1).
#include "shell/host_devices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "desktop/environment.h"
#include "floor/process_exit.h"

namespace {

// ALSA's library writes its own complaints about a missing card to standard
// error (four lines of "ALSA lib conf.c..."), before SDL hands back the
// one error that matters. Standard error goes to /dev/null while the device
// is tried, so the player reads our one line; SDL's message is kept.
struct QuietStderr {
    int saved = -1;
};

QuietStderr quietenStderr() {
    QuietStderr quiet;
#ifndef _WIN32
    fflush(stderr);
    int null = open("/dev/null", O_WRONLY);
    if (null < 0) return quiet;
    quiet.saved = dup(2);
    if (quiet.saved >= 0) dup2(null, 2);
    close(null);
#endif
    return quiet;
}

void restoreStderr(QuietStderr quiet) {
#ifndef _WIN32
    if (quiet.saved < 0) return;
    fflush(stderr);
    dup2(quiet.saved, 2);
    close(quiet.saved);
#else
    (void)quiet;
#endif
}

} // namespace

bool openSoundDevice(SDL_AudioSpec *spec) {
    QuietStderr quiet = quietenStderr();
    // Its own call, not part of SDL_Init: a named driver that does not exist
    // fails here alone, and the game still starts.
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && SDL_OpenAudio(spec, nullptr) == 0;
    restoreStderr(quiet);
    if (opened) return true;
    const char *why = SDL_GetError();
    fprintf(stderr, "watchpost: no sound device (%s): playing without sound\n", why[0] != '\0' ? why : "SDL gave no reason");
    fflush(stderr);
    return false;
}

int initSdlQuietly(Uint32 flags) {
    QuietStderr quiet = quietenStderr();
    int result = SDL_Init(flags);
    restoreStderr(quiet);
    return result;
}

namespace {

// SDL's drivers that show nothing: chosen by SDL itself when nothing else
// starts (sdl12-compat's SDL2 takes offscreen), or asked for by name.
bool showsNothing(const char *driver) { return strcmp(driver, "dummy") == 0 || strcmp(driver, "offscreen") == 0; }

// "DISPLAY is not set" or "no X server answers at DISPLAY=:5".
void describeVariable(char *to, size_t size, const char *name, const char *server) {
    const char *value = environmentValue(name);
    if (value == nullptr) {
        snprintf(to, size, "%s is not set", name);
    } else {
        snprintf(to, size, "no %s answers at %s=%s", server, name, value);
    }
}

} // namespace

void requireDisplay() {
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr || !showsNothing(driver)) return;
    // The tests and the headless runner name the driver they want.
    const char *asked = environmentValue("SDL_VIDEODRIVER");
    if (asked != nullptr && SDL_strcasecmp(asked, driver) == 0) return;
    // Left on such a driver the game would play for ever where nobody sees it.
#ifdef _WIN32
    fprintf(stderr, "watchpost: no display: SDL found no screen and fell back to its %s driver\n", driver);
#else
    char x11[160];
    char wayland[160];
    describeVariable(x11, sizeof x11, "DISPLAY", "X server");
    describeVariable(wayland, sizeof wayland, "WAYLAND_DISPLAY", "Wayland compositor");
    fprintf(stderr, "watchpost: no display: %s, %s and SDL found no other screen (it fell back to its %s driver)\n", x11,
            wayland, driver);
#endif
    exitProcess(1);
}
