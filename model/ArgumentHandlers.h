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
    /** The text read as a double past any leading white space: 0 when no number starts it. */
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
    void parseRange (const juce::StringArray& args, juce::ValueTree node, const juce::String& identifier);
    void parseAmpRange (const juce::StringArray& args, juce::ValueTree node);
    void parseScrubberPosition (const juce::StringArray& args, juce::ValueTree node);
    void parseKeyPressed (const juce::StringArray& args, juce::ValueTree node);
    void parseTableNumbers (const juce::StringArray& args, juce::ValueTree node);
    void parseBounds (const juce::StringArray& args, juce::ValueTree node);
    void parsePoints (juce::ValueTree node, const juce::StringArray& args);
    void parseFontStyle (const juce::StringArray& args, juce::ValueTree node);
    void parseShape (const juce::StringArray& args, juce::ValueTree node);

    // Text, item and channel arguments ------------------------------------------------------
    void parseTextItems (const juce::StringArray& args, juce::ValueTree node, const juce::String& widgetType);
    void parseMenuItems (const juce::StringArray& args, juce::ValueTree node, const juce::String& fullIdentifier);
    void parsePopulate (const juce::StringArray& args, juce::ValueTree node);
    void parseImgFile (const juce::StringArray& args, juce::ValueTree node, const juce::String& widgetType);
    void parseFilmstrip (const juce::StringArray& args, juce::ValueTree node);
    void parseColourArrayItem (const juce::StringArray& args, juce::ValueTree node, const juce::String& fullIdentifier, bool tableFlag);
    void parseImport (const juce::StringArray& args, juce::ValueTree node, const juce::String& kind);
    void parseCellData (const juce::StringArray& args, const juce::String& rawArgumentText, juce::ValueTree node);
    void parseEscapedText (const juce::StringArray& args, juce::ValueTree node, const juce::String& identifier, bool popupFlag);
    void parsePrefixItem (const juce::StringArray& args, const juce::String& rawArgumentText, juce::ValueTree node, const juce::String& identifier);
    void parseChannels (const juce::StringArray& args, juce::ValueTree node, const juce::String& identifier);
    juce::var parseTextList (const juce::StringArray& args);

    /** The arguments trimmed, or one empty text when there are none. */
    juce::Array<juce::var> trimmedTexts (const juce::StringArray& args);

    /** Stores a list made for this node alone as setProperty stores a list, without the copy
        that setProperty makes so that callers may keep changing theirs. */
    void setOwnList (juce::ValueTree node, const juce::Identifier& name, juce::Array<juce::var>&& elements);

    // Colour arguments ----------------------------------------------------------------------
    /** parseColour of the text that these pieces, joined at commas, make. */
    juce::Colour parseColourPieces (const juce::StringArray& pieces);

    /** setColour of the text that these pieces, joined at commas, make, on a node of this type. */
    void setColourFromPieces (const juce::StringArray& pieces, juce::ValueTree node, const juce::String& identifier,
                              const juce::String& type);

    /** Highest index that tableColour:N and meterColour:N act on, plus one. */
    constexpr int colourArrayIndexLimit = 256;

    /** Most widgets one widgetArray(base, n) group declares. */
    constexpr int widgetArrayLimit = 1024;
}
