// The SDL 1.2 layer's window: modes of any size set again and again, resizes, focus and the desktop's size, headless.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "sdl2_events.h"

namespace {

// SDL2's queue, emptied of what start-up and mode changes left in it.
void drain() {
    SDL12_Event event;
    while (SDL12_PollEvent(&event)) {
    }
}

// The windows SDL2 has now (it numbers them from 1).
int windowCount() {
    int count = 0;
    for (Uint32 id = 1; id < 64; id++)
        if (SDL_GetWindowFromID(id) != nullptr) count++;
    return count;
}
SDL_Window *theWindow() {
    for (Uint32 id = 1; id < 64; id++)
        if (SDL_Window *window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

// Headless on purpose: SDL2's dummy video driver, named here.
class Sdl12Window : public testing::TestWithParam<const char *> {
  protected:
    void SetUp() override {
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, GetParam());
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // 1.2's SDL_Quit: the layer's window, renderer and screen go with it.
    void TearDown() override {
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        SDL_Quit();
    }
};

// The desktop's size before any mode (what the game sizes its full screen
// by), the mode's after, as 1.2 gives them.
TEST_P(Sdl12Window, VideoInfoGivesTheDesktopsSizeThenTheModes) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->current_w, desktop.w);
    EXPECT_EQ(info->current_h, desktop.h);
    EXPECT_GT(info->current_w, 0);
    ASSERT_NE(info->vfmt, nullptr);
    EXPECT_EQ(info->vfmt->BitsPerPixel, 16);
    ASSERT_NE(SDL_SetVideoMode(960, 720, 16, SDL_RESIZABLE), nullptr) << SDL_GetError();
    info = SDL_GetVideoInfo();
    EXPECT_EQ(info->current_w, 960);
    EXPECT_EQ(info->current_h, 720);
}

struct ModeCase {
    int width, height;
    int flags; // 1.2's SDL_FULLSCREEN is the int 0x80000000
};

// Any size, full screen or resizable, one after the other in the one window:
// each mode's screen is its size, the window follows, and a drawn screen, in
// whole or in part, reaches the window without a fault.
TEST_P(Sdl12Window, ModesOfAnySizeAreSetAgainAndAgainInOneWindow) {
    const ModeCase modes[] = {{320, 240, SDL_RESIZABLE},      {960, 720, SDL_RESIZABLE}, {1920, 1080, SDL_FULLSCREEN},
                              {1000, 700, SDL_RESIZABLE},     {1366, 768, SDL_FULLSCREEN}, {320, 240, 0},
                              {333, 251, SDL_RESIZABLE}};
    for (const ModeCase &m : modes) {
        SCOPED_TRACE(testing::Message() << m.width << "x" << m.height << " flags " << m.flags);
        SDL_Surface *screen = SDL_SetVideoMode(m.width, m.height, 16, static_cast<Uint32>(m.flags));
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        EXPECT_EQ(screen->w, m.width);
        EXPECT_EQ(screen->h, m.height);
        EXPECT_EQ(screen->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB565));
        EXPECT_EQ(windowCount(), 1);
        SDL_Window *window = theWindow();
        ASSERT_NE(window, nullptr);
        // (Whether SDL2 can make it resizable is the driver's: the dummy
        // driver cannot, and says nothing.)
        Uint32 flags = SDL_GetWindowFlags(window);
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
                  (m.flags & SDL_FULLSCREEN) != 0);
        if (!(m.flags & SDL_FULLSCREEN)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            EXPECT_EQ(w, m.width);
            EXPECT_EQ(h, m.height);
        }
        SDL_FillRect(screen, nullptr, 0x07E0);
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        SDL_UpdateRect(screen, m.width - 10, m.height - 10, 50, 50); // past the edge: clipped
        SDL_UpdateRect(screen, 0, 20, 90, 10);
        // 1.2's screen is the library's: freeing it does nothing, the next mode replaces it.
        SDL_FreeSurface(screen);
        EXPECT_EQ(screen->w, m.width);
    }
}

