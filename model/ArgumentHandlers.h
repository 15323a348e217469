#pragma once

#include "WidgetTree.h"

/** The number of decimal places a step size such as "0.01" stands for, counted in single
    precision and capped by the digits the text shows within its first ten characters. */
int countDecimalPlaces (juce::String text);

/** Argument readers and the handlers that the identifier parser hands groups to. Arguments
    come split at every comma and untrimmed; an argument past the end reads as the empty text. */
namespace WidgetTree
{
    // Argument readers ----------------------------------------------------------------------
    /** The trimmed text read as a double: 0 when it does not start with a number. */
    double readNumber (const juce::String& argument);

    /** readNumber rounded to the nearest float, held as a double. */
    double readSinglePrecision (const juce::String& argument);

    /** Sign and decimal digits after leading white space, clamped to the int range; 0 when none. */
    int readInteger (const juce::String& argument);

    /** A double truncated toward zero and clamped to the int range; NaN gives 0. */
    int truncateToInt (double number);

    /** A string list of the arguments, trimmed or as they are; void when there are none. */
    juce::var makeTextList (const juce::StringArray& args, bool trimmed);

    // Numeric arguments ---------------------------------------------------------------------
    void parseRange (juce::StringArray args, juce::ValueTree node, juce::String identifier);
    void parseAmpRange (juce::StringArray args, juce::ValueTree node);
    void parseScrubberPosition (juce::StringArray args, juce::ValueTree node);
    void parseKeyPressed (juce::StringArray args, juce::ValueTree node);
    void parseTableNumbers (juce::StringArray args, juce::ValueTree node);
    void parseBounds (juce::StringArray args, juce::ValueTree node);
    void parsePoints (juce::ValueTree node, juce::StringArray args);
    void parseFontStyle (juce::StringArray args, juce::ValueTree node);
    void parseShape (juce::StringArray args, juce::ValueTree node);

    // Text, item and channel arguments ------------------------------------------------------
    void parseTextItems (juce::StringArray args, juce::ValueTree node, juce::String widgetType);
    void parseMenuItems (juce::StringArray args, juce::ValueTree node, juce::String fullIdentifier);
    void parsePopulate (juce::StringArray args, juce::ValueTree node);
    void parseImgFile (juce::StringArray args, juce::ValueTree node, juce::String widgetType);
    void parseFilmstrip (juce::StringArray args, juce::ValueTree node);
    void parseColourArrayItem (juce::StringArray args, juce::ValueTree node, juce::String fullIdentifier, bool tableFlag);
    void parseImport (juce::StringArray args, juce::ValueTree node, juce::String kind);
    void parseCellData (juce::StringArray args, juce::String rawArgumentText, juce::ValueTree node);
    void parseEscapedText (juce::StringArray args, juce::ValueTree node, juce::String identifier, bool popupFlag);
    void parsePrefixItem (juce::StringArray args, juce::String rawArgumentText, juce::ValueTree node, juce::String identifier);
    void parseChannels (juce::StringArray args, juce::ValueTree node, juce::String identifier);
    juce::var parseTextList (juce::StringArray args);

    /** Highest index that tableColour:N and meterColour:N act on, plus one. */
    constexpr int colourArrayIndexLimit = 256;

    /** Most widgets one widgetArray(base, n) group declares. */
    constexpr int widgetArrayLimit = 1024;
}
