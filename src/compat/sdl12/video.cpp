// SDL 1.2's screen on SDL2: an RGB565 surface of any size shown in a window that resizes and
// goes full screen, the desktop's size, and 1.2's rectangle, palette and colour-key calls; in a
// browser each update waits for the display, on a desktop or a handheld the picture is placed
// by whole factors through SDL2's renderer.
#include <SDL2/SDL.h>

#include <cstdio>

#include "renderer_choice.h"
#include "screen_fit.h"
#include "sdl12_types.h"
#include "window_events.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Shows nothing itself: the page's canvas already holds the picture. It hands
// control back to the browser until the display's next frame, so the game is
// paced by requestAnimationFrame like any web page, and tells the page.
EM_JS(void, watchpost_wait_for_display, (), {
    Asyncify.handleSleep(function(wakeUp) {
        requestAnimationFrame(function() {
            if (Module.onFrameShown) Module.onFrameShown();
            wakeUp();
        });
    });
});

EM_JS(void, watchpost_screen_ready, (), {
    if (Module.onScreenReady) Module.onScreenReady();
});
#endif

namespace {

SDL_Window *window = nullptr;
Uint32 windowId = 0; // SDL2's number for it, to know it is still there
SDL_Surface *screen = nullptr;
// In a browser (not under node with the dummy driver) updates wait for the display.
bool paced = false;

// The mode last set, for the window events 1.2 reports and the ones it does not.
struct Mode {
    bool fullscreen = false;
    bool resizable = false;
    int scale = 1; // a window this many times the screen (SDL12COMPAT_WINDOW_SCALING)
};
Mode mode;

// 1.2's answer to SDL_GetVideoInfo, and the format it names before a mode is set.
SDL12_VideoInfo videoInfo;
SDL_PixelFormat *infoFormat = nullptr;

#ifndef __EMSCRIPTEN__
// A desktop window (Windows) or a handheld's screen: the screen goes through
// a texture to SDL2's renderer, placed by the largest whole factor the output
// takes, centred on black, every pixel sharp (screen_fit.h). The game asks
// for a window or a full screen the size it fills itself (on a desktop, the
// desktop's size: a factor of 1), or for 320x240 full screen (a handheld's
// 640x480, 720x720 or 1280x720: 2, 2 and 3).
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
SDL_Surface *icon = nullptr; // 1.2 sets it before the window exists

// SDL12COMPAT_WINDOW_SCALING, as sdl12-compat reads it: a window this many
// times the mode (1 to 8; else 1). The game sizes its window itself now; a
// player's variable is still honoured.
int windowScale() {
    const char *text = SDL_getenv("SDL12COMPAT_WINDOW_SCALING");
    int scale = text != nullptr ? SDL_atoi(text) : 1;
    return scale >= 1 && scale <= 8 ? scale : 1;
}

bool variableIs(const char *name, const char *value) {
    const char *text = SDL_getenv(name);
    return text != nullptr && SDL_strcasecmp(text, value) == 0;
}

// The window made once and changed after: a new mode resizes it, or takes it
// to full screen and back, as 1.2 programs expect of SDL_SetVideoMode (a
// new window each time would flash and lose its place and focus).
bool fitDesktopWindow(int width, int height, Uint32 flags) {
    const bool fullscreen = (flags & SDL12_FULLSCREEN) != 0;
    const bool resizable = (flags & SDL12_RESIZABLE) != 0;
    const int scale = fullscreen ? 1 : windowScale();
    if (window != nullptr && SDL_GetWindowFromID(windowId) != window) {
        // SDL was stopped and started again since (a host running the game
        // twice in one process): that window and its renderer are gone.
        window = nullptr;
        renderer = nullptr;
        texture = nullptr;
        mode = Mode{};
    }
    if (window == nullptr) {
        Uint32 windowFlags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        if (resizable) windowFlags |= SDL_WINDOW_RESIZABLE;
        window = SDL_CreateWindow("Watchpost", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width * scale,
                                  height * scale, windowFlags);
        if (window == nullptr) return false;
        windowId = SDL_GetWindowID(window);
        if (icon != nullptr) SDL_SetWindowIcon(window, icon);
        renderer = rendererFor(window, variableIs("SDL12COMPAT_SYNC_TO_VBLANK", "1"));
        if (renderer == nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
            return false;
        }
    } else {
        if (!fullscreen && mode.fullscreen && SDL_SetWindowFullscreen(window, 0) != 0) return false;
        SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
        if (!fullscreen) SDL_SetWindowSize(window, width * scale, height * scale);
        if (fullscreen && !mode.fullscreen && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            return false;
    }
    mode.fullscreen = fullscreen;
    mode.resizable = resizable;
    mode.scale = scale;
    // Full screen and a window the mode's own size are drawn sharp; a window
    // SDL12COMPAT_WINDOW_SCALING scales is smoothed, sdl12-compat's default,
    // unless SDL12COMPAT_SCALE_METHOD=nearest asks for sharp pixels. SDL2
    // reads the hint when the texture is made.
    bool sharp = fullscreen || scale == 1 || variableIs("SDL12COMPAT_SCALE_METHOD", "nearest");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, sharp ? "nearest" : "linear");
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    return texture != nullptr;
}

// The texture, placed in the renderer's output as it is now (a window being
// resized shows the last mode centred until the game sets the new one).
void presentTexture() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return;
    ScreenArea fit = screenFit(outputWidth, outputHeight, screen->w, screen->h);
    SDL_Rect to = {fit.x, fit.y, fit.w, fit.h};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    SDL_RenderPresent(renderer);
}
#endif

