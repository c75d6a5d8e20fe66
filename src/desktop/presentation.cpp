// The game's window on a desktop: the 320x240 screen by whole factors, full screen on a key, the pause sign.
#include "desktop/presentation.h"

#include <cstdio>
#include <cstring>

#include "desktop/page.h"
#include "desktop/pause_sign.h"
#include "desktop/screen_scale.h"
#include "floor/game_state.h"
#include "floor/rules.h"
#include "record/screen_pixels.h"

namespace {

// sdl12-compat scales a full screen by whatever factor fills it and smooths
// the picture, and knows no whole-factor mode: so where the window is seen
// the game draws into a 320x240 screen of its own, and every show places it
// in SDL's surface, whatever size that is, itself.
struct Presentation {
    bool own = false;                // game.screen is ours, scaled into `window` at each show
    SDL_Surface *window = nullptr;   // SDL's surface: the window's size, or the desktop's
    SDL_Surface *picture = nullptr;  // the game's screen
    SDL_Surface *composed = nullptr; // a copy of the frame with the sign over it
    bool sign = false;               // the "Paused" sign is shown
    bool fullscreen = false;
    bool clearAll = true;            // the next show paints the black around the picture first
    int desktopWidth = 0, desktopHeight = 0; // read before the first mode set
    int windowWidth = 0, windowHeight = 0;   // the window's size when it is not full screen
    PicturePlace place = {1, 0, 0, ScreenWidth, ScreenHeight};
};
Presentation shown;

SDL_Surface *screenSurface() { return SDL_CreateRGBSurface(0, ScreenWidth, ScreenHeight, 16, 0xF800, 0x07E0, 0x001F, 0); }

// The area (x, y, w, h) of the game's screen, with the sign over it while
// paused, placed in SDL's surface and handed to SDL. Only reads game.screen.
void showScaled(int x, int y, int w, int h) {
    if (shown.window == nullptr) return;
    SDL_Surface *from = shown.picture;
    if (shown.sign) {
        // The sign is drawn on a copy: the frame, its CRC and a screenshot
        // stay the game's own.
        SDL_LockSurface(shown.picture);
        for (int row = 0; row < ScreenHeight; row++) {
            memcpy(static_cast<Uint8 *>(shown.composed->pixels) + row * shown.composed->pitch,
                   static_cast<const Uint8 *>(shown.picture->pixels) + row * shown.picture->pitch, ScreenWidth * 2);
        }
        SDL_UnlockSurface(shown.picture);
        drawPausedSign(shown.composed);
        from = shown.composed;
        x = 0, y = 0, w = ScreenWidth, h = ScreenHeight;
    }
    bool whole = shown.clearAll;
    if (shown.clearAll) {
        SDL_FillRect(shown.window, nullptr, 0);
        shown.clearAll = false;
        x = 0, y = 0, w = ScreenWidth, h = ScreenHeight;
    }
    if (SDL_LockSurface(shown.window) < 0) return;
    SDL_LockSurface(from);
    WindowArea area = scalePicture(static_cast<const unsigned short *>(from->pixels), from->pitch, ScreenWidth,
                                   ScreenHeight, x, y, w, h, shown.place,
                                   static_cast<unsigned short *>(shown.window->pixels), shown.window->pitch);
    SDL_UnlockSurface(from);
    SDL_UnlockSurface(shown.window);
    if (whole) {
        SDL_UpdateRect(shown.window, 0, 0, 0, 0);
    } else if (area.w > 0 && area.h > 0) {
        SDL_UpdateRect(shown.window, area.x, area.y, static_cast<Uint32>(area.w), static_cast<Uint32>(area.h));
    }
}

// SDL's surface becomes width x height, full screen or a resizable window;
// the picture's place follows. False, SDL's surface unchanged, when SDL could
// not make it.
bool setMode(bool fullscreen, int width, int height) {
#ifdef __EMSCRIPTEN__
    // The page's canvas stays the screen's size; the page scales it.
    (void)fullscreen, (void)width, (void)height;
    SDL_Surface *made = SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, 0);
#else
    SDL_Surface *made = SDL_SetVideoMode(width, height, 16, fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
#endif
    if (made == nullptr) return false;
    shown.window = made;
    shown.fullscreen = fullscreen;
    shown.place = placePicture(made->w, made->h, ScreenWidth, ScreenHeight);
    shown.clearAll = true;
    return true;
}

void readDesktopSize() {
    // SDL 1.2 gives the desktop's size here only before the first mode set.
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
        shown.desktopWidth = info->current_w;
        shown.desktopHeight = info->current_h;
    }
}

