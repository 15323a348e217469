#pragma once

#include <juce_graphics/juce_graphics.h>

/** The justification an `align` text names: "centre", "left" or "top", compared exactly;
    any other text, the empty one included, is right. */
juce::Justification justificationFromString (const juce::String& text);
