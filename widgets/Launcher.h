#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Opens a file or a web address with the desktop's opener, `xdg-open`, as a process of its
    own: the path or address is one argument of that process and no shell ever sees it.

    Message thread only. Tests replace the process start with setHandler. */
class Launcher
{
public:
    /** Receives the whole argument list, program first; returns true when it started. */
    using Handler = std::function<bool (const juce::StringArray& arguments)>;

    /** True for a text that starts with "http://" or "https://" and has a host after it. */
    static bool isWebAddress (const juce::String& text);

    /** Opens an existing file that is not a folder and not an executable program. */
    static bool openFile (const juce::File& file);
    /** Shows an existing folder in the desktop's file manager. */
    static bool openFolder (const juce::File& folder);
    /** Opens a text that isWebAddress accepts. */
    static bool openWebAddress (const juce::String& address);

    /** Replaces how the opener is started; an empty handler restores the real one. */
    static void setHandler (Handler replacement);

    /** Starts the program of arguments[0] with the rest as its arguments, found on the PATH,
        in a session of its own, without waiting for it. False when it cannot be started. */
    static bool spawnDetached (const juce::StringArray& arguments);

private:
    static bool run (const juce::StringArray& arguments);
};
