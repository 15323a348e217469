#pragma once

#include <TambornWidgetBase.h>
#include <WidgetLookAndFeels.h>

/** The "button" widget: a latched or momentary text button showing text item 0 when off
    and item 1 when on. The editor, as its button listener, writes the host parameter. */
class TambornButton : public juce::TextButton,
                      public juce::ValueTree::Listener,
                      public TambornWidgetBase
{
public:
    TambornButton (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornButton() override;

    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;
    void visibilityChanged() override {}

    /** The off, on and text colours of the node; with outline also the outline and corner
        values the look-and-feels read from the component. Shared by the option and preset buttons. */
    static void applyColours (juce::TextButton& button, juce::ValueTree node, bool withOutline);

    /** True when the node names none of the three button images. */
    static bool hasNoImages (juce::ValueTree node);

private:
    void showTextItem (int index);

    SharedWidgetLookAndFeels lookAndFeels;
    juce::ValueTree node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornButton)
};
