#pragma once

#include "PluginSession.h"

/** What an open editor costs while nothing changes, measured inside the host process. */
struct IdleEditorFigures
{
    /** From asking for the editor to the first pixels of it on the display. */
    double firstPaintMs = -1.0;
    double seconds = 0.0;
    /** CPU time of all threads of the process but the audio thread, and of the audio thread. */
    double cpuMs = 0.0;
    double audioCpuMs = 0.0;
    /** Context switches of the main thread, voluntary and involuntary. */
    juce::int64 mainWakeups = 0;
};

/** Plays the session in real time with its editor open in a window on the display; after two
    seconds to settle, measures for seconds. False with error set when there is no display or
    no editor. */
bool measureIdleEditor (PluginSession& session, double seconds, IdleEditorFigures& figures, juce::String& error);
