#pragma once

#include "TambornLookAndFeel2.h"

/** The one TambornLookAndFeel2 of the process, the desktop's default while any plug-in
    instance holds it. Every instance holds the same object, so closing one instance never
    leaves another's windows on a destroyed look-and-feel. */
class DefaultLookAndFeel
{
public:
    DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }

    ~DefaultLookAndFeel()
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    TambornLookAndFeel2 lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE (DefaultLookAndFeel)
};

/** Holds the process-wide default look-and-feel; made on the first hold, deleted with the last. */
using SharedLookAndFeel = juce::SharedResourcePointer<DefaultLookAndFeel>;
