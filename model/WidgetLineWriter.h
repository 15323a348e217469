#pragma once

#include "WidgetTree.h"

/** Turning widget nodes back into the text of widget lines.

    The writers learn a type's defaults by parsing the type word alone into a throw-away
    tree, so a rewritten line carries only what differs from them. They are meant for
    nodes parsed from document lines: texts are written between double quotes as they
    stand, except that a line feed becomes \n and a tab \t, so a line stays one line.
*/
namespace WidgetTree
{
    /** Rewrites a line from which a node like this one was parsed, from the node's present values:
        each identifier group is replaced by its writer's text or removed, identifiers the line
        lacks but whose values differ from the type's defaults are appended, and groups that begin
        with "_" or equal one of the node's macro texts stay as they are. */
    juce::String updateLineText (juce::ValueTree node, juce::String line);

    /** The text of one identifier group for the node, such as bounds(20, 30, 60, 60); the empty
        text when the value equals the type's default or the name has no writer. */
    juce::String identifierText (juce::ValueTree node, juce::String name);

    /** Cuts a text at every ")" outside double quotes, dropping the ")"; text after the last ")"
        forms a last group. */
    juce::StringArray splitIdentifierGroups (const juce::String& text);

    /** The identifier names the line writer tries to append, in build order (208 words). */
    juce::StringArray getIdentifierKeywords();

    // Writers of single identifiers --------------------------------------------------------
    juce::String writeColourText (juce::ValueTree node, juce::String name);
    juce::String writeWidgetArrayText (juce::ValueTree node);
    juce::String writeTextListText (juce::ValueTree node, juce::String name);
    juce::String writeAmpRangeText (juce::ValueTree node, juce::String name);
    juce::String writeImgFileText (juce::ValueTree node);
    juce::String writeQuotedText (juce::ValueTree node, juce::String name);
    juce::String writeRotateText (juce::ValueTree node);
    juce::String writeNumberText (juce::ValueTree node, juce::String name);
    juce::String writeFilmstripText (juce::ValueTree node);
    juce::String writeBoundsText (juce::Rectangle<int> bounds);
}
