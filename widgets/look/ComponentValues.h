#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Reads the named values that widgets store on their framework components for the
    look-and-feels; a missing value gives the default. */
namespace ComponentValues
{
    inline float number (const juce::Component& component, const juce::Identifier& key, float defaultValue)
    {
        const auto* value = component.getProperties().getVarPointer (key);
        return value != nullptr ? (float) *value : defaultValue;
    }

    inline int integer (const juce::Component& component, const juce::Identifier& key, int defaultValue)
    {
        const auto* value = component.getProperties().getVarPointer (key);
        return value != nullptr ? (int) *value : defaultValue;
    }

    /** A colour stored as hexadecimal ARGB text. */
    inline juce::Colour colour (const juce::Component& component, const juce::Identifier& key, juce::Colour defaultValue)
    {
        const auto* value = component.getProperties().getVarPointer (key);
        return value != nullptr ? juce::Colour::fromString (value->toString()) : defaultValue;
    }
}