// SDL12COMPAT_WINDOW_SCALING, still read: a window that many times the mode.
TEST_P(Sdl12Window, WindowScalingStillScalesTheWindow) {
    setenv("SDL12COMPAT_WINDOW_SCALING", "3", 1);
    SDL_Surface *screen = SDL_SetVideoMode(320, 240, 16, SDL_RESIZABLE);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    EXPECT_EQ(screen->w, 320);
    int w = 0, h = 0;
    SDL_GetWindowSize(theWindow(), &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
}

struct Resize {
    const char *name;
    int modeFlags;
    const char *scaling;  // SDL12COMPAT_WINDOW_SCALING, or null
    int toWidth, toHeight; // what SDL2 says the window became
    int reportedWidth;     // the SDL_VIDEORESIZE's size, 0 for none
    int reportedHeight;
};
// A resizable window the player resized is 1.2's SDL_VIDEORESIZE; a full
// screen's new size or a fixed window's is the layer's own, and not reported.
TEST_P(Sdl12Window, AResizeIsReportedOnlyForAResizableWindow) {
    const Resize cases[] = {
        {"resizable", SDL_RESIZABLE, nullptr, 1000, 700, 1000, 700},
        {"resizable_smaller_than_the_screen", SDL_RESIZABLE, nullptr, 200, 150, 200, 150},
        {"fixed", 0, nullptr, 1000, 700, 0, 0},
        {"full_screen", SDL_FULLSCREEN, nullptr, 1920, 1080, 0, 0},
        {"scaled_window_in_the_modes_pixels", SDL_RESIZABLE, "2", 1000, 700, 500, 350},
    };
    for (const Resize &r : cases) {
        SCOPED_TRACE(r.name);
        if (r.scaling != nullptr) setenv("SDL12COMPAT_WINDOW_SCALING", r.scaling, 1);
        ASSERT_NE(SDL_SetVideoMode(320, 240, 16, static_cast<Uint32>(r.modeFlags)), nullptr) << SDL_GetError();
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        drain();
        ASSERT_TRUE(pushSdl2WindowEvent(SDL_GetWindowID(theWindow()), SDL_WINDOWEVENT_RESIZED, r.toWidth, r.toHeight));
        SDL_Event event;
        if (r.reportedWidth == 0) {
            EXPECT_EQ(SDL_PollEvent(&event), 0) << "reported as type " << int(event.type);
            continue;
        }
        ASSERT_EQ(SDL_PollEvent(&event), 1);
        EXPECT_EQ(event.type, SDL_VIDEORESIZE);
        EXPECT_EQ(event.resize.w, r.reportedWidth);
        EXPECT_EQ(event.resize.h, r.reportedHeight);
        // The game's answer: a mode of that size, in the same window.
        SDL_Surface *screen = SDL_SetVideoMode(event.resize.w, event.resize.h, 16, SDL_RESIZABLE);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        EXPECT_EQ(screen->w, r.reportedWidth);
        EXPECT_EQ(windowCount(), 1);
    }
}

struct Active {
    const char *name;
    int sdl2Event;
    int state, gain; // 1.2's; state 0 for no event
};

// Focus, the pointer, minimising and a hidden page as 1.2's SDL_ACTIVEEVENT;
// the window events 1.2 had no word for give nothing; an exposed window is
// still SDL_VIDEOEXPOSE.
TEST_P(Sdl12Window, WindowEventsAre12sActiveEvents) {
    const Active cases[] = {
        {"focus_lost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_APPINPUTFOCUS, 0},
        {"focus_gained", SDL_WINDOWEVENT_FOCUS_GAINED, SDL_APPINPUTFOCUS, 1},
        {"pointer_left", SDL_WINDOWEVENT_LEAVE, SDL_APPMOUSEFOCUS, 0},
        {"pointer_entered", SDL_WINDOWEVENT_ENTER, SDL_APPMOUSEFOCUS, 1},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_APPACTIVE, 0},
        {"restored", SDL_WINDOWEVENT_RESTORED, SDL_APPACTIVE, 1},
        {"hidden_page", SDL_WINDOWEVENT_HIDDEN, SDL_APPACTIVE, 0},
        {"shown_page", SDL_WINDOWEVENT_SHOWN, SDL_APPACTIVE, 1},
        {"moved", SDL_WINDOWEVENT_MOVED, 0, 0},
        {"size_changed", SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0},
    };
    ASSERT_NE(SDL_SetVideoMode(320, 240, 16, SDL_RESIZABLE), nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(theWindow());
    for (const Active &a : cases) {
        SCOPED_TRACE(a.name);
        drain();
        ASSERT_TRUE(pushSdl2WindowEvent(id, a.sdl2Event, 5, 5));
        SDL_Event event;
        if (a.state == 0) {
            EXPECT_EQ(SDL_PollEvent(&event), 0) << "reported as type " << int(event.type);
            continue;
        }
        ASSERT_EQ(SDL_PollEvent(&event), 1);
        EXPECT_EQ(event.type, SDL_ACTIVEEVENT);
        EXPECT_EQ(event.active.state, a.state);
        EXPECT_EQ(event.active.gain, a.gain);
    }
    drain();
    ASSERT_TRUE(pushSdl2WindowEvent(id, SDL_WINDOWEVENT_EXPOSED));
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL_VIDEOEXPOSE);
    // Switched off as the game switches off what it does not read, they are dropped.
    SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
    ASSERT_TRUE(pushSdl2WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(SDL_PollEvent(&event), 0);
    SDL_EventState(SDL_ACTIVEEVENT, SDL_ENABLE);
}

// SDL2's offscreen driver would do as well, but it loads the machine's EGL at
// SDL_Init, whose allocations live as long as the process and fail the
// sanitizer build's leak check.
INSTANTIATE_TEST_SUITE_P(Drivers, Sdl12Window, testing::Values("dummy"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
