#pragma once

#include <TambornWidgetBase.h>
#include <WidgetLookAndFeels.h>

/** The "optionbutton" widget: shows the text item its node's value names. The editor, as its
    button listener, steps the host parameter to the next item on a click. */
class TambornOptionButton : public juce::TextButton,
                            public juce::ValueTree::Listener,
                            public TambornWidgetBase
{
public:
    TambornOptionButton (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornOptionButton() override;

    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;

private:
    SharedWidgetLookAndFeels lookAndFeels;
    juce::ValueTree node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornOptionButton)
};
