// What the small X tools of the end-to-end tests share: their one argument, a window, and the display.
#pragma once

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// Opens the display and reads the window named by the only argument; on a
// bad command line or without a display, says so and ends the tool.
inline Display *openToolDisplay(const char *tool, int argc, char **argv, Window *window) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW\n", tool);
        exit(2);
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "%s: cannot open the display\n", tool);
        exit(1);
    }
    *window = static_cast<Window>(strtoul(argv[1], nullptr, 0));
    return display;
}
