/*
 * Opens its own connection to the display, sends the window one synthetic F1 press and reports
 * whether that worked.
 */
#include "x11_peer.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace pelora::test {

bool send_f1_press(const char* display_name, unsigned long window) {
    Display* display = XOpenDisplay(display_name);
    if (!display) return false;
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.type = KeyPress;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.subwindow = 0;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, XK_F1);
    // False as well when the keyboard has no key for F1 (keycode 0) or when XSendEvent returns
    // zero.
    bool sent = key.keycode != 0 && XSendEvent(display, window, True, KeyPressMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

}  // namespace pelora::test
