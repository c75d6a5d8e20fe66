// SDL 1.2's screen on SDL2: a 320x240 RGB565 surface shown in a window, and 1.2's
// rectangle, palette and colour-key calls; in a browser each update waits for the display,
// on a desktop or a handheld the picture is scaled through SDL2's renderer.
#include <SDL2/SDL.h>

#include <cstdio>

#include "renderer_choice.h"
#include "screen_fit.h"
#include "sdl12_types.h"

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
SDL_Surface *screen = nullptr;
// In a browser (not under node with the dummy driver) updates wait for the display.
bool paced = false;

#ifndef __EMSCRIPTEN__
// A desktop window (Windows): the screen goes through a texture to SDL2's
// renderer, which scales it to the window. The game asks for scaling, its
// method and the display's pace with the variables sdl12-compat reads on
// Linux (src/shell/entry.cpp, src/desktop/frame_pace.cpp), so both desktops
// answer one command line alike.
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
SDL_Surface *icon = nullptr; // 1.2 sets it before the window exists
// Full screen: the screen by the largest whole factor the display takes,
// centred on black, every pixel sharp (screen_fit.h), whatever the display's
// size: a handheld's 640x480, 720x720 or 1280x720, or a desktop's.
bool wholeFactor = false;

// SDL12COMPAT_WINDOW_SCALING: the window this many times the screen (1 to 8; else 1).
int windowScale() {
    const char *text = SDL_getenv("SDL12COMPAT_WINDOW_SCALING");
    int scale = text != nullptr ? SDL_atoi(text) : 1;
    return scale >= 1 && scale <= 8 ? scale : 1;
}

bool variableIs(const char *name, const char *value) {
    const char *text = SDL_getenv(name);
    return text != nullptr && SDL_strcasecmp(text, value) == 0;
}

SDL_Window *makeDesktopWindow(int width, int height, Uint32 flags) {
    // Full screen takes the desktop's mode and scales the picture into it,
    // as sdl12-compat does; a window is a whole number of times the screen.
    int scale = windowScale();
    Uint32 windowFlags = (flags & SDL12_FULLSCREEN) ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    SDL_Window *made = SDL_CreateWindow("Watchpost", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width * scale,
                                        height * scale, windowFlags);
    if (made == nullptr) return nullptr;
    if (icon != nullptr) SDL_SetWindowIcon(made, icon);
    // sdl12-compat's default is linear; --scale asks for nearest, pixels kept
    // sharp, and so does full screen, whose factor is whole.
    wholeFactor = (flags & SDL12_FULLSCREEN) != 0;
    bool sharp = wholeFactor || variableIs("SDL12COMPAT_SCALE_METHOD", "nearest");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, sharp ? "nearest" : "linear");
    renderer = rendererFor(made, variableIs("SDL12COMPAT_SYNC_TO_VBLANK", "1"));
    if (renderer == nullptr) return nullptr;
    // A window is a whole number of times the screen already; full screen
    // places the picture itself at each update.
    if (!wholeFactor) SDL_RenderSetLogicalSize(renderer, width, height);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return nullptr;
    return made;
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
#ifdef __EMSCRIPTEN__
    Uint32 windowFlags = (flags & SDL12_FULLSCREEN) ? SDL_WINDOW_FULLSCREEN : 0;
    window = SDL_CreateWindow("Watchpost", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, windowFlags);
#else
    window = makeDesktopWindow(width, height, flags);
#endif
    if (window == nullptr) return nullptr;
    // 1.2's 16-bit screen is RGB565, and the game's pictures are converted to it.
    screen = SDL_CreateRGBSurface(0, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (screen == nullptr) return nullptr;
    const char *driver = SDL_GetCurrentVideoDriver();
    paced = driver != nullptr && SDL_strcmp(driver, "emscripten") == 0;
#ifdef __EMSCRIPTEN__
    if (paced) watchpost_screen_ready();
#endif
    return screen;
}

extern "C" void SDL12_UpdateRect(SDL_Surface *surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
    if (surface != screen || window == nullptr) return;
#ifndef __EMSCRIPTEN__
    // The whole screen each time: the renderer draws whole frames, and the
    // game updates the whole screen once a frame anyway.
    (void)x, (void)y, (void)w, (void)h;
    SDL_UpdateTexture(texture, nullptr, screen->pixels, screen->pitch);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    if (wholeFactor) {
        int outputWidth = 0, outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return;
        ScreenArea fit = screenFit(outputWidth, outputHeight, screen->w, screen->h);
        SDL_Rect to = {fit.x, fit.y, fit.w, fit.h};
        SDL_RenderCopy(renderer, texture, nullptr, &to);
    } else {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
#else
    SDL_Surface *shown = SDL_GetWindowSurface(window);
    if (shown == nullptr) return;
    // 1.2: all zeros means the whole screen.
    SDL_Rect area = {x, y, static_cast<int>(w), static_cast<int>(h)};
    if (x == 0 && y == 0 && w == 0 && h == 0) area = SDL_Rect{0, 0, screen->w, screen->h};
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
