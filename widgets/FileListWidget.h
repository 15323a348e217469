#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** A combo box or list box whose items can come from files or presets. The editor asks
    every such widget to read them again after a preset or file was stored. */
class FileListWidget
{
public:
    virtual ~FileListWidget() = default;

    /** Rebuilds the items from the node's fileType and folder. */
    virtual void fillItems (juce::ValueTree node) = 0;

    /** For preset lists (component property "isPresetCombo" true): a combo box shows the
        name, with an asynchronous change message; a list box selects its last row,
        deselecting the others and scrolling it into view. */
    virtual void showCurrentPreset (const juce::String& presetName) = 0;
};
