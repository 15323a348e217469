/*
 * Joins a keyboard view to a node listener, so that edits of the node reach the drawn keys.
 */
#pragma once

#include "MidiKeyboardDisplay.h"

#include <TambornWidgetBase.h>

/** The display keyboard: shows the notes of its node's "keyPressed" and plays nothing. */
class TambornKeyboardDisplay : public MidiKeyboardDisplay,
                               public juce::ValueTree::Listener,
                               public TambornWidgetBase
{
public:
    TambornKeyboardDisplay (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornKeyboardDisplay() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void setKeysPressed (juce::ValueTree tree);
    void applyColours (juce::ValueTree tree);

    /* Listeners belong to this ValueTree object and not to the data it shares, so the widget must
       keep it and deregister from the same one. */
    juce::ValueTree node;

private:
    void applyKind();

    int scrollMode = 1;
    float keyWidthSetting = 16.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornKeyboardDisplay)
};
