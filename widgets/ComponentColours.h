#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** juce::Component::setColour makes the key of its colour from text on every call, which
    costs more than the rest of the call. These store a component's colours under the same
    keys, made once per colour id. Message thread only. */
namespace ComponentColours
{
    /** The property key under which the framework keeps a component's colour colourId. */
    const juce::Identifier& keyFor (int colourId);

    /** Stores the colour as setColour does but leaves colourChanged() to the caller, so that
        a widget that sets many colours reacts once. True when the stored colour changed. */
    bool store (juce::Component& component, int colourId, juce::Colour colour);
}
