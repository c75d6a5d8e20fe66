// x11-cover WINDOW: lays a plain window over an X window for a moment and takes it
// away, as a window dragged across it does on a desktop without a compositor.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "x11-cover: cannot open the display\n");
        return 1;
    }
    Window target = static_cast<Window>(strtoul(argv[1], nullptr, 0));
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