SDL_Rect toSdl2(const SDL12_Rect &r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// 1.2's clipping: each axis on its own, so a rectangle wholly outside keeps
// the other axis's clipped extent, and one wholly to the left or above
// starts at the clip's edge with nothing across (320x240: {400,10,20,20}
// becomes {400,10,0,20}, {-50,10,20,20} becomes {0,10,0,20}). SDL2's
// intersection gives nothing for either, and the layer once wrote {x,y,0,0}.
SDL_Rect clipTo12(const SDL_Rect &r, const SDL_Rect &clip) {
    SDL_Rect out;
    int lo = SDL_max(r.x, clip.x), hi = SDL_min(r.x + r.w, clip.x + clip.w);
    out.x = lo;
    out.w = hi > lo ? hi - lo : 0;
    lo = SDL_max(r.y, clip.y), hi = SDL_min(r.y + r.h, clip.y + clip.h);
    out.y = lo;
    out.h = hi > lo ? hi - lo : 0;
    return out;
}

// 1.2 writes the clipped rectangle back into the caller's 16-bit one.
void writeBack(const SDL_Rect &from, SDL12_Rect *to) {
    to->x = static_cast<Sint16>(from.x);
    to->y = static_cast<Sint16>(from.y);
    to->w = static_cast<Uint16>(from.w);
    to->h = static_cast<Uint16>(from.h);
}

} // namespace

