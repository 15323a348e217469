/*
 * Gives the preprocessing tests what they share: paths into the test data folder, a processor
 * built from a document with the bus layout read from that same document, small tools for lists of
 * lines, and a guard that diverts message boxes into a list while it lives.
 */
#pragma once

#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>

#include <Utilities.h>
#include <WidgetTree.h>

/** A fixture file of the preprocessing tests. */
inline juce::File preprocessFixture (const juce::String& name)
{
    return juce::File (TAMBORN_PROCESSOR_TEST_DATA).getChildFile ("preprocess").getChildFile (name);
}

inline std::unique_ptr<TambornPluginProcessor> loadDocument (const juce::File& document)
{
    return std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
}

inline juce::StringArray textLines (std::initializer_list<juce::String> items)
{
    juce::StringArray lines;
    for (const auto& item : items)
        lines.add (item);
    return lines;
}

/** The lines of text after the line that equals after. */
inline juce::StringArray linesAfter (const juce::StringArray& lines, const juce::String& after, int count)
{
    /* indexOf gives -1 for a line that is not there, so start becomes 0 and the first count lines
       come back, not an empty list. */
    const auto start = lines.indexOf (after) + 1;
    juce::StringArray result;
    for (int i = start; i < start + count && i < lines.size(); ++i)
        result.add (lines[i]);
    return result;
}

/** Collects what showMessageBox would show while it lives. */
struct CapturedMessages
{
    /* The handler captures this, so the object must not move. Captures that overlap must end in
       reverse order, since each puts back the handler it replaced. */
    CapturedMessages()
        : previous (setMessageBoxHandler ([this] (const juce::String& text, juce::LookAndFeel*) { texts.add (text); }))
    {
    }

    ~CapturedMessages()    { setMessageBoxHandler (previous); }

    juce::StringArray texts;
    MessageBoxHandler previous;
};
