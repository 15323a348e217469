/*
 * Compares the text with three known words in turn and falls through to right for the rest.
 */
#include "JustificationFromString.h"

juce::Justification justificationFromString (const juce::String& text)
{
    if (text == "centre")
        return juce::Justification::centred;
    if (text == "left")
        return juce::Justification::left;
    if (text == "top")
        return juce::Justification::centredTop;
    return juce::Justification::right;
}
