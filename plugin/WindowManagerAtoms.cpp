#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>

WindowManagerAtoms::WindowManagerAtoms()
{
    // The display the framework opens: $DISPLAY, or its own fallback when that is empty.
    const auto* variable = std::getenv ("DISPLAY");
    connection = XOpenDisplay (variable != nullptr && *variable != 0 ? variable : ":0.0");

    if (connection == nullptr)
        return;

    // The ones the framework takes only if they exist and then uses unchecked. Xlib's own
    // window-manager calls make them the same way.
    bool madeOne = false;
    for (const auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_CHANGE_STATE", "WM_STATE" })
    {
        if (XInternAtom (connection, name, True) == None)
        {
            XInternAtom (connection, name, False);
            madeOne = true;
        }
    }

    if (! madeOne)
    {
        XCloseDisplay (connection);
        connection = nullptr;
    }
}

WindowManagerAtoms::~WindowManagerAtoms()
{
    if (connection != nullptr)
        XCloseDisplay (connection);
}
