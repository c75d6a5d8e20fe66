// x11-cover WINDOW: lays a plain window over an X window for a moment and takes it
// away, as a window dragged across it does on a desktop without a compositor.
#include <unistd.h>

#include "x11_tool.h"

int main(int argc, char **argv) {
    Window target;
    Display *display = openToolDisplay("x11-cover", argc, argv, &target);
    XWindowAttributes where;
    Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display, target, &where) ||
        !XTranslateCoordinates(display, target, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        fprintf(stderr, "x11-cover: no window %s\n", argv[1]);
        return 1;
    }
    // Override-redirect: placed exactly there, with or without a window manager.
    XSetWindowAttributes plain = {};
    plain.override_redirect = True;
    plain.background_pixel = WhitePixel(display, DefaultScreen(display));
    Window cover = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(where.width),
                                 static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &plain);
    XMapRaised(display, cover);
    XSync(display, False);
    usleep(500 * 1000);
    XDestroyWindow(display, cover);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
