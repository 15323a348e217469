#pragma once

#include <juce_graphics/juce_graphics.h>

/** The placement an "align" text names: "centre", "left", "top" (centred at the top); any
    other text places right. */
juce::Justification justificationFromString (const juce::String& align);
