#pragma once

#include "PluginSession.h"

#include <functional>

/** Runs one instance through the steps of --steps, in the order a host takes them:

      get-state        reads the state, as hosts do after creating an instance
      prepare:RATE     activates at RATE on a thread of the host's own while the message
                       loop runs, as hosts that restore a session do
      load / save      restores the --load-state file / saves to the --save-state file
      render           renders --seconds and prints its level lines as pass sN (step N from 1)
      loop:SECONDS     runs the message loop
      set:NAME=VALUE   sets a parameter to a normalised value, as host automation does
      open-editor / close-editor   the editor in a window on the display

    Parameter changes the plug-in reports from a host thread come back at the next render
    and are handed to its controller, which sets them again, as a host's lanes take them.
    Returns false with error set when a step fails. */
class HostScript
{
public:
    using Report = std::function<void (const juce::String& pass)>;

    /** steps are checked before anything runs; an unknown step gives false and error. */
    static bool check (const juce::StringArray& steps, juce::String& error);

    /** render reports the session's render as the given pass name. */
    static bool run (PluginSession& session, const juce::StringArray& steps, const juce::File& loadStateFile,
                     const juce::File& saveStateFile, const Report& render, juce::String& error);
};
