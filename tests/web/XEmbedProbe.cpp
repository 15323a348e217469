/*
 * Counts the items of one window property over an X connection of its own, and turns an X error
 * raised meanwhile into -1 through the flag that recordError sets.
 */
#include "XEmbedProbe.h"

#include <X11/Xlib.h>

namespace
{
    bool badWindow = false;

    int recordError (Display*, XErrorEvent*)
    {
        badWindow = true;
        return 0;
    }
}

int readXEmbedInfoItems (unsigned long window)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return -1;

    badWindow = false;
    const auto previous = XSetErrorHandler (recordError);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty (display, static_cast<Window> (window), XInternAtom (display, "_XEMBED_INFO", False),
                        0, 2, False, AnyPropertyType, &type, &format, &count, &remaining, &data);
    // Makes the server answer everything sent so far, while recordError still stands in for the
    // previous handler.
    XSync (display, False);
    XSetErrorHandler (previous);

    if (data != nullptr)
        XFree (data);

    XCloseDisplay (display);
    return badWindow ? -1 : static_cast<int> (count);
}