extern "C" SDL_Surface *SDL12_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    if (bpp != 16) {
        SDL_SetError("only 16-bit screens are made here");
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        SDL_SetError("no %dx%d screen can be made", width, height);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    if (window != nullptr && SDL_GetWindowFromID(windowId) != window) window = nullptr;
    if (window == nullptr) {
        Uint32 windowFlags = (flags & SDL12_FULLSCREEN) ? SDL_WINDOW_FULLSCREEN : 0;
        window = SDL_CreateWindow("Watchpost", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, windowFlags);
        if (window != nullptr) windowId = SDL_GetWindowID(window);
    } else {
        SDL_SetWindowSize(window, width, height);
    }
    if (window == nullptr) return nullptr;
    mode.fullscreen = (flags & SDL12_FULLSCREEN) != 0;
    mode.resizable = (flags & SDL12_RESIZABLE) != 0;
#else
    if (!fitDesktopWindow(width, height, flags)) return nullptr;
#endif
    // 1.2's 16-bit screen is RGB565, and the game's pictures are converted
    // to it. A new mode's screen replaces the last, which 1.2 frees too.
    SDL_Surface *made = SDL_CreateRGBSurface(0, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (made == nullptr) return nullptr;
    SDL_FreeSurface(screen);
    screen = made;
    const char *driver = SDL_GetCurrentVideoDriver();
    paced = driver != nullptr && SDL_strcmp(driver, "emscripten") == 0;
#ifdef __EMSCRIPTEN__
    if (paced) watchpost_screen_ready();
#endif
    return screen;
}

// 1.2's SDL_Quit ends the screen with the video: the window, its renderer and
// texture (SDL2 2.26 would leave those behind) and the screen go, and the next
// mode set after another SDL_Init starts afresh.
extern "C" void SDL12_Quit(void) {
#ifndef __EMSCRIPTEN__
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
#endif
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    windowId = 0;
    mode = Mode{};
    SDL_FreeSurface(screen);
    screen = nullptr;
    SDL_Quit();
}

// 1.2 owns its screen: a program's SDL_FreeSurface of it does nothing (the
// game frees whatever it holds at its exit, the screen among them), and the
// next mode set frees it.
extern "C" void SDL12_FreeSurface(SDL_Surface *surface) {
    if (surface != nullptr && surface == screen) return;
    SDL_FreeSurface(surface);
}

extern "C" const SDL12_VideoInfo *SDL12_GetVideoInfo(void) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetError("video is not started");
        return nullptr;
    }
    SDL_zero(videoInfo);
    videoInfo.wm_available = 1;
    videoInfo.blit_sw = videoInfo.blit_sw_CC = videoInfo.blit_fill = 1;
    if (screen != nullptr && window != nullptr) {
        videoInfo.vfmt = screen->format;
        videoInfo.current_w = screen->w;
        videoInfo.current_h = screen->h;
        return &videoInfo;
    }
    // Before any mode: the desktop's own, where the window will open, as 1.2
    // gives it (the game sizes its full screen by it).
    if (infoFormat == nullptr) infoFormat = SDL_AllocFormat(SDL_PIXELFORMAT_RGB565);
    videoInfo.vfmt = infoFormat;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        videoInfo.current_w = desktop.w;
        videoInfo.current_h = desktop.h;
    }
    return &videoInfo;
}

bool translateWindowEvent(const SDL_WindowEvent &from, SDL12_Event *to) {
    auto active = [to](Uint8 state, Uint8 gain) {
        to->type = SDL12_ACTIVEEVENT;
        to->active.state = state;
        to->active.gain = gain;
        return true;
    };
    switch (from.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        to->type = SDL12_VIDEOEXPOSE;
        return true;
    case SDL_WINDOWEVENT_RESIZED:
        // 1.2 reports the player's resizing of a resizable window, in the
        // mode's pixels; a full screen's change of size is the layer's own.
        if (!mode.resizable || mode.fullscreen || from.data1 <= 0 || from.data2 <= 0) return false;
        to->type = SDL12_VIDEORESIZE;
        to->resize.w = from.data1 / mode.scale;
        to->resize.h = from.data2 / mode.scale;
        return to->resize.w > 0 && to->resize.h > 0;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return active(SDL12_APPINPUTFOCUS, 1);
    case SDL_WINDOWEVENT_FOCUS_LOST: return active(SDL12_APPINPUTFOCUS, 0);
    case SDL_WINDOWEVENT_ENTER: return active(SDL12_APPMOUSEFOCUS, 1);
    case SDL_WINDOWEVENT_LEAVE: return active(SDL12_APPMOUSEFOCUS, 0);
    // A browser hides the page's window with its tab; a desktop hides a
    // minimised one as well as saying so (the game hears both).
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: return active(SDL12_APPACTIVE, 0);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: return active(SDL12_APPACTIVE, 1);
    default: return false;
    }
}

