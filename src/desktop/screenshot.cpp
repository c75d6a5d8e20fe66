// F12's screenshot: the game's 320x240 screen as a PNG in the player's pictures folder.
#include "desktop/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "desktop/page.h"
#include "desktop/png_file.h"
#include "desktop/user_folders.h"
#include "record/checked_output.h"
#include "record/screen_pixels.h"

// Windows' C library opens files in text mode unless told otherwise, which
// would turn every 0x0A byte of the picture into two.
#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifdef _WIN32
#define fdopen _fdopen
#endif

namespace {

// A 5- or 6-bit channel widened to 8 bits with its top bits repeated below:
// 0 stays 0, the top stays 255, and shifting back right gives the game's
// value, so the picture narrowed to RGB565 is the frame, CRC and all.
unsigned char widen5(unsigned value) { return static_cast<unsigned char>((value << 3) | (value >> 2)); }
unsigned char widen6(unsigned value) { return static_cast<unsigned char>((value << 2) | (value >> 4)); }

// The screen's pixels as 8-bit RGB, rows top to bottom. Another format than
// RGB565 (a screen SDL chose) is first narrowed to RGB565 as the frames' CRC
// narrows it, so a shot is the frame the CRC was taken of either way.
std::string screenRgb(SDL_Surface *screen) {
    std::string rgb;
    if (SDL_LockSurface(screen) < 0) return rgb;
    rgb.reserve(static_cast<size_t>(screen->w) * static_cast<size_t>(screen->h) * 3);
    const Uint8 *pixels = static_cast<const Uint8 *>(screen->pixels);
    for (int y = 0; y < screen->h; y++) {
        const Uint8 *line = pixels + static_cast<size_t>(y) * screen->pitch;
        for (int x = 0; x < screen->w; x++) {
            Uint16 value = pixelAsRgb565(screen->format, line, x);
            rgb.push_back(static_cast<char>(widen5(value >> 11)));
            rgb.push_back(static_cast<char>(widen6((value >> 5) & 0x3F)));
            rgb.push_back(static_cast<char>(widen5(value & 0x1F)));
        }
    }
    SDL_UnlockSurface(screen);
    return rgb;
}

// The folder the shots go to; the page's own file system has no pictures
// folder, and the file is only on its way to the player's downloads.
std::string shotFolder() {
    if (inPage()) return "/tmp";
    return userPicturesFolder();
}

// watchpost-YYYYMMDD-HHMMSS.png in the player's local time, -2, -3 ... after
// the stem for a second shot in the same second.
std::string shotName(const struct tm &when, int number) {
    char name[64];
    char stem[40];
    strftime(stem, sizeof stem, "watchpost-%Y%m%d-%H%M%S", &when);
    if (number == 1) {
        snprintf(name, sizeof name, "%s.png", stem);
    } else {
        snprintf(name, sizeof name, "%s-%d.png", stem, number);
    }
    return name;
}

void cannotSave(const std::string &folder, int error) {
    fprintf(stderr, "%s: cannot save a screenshot in %s: %s; the game plays on\n", checkedOutputProgram,
            folder.empty() ? "the pictures folder (no home folder is set)" : folder.c_str(), strerror(error));
}

} // namespace

bool saveScreenshot(SDL_Surface *screen) {
    if (screen == nullptr) return false;
    const std::string folder = shotFolder();
    if (!makeFolders(folder)) {
        cannotSave(folder, errno);
        return false;
    }
    std::string rgb = screenRgb(screen);
    if (rgb.empty()) {
        cannotSave(folder, EIO);
        return false;
    }
    const std::string png = pngFileBytes(reinterpret_cast<const unsigned char *>(rgb.data()), screen->w, screen->h);

    time_t now = time(nullptr);
    struct tm when = {};
#ifdef _WIN32
    localtime_s(&when, &now);
#else
    localtime_r(&now, &when);
#endif
    const char separator = folder.back() == '/' || folder.back() == '\\' ? '\0' : '/';
    // Made only where no file of that name is: a shot never replaces
    // another, however many come in one second, from this game or another.
    std::string name, path;
    int fd = -1;
    for (int number = 1; number <= 999 && fd < 0; number++) {
        name = shotName(when, number);
        path = separator != '\0' ? folder + separator + name : folder + name;
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        cannotSave(folder, errno);
        return false;
    }
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        int error = errno;
        close(fd);
        remove(path.c_str());
        cannotSave(folder, error);
        return false;
    }
    CheckedOutput out;
    adoptChecked(&out, file, path.c_str(), true);
    // A failed write has said its one line; half a picture is no picture.
    if (!writeChecked(&out, png.data(), png.size()) || !closeChecked(&out)) {
        remove(path.c_str());
        return false;
    }
    if (inPage()) {
        // The page takes the bytes as it offers them: the copy in the
        // program's memory is not kept for a second shot to add to.
        bool offered = pageOfferDownload(path.c_str(), name.c_str());
        remove(path.c_str());
        if (!offered) {
            fprintf(stderr, "%s: the page could not offer the screenshot as a download; the game plays on\n",
                    checkedOutputProgram);
            return false;
        }
        printf("%s: screenshot offered as the download %s\n", checkedOutputProgram, name.c_str());
        fflush(stdout);
        return true;
    }
    printf("%s: screenshot saved as %s\n", checkedOutputProgram, path.c_str());
    fflush(stdout);
    return true;
}
