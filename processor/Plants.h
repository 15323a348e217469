#pragma once

#include <juce_core/juce_core.h>

/** A reusable group of widgets read from an XML import file: GUI lines that instance lines
    of the document expand into, and orchestra code added to the document. */
struct PlantRecord
{
    juce::String nameSpace;
    juce::String name;
    juce::String csoundCode;
    juce::StringArray guiCode;

    /** Inserts csoundCode and an empty line directly after the first "<CsInstruments>" line;
        without one the code is dropped. */
    void insertCsoundCode (juce::StringArray& lines) const;
};

/** Where the plant expansion put generated lines: before the instance line at lineIndex,
    whose text is instanceLine, it inserted insertedLines lines. */
struct PlantInstance
{
    int lineIndex = 0;
    int insertedLines = 0;
    juce::String instanceLine;
};
