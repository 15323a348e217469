#include <X11/Xlib.h>

// A program on a plain main gets no X error handler from the framework, and Xlib's default
// ends the process on the first error that a bare X server without window manager reports
// (BadAtom for window-manager hints).
void ignoreXErrors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
