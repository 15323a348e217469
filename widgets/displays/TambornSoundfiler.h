#pragma once

#include "Soundfiler.h"

#include <TableSamples.h>
#include <TambornWidgetBase.h>

/** The sound-file view widget: a sound file's or a table's waveform, whose selection goes, in
    samples, to the widget's two channels and to the node's regionStart and regionLength. */
class TambornSoundfiler : public juce::Component,
                          public juce::ValueTree::Listener,
                          public juce::ChangeListener,
                          public TambornWidgetBase
{
public:
    TambornSoundfiler (juce::ValueTree widgetNode, EditorServices& editor, int hostSampleRate);
    ~TambornSoundfiler() override;

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Shows the named file; a relative name is taken from the document's folder. */
    void loadFile (const juce::String& name);

    Soundfiler soundfiler;
    juce::String currentFile;
    float zoom = 0.0f;
    int sampleRate = 0;
    TableSamples tableSamples;
    juce::ValueTree widgetData;

private:
    juce::File resolve (const juce::String& name) const;
    void loadTables();
    void applyStartAndEnd();
    void readColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornSoundfiler)
};
