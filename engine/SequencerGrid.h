#pragma once

#include <juce_core/juce_core.h>

/** The cell texts of one event sequencer: one string array per column, one text per row. */
struct SequencerGrid
{
    juce::String channel;
    juce::OwnedArray<juce::StringArray> columns;
};
