#pragma once

#include <TambornWidgetBase.h>

/** A multi-line view of a text file, shown without wrapping. It sends nothing. */
class TambornTextBox : public juce::TextEditor,
                       public juce::ValueTree::Listener,
                       public TambornWidgetBase
{
public:
    TambornTextBox (juce::ValueTree node, EditorServices& ownerEditor);
    ~TambornTextBox() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;

    juce::ValueTree widgetData;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornTextBox)
};
