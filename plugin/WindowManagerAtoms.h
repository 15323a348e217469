#pragma once

#include <juce_core/juce_core.h>

struct _XDisplay;

/** Makes the atoms of the window-manager protocol exist on the display that the plug-in's
    windows use, and keeps them there while it lives. On a display without a window manager
    (a bare Xvfb) nobody has made them; the framework looks them up only if they exist, once,
    when its window system starts, and then names atom 0 in requests for every window it puts
    up (the editor, alerts, popup windows, menus, tooltips), which a host without an X error
    handler of its own does not survive. The window system starts on the plug-in's message
    thread as soon as the host makes the plug-in's factory, so this has to exist before. */
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();

private:
    /** Open only where this made the atoms: a server forgets its atoms when its last client
        leaves, and a host may have no connection of its own. */
    _XDisplay* connection = nullptr;

    JUCE_DECLARE_NON_COPYABLE (WindowManagerAtoms)
};
