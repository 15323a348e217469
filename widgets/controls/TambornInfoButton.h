#pragma once

#include <TambornWidgetBase.h>
#include <WidgetLookAndFeels.h>

/** A push button that opens a file beside the document, or a web address, in the desktop's
    own program. It writes nothing; it is its own click listener. */
class TambornInfoButton : public juce::TextButton,
                          public juce::ValueTree::Listener,
                          public juce::Button::Listener,
                          public TambornWidgetBase
{
public:
    TambornInfoButton (juce::ValueTree node, EditorServices& ownerEditor, const juce::String& formStyle);
    ~TambornInfoButton() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    void buttonClicked (juce::Button* button) override;

    /** The `file` property as read at construction. */
    juce::String target;
    juce::ValueTree widgetData;
    SharedWidgetLookAndFeels lookAndFeels;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornInfoButton)
};