extern "C" void SDL12_UpdateRect(SDL_Surface *surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
    if (surface != screen || window == nullptr) return;
    // 1.2: all zeros means the whole screen; the rest is clipped to it.
    SDL_Rect area = {x, y, static_cast<int>(w), static_cast<int>(h)};
    if (x == 0 && y == 0 && w == 0 && h == 0) area = SDL_Rect{0, 0, screen->w, screen->h};
    SDL_Rect whole = {0, 0, screen->w, screen->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return;
#ifndef __EMSCRIPTEN__
    // Only the area changed goes to the texture; the renderer then draws the
    // whole of it, as it draws whole frames.
    const Uint8 *first = static_cast<const Uint8 *>(screen->pixels) + area.y * screen->pitch + area.x * 2;
    SDL_UpdateTexture(texture, &area, first, screen->pitch);
    presentTexture();
#else
    SDL_Surface *shown = SDL_GetWindowSurface(window);
    if (shown == nullptr) return;
    SDL_Rect to = area;
    SDL_BlitSurface(screen, &area, shown, &to);
    SDL_UpdateWindowSurface(window);
    if (paced) watchpost_wait_for_display();
#endif
}

// SDL2's name of the driver in use ("emscripten" in a browser, "dummy" under node).
extern "C" char *SDL12_VideoDriverName(char *name, int size) {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || name == nullptr || size <= 0) return nullptr;
    SDL_strlcpy(name, driver, static_cast<size_t>(size));
    return name;
}

extern "C" void SDL12_WM_SetCaption(const char *title, const char *) {
    if (window != nullptr) SDL_SetWindowTitle(window, title);
}

// The page has its own icon; a desktop window takes the game's.
extern "C" void SDL12_WM_SetIcon(SDL_Surface *picture, Uint8 *) {
#ifndef __EMSCRIPTEN__
    // The caller frees its picture: keep a copy until the window exists.
    SDL_FreeSurface(icon);
    icon = picture != nullptr ? SDL_DuplicateSurface(picture) : nullptr;
    if (window != nullptr && icon != nullptr) SDL_SetWindowIcon(window, icon);
#else
    (void)picture;
#endif
}

// 1.2's palettes have no alpha: every colour set is opaque. 1 on success, as 1.2.
extern "C" int SDL12_SetColors(SDL_Surface *surface, SDL_Color *colors, int first, int count) {
    if (surface == nullptr || surface->format->palette == nullptr || count < 0) return 0;
    for (int i = 0; i < count; i++) {
        SDL_Color c = colors[i];
        c.a = SDL_ALPHA_OPAQUE;
        if (SDL_SetPaletteColors(surface->format->palette, &c, first + i, 1) < 0) return 0;
    }
    return 1;
}

extern "C" int SDL12_SetColorKey(SDL_Surface *surface, Uint32 flag, Uint32 key) {
    int result = SDL_SetColorKey(surface, (flag & SDL12_SRCCOLORKEY) ? SDL_TRUE : SDL_FALSE, key);
    if (result == 0 && (flag & SDL12_RLEACCEL)) SDL_SetSurfaceRLE(surface, 1);
    return result;
}

extern "C" int SDL12_FillRect(SDL_Surface *surface, SDL12_Rect *rect, Uint32 colour) {
    if (rect == nullptr) return SDL_FillRect(surface, nullptr, colour);
    // 1.2 clips the rectangle to the surface and writes it back, a wholly
    // outside one too, as 1.2's own clipping leaves it (clipTo12).
    SDL_Rect clipped = clipTo12(toSdl2(*rect), surface->clip_rect);
    int result = clipped.w > 0 && clipped.h > 0 ? SDL_FillRect(surface, &clipped, colour) : 0;
    writeBack(clipped, rect);
    return result;
}

extern "C" int SDL12_BlitSurface(SDL_Surface *source, SDL12_Rect *sourceRect, SDL_Surface *dest, SDL12_Rect *destRect) {
    SDL_Rect from = {0, 0, 0, 0};
    SDL_Rect to = {0, 0, 0, 0}; // without a rectangle: the top left corner
    if (sourceRect != nullptr) from = toSdl2(*sourceRect);
    if (destRect != nullptr) to = toSdl2(*destRect);
    int result = SDL_UpperBlit(source, sourceRect ? &from : nullptr, dest, &to);
    if (destRect != nullptr) writeBack(to, destRect);
    return result;
}
