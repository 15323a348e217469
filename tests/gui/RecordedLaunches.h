#pragma once

#include <Launcher.h>

/** Records what would have been started, and restores the real start afterwards. */
class RecordedLaunches
{
public:
    RecordedLaunches()
    {
        Launcher::setHandler ([this] (const juce::StringArray& arguments)
        {
            launches.add (arguments);
            return true;
        });
    }

    ~RecordedLaunches() { Launcher::setHandler ({}); }

    juce::Array<juce::StringArray> launches;
};
