#pragma once

#include <CsoundPluginProcessor.h>

#include <juce_data_structures/juce_data_structures.h>

/** Keeps the engine's read-only copy of the widget tree (WidgetSnapshot) up to date and
    appends the widgets that the orchestra created. Message thread: it watches the tree and,
    at each update (the processor's timer), publishes a fresh copy when the tree changed or
    when the engine instance has no copy of the processor's yet. */
class WidgetSnapshotPublisher : private juce::ValueTree::Listener
{
public:
    WidgetSnapshotPublisher (CsoundPluginProcessor& engineHost, juce::ValueTree widgetTree);
    ~WidgetSnapshotPublisher() override;

    /** Appends the nodes the orchestra created, then publishes when needed. */
    void update();

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { changed = true; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override               { changed = true; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override        { changed = true; }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override                { changed = true; }
    void valueTreeRedirected (juce::ValueTree&) override                                 { changed = true; }

    void appendCreatedWidgets (const juce::Array<juce::ValueTree>& nodes);

    CsoundPluginProcessor& host;
    juce::ValueTree tree;
    bool changed = true;

    JUCE_DECLARE_NON_COPYABLE (WidgetSnapshotPublisher)
};