// A desktop that reports no size gets its full screen at the window's size.
int fullWidth() { return shown.desktopWidth > 0 ? shown.desktopWidth : shown.windowWidth; }
int fullHeight() { return shown.desktopHeight > 0 ? shown.desktopHeight : shown.windowHeight; }

} // namespace

SDL_Surface *openGameWindow(int scale, bool fullscreen) {
#ifdef WATCHPOST_HANDHELD
    // The handheld's layer shows its full screen by whole factors itself.
    shown.own = false;
    return SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, fullscreen ? SDL_FULLSCREEN : 0);
#else
    if (scale < 1 || scale > 8) scale = 1;
    // Nobody sees the dummy driver's window: SDL's own screen, as always.
    if (!screenIsSeen()) {
        shown.own = false;
        return SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, fullscreen ? SDL_FULLSCREEN : 0);
    }
    readDesktopSize();
    shown.windowWidth = ScreenWidth * scale;
    shown.windowHeight = ScreenHeight * scale;
    bool made = fullscreen ? setMode(true, fullWidth(), fullHeight()) : false;
    if (!made && !setMode(false, shown.windowWidth, shown.windowHeight)) return nullptr;
    if (!storedAsRgb565(shown.window->format) || (shown.picture = screenSurface()) == nullptr ||
        (shown.composed = screenSurface()) == nullptr) {
        // Not the 16-bit surface asked for: SDL's own screen, as before.
        SDL_FreeSurface(shown.picture);
        shown.picture = nullptr;
        shown.own = false;
        return SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, fullscreen ? SDL_FULLSCREEN : 0);
    }
    shown.own = true;
    SDL_FillRect(shown.picture, nullptr, 0);
    game.showScreen = showScaled;
    return shown.picture;
#endif
}

bool toggleFullscreen() {
#ifdef __EMSCRIPTEN__
    // The player may have left the page's full screen with the browser's
    // own Escape: the page knows which way this key goes, not our flag.
    bool full = !pageIsFullscreen();
    if (!pageToggleFullscreen()) return false;
    shown.fullscreen = full;
    return true;
#else
    if (!shown.own) return false;
    bool full = !shown.fullscreen;
    if (!(full ? setMode(true, fullWidth(), fullHeight()) : setMode(false, shown.windowWidth, shown.windowHeight))) {
        fprintf(stderr, "watchpost: cannot %s: %s\n", full ? "go full screen" : "leave full screen", SDL_GetError());
        // SDL 1.2 may have let the old surface go: the mode it came from again.
        bool back = full ? setMode(false, shown.windowWidth, shown.windowHeight) : setMode(true, fullWidth(), fullHeight());
        if (!back) shown.window = nullptr;
        if (back) showAgain();
        return false;
    }
    showAgain();
    return true;
#endif
}

bool windowIsFullscreen() { return shown.fullscreen; }

int resizeWindow(int width, int height) {
#ifdef __EMSCRIPTEN__
    (void)width, (void)height;
    return 1;
#else
    // Nothing to show anew, and so nothing for the settings to keep: a full
    // screen's size is the desktop's, not the player's choice of window.
    if (!shown.own || shown.fullscreen || width <= 0 || height <= 0) return 0;
    if (shown.window != nullptr && width == shown.window->w && height == shown.window->h) return shown.place.factor;
    if (!setMode(false, width, height)) {
        fprintf(stderr, "watchpost: cannot show a %dx%d window: %s\n", width, height, SDL_GetError());
        if (!setMode(false, shown.windowWidth, shown.windowHeight)) shown.window = nullptr;
    } else {
        shown.windowWidth = width;
        shown.windowHeight = height;
    }
    showAgain();
    return shown.place.factor;
#endif
}

void showPausedSign(bool sign) {
    shown.sign = sign;
    showAgain();
}

void showAgain() {
    if (!game.screenSeen || game.screen == nullptr) return;
    if (shown.own) {
        shown.clearAll = true;
        showScaled(0, 0, ScreenWidth, ScreenHeight);
    } else {
        game.showScreen(0, 0, ScreenWidth, ScreenHeight);
    }
}
