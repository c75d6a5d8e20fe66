// x11-close WINDOW: asks an X window to close as a window manager's close
// button does (WM_DELETE_WINDOW), for tests without a window manager.
#include "x11_tool.h"

int main(int argc, char **argv) {
    Window window;
    Display *display = openToolDisplay("x11-close", argc, argv, &window);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}
