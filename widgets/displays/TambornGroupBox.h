#pragma once

#include "PopupWindowLink.h"

#include <TambornLookAndFeel2.h>
#include <TambornWidgetBase.h>

/** The "groupbox" widget: a framed panel with a title, usually the parent of a plant. It
    hands its colours, title and numbers to its own look-and-feel, which draws the frame,
    the title line, an optional background picture and the title. */
class TambornGroupBox : public juce::GroupComponent,
                        public juce::ValueTree::Listener,
                        public juce::ChangeListener,
                        public TambornWidgetBase
{
public:
    TambornGroupBox (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornGroupBox() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    /** The popup window was closed. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::ValueTree node;
    int outlineThickness = 1;
    int lineThickness = 1;
    int cornerSize = 5;
    juce::String colourText;
    juce::String fontColourText;
    juce::String outlineColourText;
    juce::String alignment;

private:
    void applyAppearance();

    TambornLookAndFeel2 lookAndFeel;
    PopupWindowLink popupWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornGroupBox)
};
