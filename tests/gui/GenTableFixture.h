#pragma once

#include "EditorFixture.h"

#include <TambornGenTable.h>

/** A document with one table widget over tables made in the orchestra header: instrument 1
    plays, instrument 2 reads value 512 of table 1 with tab_i into the channel "middle". */
inline juce::String tableDocument (const juce::String& gentableLine, const juce::String& tables)
{
    return "<Tamborn>\nform size(400, 300)\n" + gentableLine + "\n</Tamborn>\n"
           "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
           "ksmps = 32\nnchnls = 2\n0dbfs = 1\n" + tables + "\n"
           "instr 1\na1 oscili 0.1, 440\nouts a1, a1\nendin\n"
           "instr 2\niValue tab_i 512, 1\nchnset iValue, \"middle\"\nendin\n"
           "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
}

/** count values rising from 0 towards 1. */
inline TableSamples rampOf (int count)
{
    TableSamples samples;
    for (int i = 0; i < count; ++i)
        samples.samples.add (static_cast<float> (i) / static_cast<float> (count));
    return samples;
}

inline TambornGenTable* findGenTable (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* table = dynamic_cast<TambornGenTable*> (child))
            return table;
        if (auto* nested = findGenTable (*child))
            return nested;
    }
    return nullptr;
}

/** Writes the image as name.png into the folder that TAMBORN_SNAPSHOT_DIR names, when set. */
inline void saveSnapshotIfAsked (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TAMBORN_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        return;

    juce::FileOutputStream stream (juce::File (folder).getChildFile (name + ".png"));
    stream.setPosition (0);
    stream.truncate();
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

class GenTableFixture : public EditorFixture
{
protected:
    TambornGenTable& open (const juce::String& gentableLine, const juce::String& tables)
    {
        loadDocument (tableDocument (gentableLine, tables));
        auto& editor = openEditor();
        runMessageLoopFor (20);
        auto* table = findGenTable (editor);
        EXPECT_NE (table, nullptr);
        return *table;
    }
};
