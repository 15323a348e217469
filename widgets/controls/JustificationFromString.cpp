#include "JustificationFromString.h"

juce::Justification justificationFromString (const juce::String& align)
{
    if (align == "centre")
        return juce::Justification::centred;
    if (align == "left")
        return juce::Justification::left;
    if (align == "top")
        return juce::Justification::centredTop;
    return juce::Justification::right;
}
