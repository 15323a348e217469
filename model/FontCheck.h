#pragma once

#include <juce_core/juce_core.h>

/** Why the bytes are no font that a typeface can be made from, or empty when they are one:
    FreeType reads a scalable face with glyphs, character maps and a height from them, and
    every table that an sfnt file (TrueType, OpenType or a collection) lists lies inside the
    data. JUCE makes typefaces from FreeType faces and does not check for a face that failed. */
juce::String whyNotAFont (const juce::MemoryBlock& data);
