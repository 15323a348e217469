#pragma once

#include <ChannelStorage.h>

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <vector>

/** What the engine-to-tree pass keeps from one GUI refresh to the next: for every widget
    with channels to poll, their storage in the current engine instance, and what the
    widget and its channels held when the pass last visited it. A widget whose channels
    and node are as they were then has nothing to take, so the pass can leave it alone.

    The tree is watched: a widget added, removed or given other channels, or a new engine
    instance, makes the entries again; a change of a value the pass compares against makes
    the next pass visit every widget. Message thread. */
class WidgetChannelWatch : private juce::ValueTree::Listener
{
public:
    explicit WidgetChannelWatch (juce::ValueTree widgetTree);
    ~WidgetChannelWatch() override;

    struct Entry
    {
        juce::ValueTree widget;
        /** The polled channels: one or two; more poll nothing. */
        juce::StringArray channels;
        juce::String type;
        bool valueIsText = false;
        ControlChannelStorage first, second;
        StringChannelStorage text;
        juce::String identChannel;
        StringChannelStorage ident;

        /** As the last visit left them: the node's values, the channels' values and bytes. */
        float value = 0.0f, valueX = 0.0f, valueY = 0.0f;
        double firstSeen = 0.0, secondSeen = 0.0;
        std::string textSeen, identSeen;

        bool hasValueChannel() const   { return channels.size() == 1 && channels[0].isNotEmpty(); }
        bool hasPairChannels() const;

        /** Whether a visit could change anything: the channels differ from what the last
            visit saw. With gestures on, a value the node cannot hold exactly is passed to
            the host at every visit, so such a widget is always visited. */
        bool needsVisit (bool gestures) const;
    };

    /** The entries for the engine instance, made again when it or the widgets changed.
        True when every entry has to be visited: some value they are compared with changed. */
    bool beginPass (CSOUND* engine, juce::uint64 engineGeneration);

    std::vector<Entry>& getEntries() noexcept { return entries; }

private:
    void rebuild (CSOUND* engine);

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override          { shapeChanged = true; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override   { shapeChanged = true; }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override           { shapeChanged = true; }
    void valueTreeRedirected (juce::ValueTree&) override                            { shapeChanged = true; }

    juce::ValueTree tree;
    std::vector<Entry> entries;
    juce::uint64 generation = 0;
    bool built = false;
    bool shapeChanged = true;
    bool valuesChanged = true;

    JUCE_DECLARE_NON_COPYABLE (WidgetChannelWatch)
};
