#include "ServerPointer.h"

#include <X11/Xlib.h>

#include <cstdlib>

void moveServerPointer (int x, int y)
{
    // A connection of its own, flushed at once: the server then sends the windows under the
    // pointer the crossing and motion events of a real move.
    auto* display = XOpenDisplay (std::getenv ("DISPLAY"));
    if (display == nullptr)
        return;

    XWarpPointer (display, 0, DefaultRootWindow (display), 0, 0, 0, 0, x, y);
    XSync (display, False);
    XCloseDisplay (display);
}
