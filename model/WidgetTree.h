#pragma once

#include "Vocabulary.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** The identifier names and argument texts of the groups of one widget line. */
struct WidgetLineTokens
{
    juce::StringArray names;
    juce::StringArray argumentTexts;
};

/** 64-bit hash of an identifier word: h = h * 101 + byte, over the signed bytes from
    the last to the first, modulo 2^64. Usable in case labels. */
constexpr std::uint64_t hashIdentifierName (const char* text) noexcept
{
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;

    std::uint64_t hash = 0;
    while (length > 0)
    {
        --length;
        hash = hash * 101u + static_cast<std::uint64_t> (static_cast<std::int64_t> (static_cast<std::int8_t> (text[length])));
    }
    return hash;
}

/** Operations on widget nodes: every read and write of a node property goes through these. */
namespace WidgetTree
{
    // Accessors -----------------------------------------------------------------------------
    // Widgets read dozens of properties each while they are built: the readers take their
    // arguments by reference, sparing a count change of the node and the name per read.
    juce::var getProperty (const juce::ValueTree& node, const juce::Identifier& name);
    juce::String getString (const juce::ValueTree& node, const juce::Identifier& name);
    float getNumber (const juce::ValueTree& node, const juce::Identifier& name);
    /** A property's value read as getString reads it, for a caller that holds the value already. */
    juce::String stringOf (const juce::var& value);
    void setProperty (juce::ValueTree node, const juce::Identifier& name, juce::var value,
                      juce::ValueTree::Listener* listenerToExclude = nullptr);
    /** A value as setProperty stores it: an array is copied element by element, so that the
        node has an array of its own, and an empty array becomes void. */
    juce::var storedValue (const juce::var& value);
    void setString (juce::ValueTree node, const juce::Identifier& name, juce::String value);
    void setNumber (juce::ValueTree node, const juce::Identifier& name, float value);
    juce::Rectangle<int> getBounds (const juce::ValueTree& node);
    void setBounds (juce::ValueTree node, juce::Rectangle<int> bounds);

    /** The first child of tree whose name (or first channel) is name; a tree of type "empty" when none. */
    juce::ValueTree findWidget (juce::ValueTree tree, juce::String name, bool byChannel);

    // Tokeniser -----------------------------------------------------------------------------
    WidgetLineTokens tokeniseLine (juce::String line);

    // Parser --------------------------------------------------------------------------------
    /** The word that gives a line's widget its type: the first word up to a blank outside
        double quotes, trimmed. Tells a line's type without parsing the line. */
    juce::String typeWordOf (const juce::String& line);

    /** Fills a node from one widget line: common defaults, type, the type's defaults, the line. */
    void fillFromLine (juce::ValueTree node, juce::String line, int lineNumber);

    /** A new node of the given type, filled from one widget line as fillFromLine fills an empty node. */
    juce::ValueTree nodeFromLine (const juce::Identifier& type, const juce::String& line, int lineNumber);

    /** Applies the identifier(arguments) groups of a text to a node. */
    void parseIdentifiers (juce::ValueTree node, juce::String text);

    /** The identifier names of a text that no rule knows and that do not start with "_", the
        mark of a document's own list: names the parser ignores or keeps only as a list. The
        text is cleaned up as parseIdentifiers cleans it, type being the node's type word. */
    juce::StringArray unknownIdentifiers (const juce::String& text, const juce::String& type);

    /** The widget type words: the vocabulary's, then the further words the parser has a
        default set for. */
    const juce::StringArray& widgetTypeWords();

    /** Whether a line's first word is one of widgetTypeWords. */
    bool isWidgetTypeWord (const juce::String& word);

    /** Whether the parser has a default set of its own for the type word. */
    bool hasTypeDefaults (const juce::String& word);

    /** Whether a ";" in a widget line opens a comment, which runs to the line's end. Paths
        and file patterns may hold ";", so a line with an svgElement or populate has none. */
    bool hasLineComment (const juce::String& text);

    // Colours -------------------------------------------------------------------------------
    /** Reads a colour from "r, g, b", "r, g, b, a", a grey level 1..255 or a colour name;
        "0", an unknown name and the empty text give white; two, five or more pieces give
        transparent black. */
    juce::Colour parseColour (juce::String text);

    /** Writes the colour of text under the property that identifier (colour, colour:0,
        colour:1, fontColour, fontColour:0, fontColour:1) selects for the node's type. */
    void setColour (juce::String text, juce::ValueTree node, juce::String identifier);
}
