#pragma once

#include <TambornWidgetBase.h>

/** The "label" widget: a text on a rounded background. With mouse interaction on, each
    left or middle press flips a 0/1 state and writes it to the widget's channel. */
class TambornLabel : public juce::Component,
                     public juce::ValueTree::Listener,
                     public TambornWidgetBase
{
public:
    TambornLabel (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornLabel() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& event) override;
    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;

    juce::ValueTree widgetData;
    juce::String labelText;
    juce::Justification justification { juce::Justification::centred };
    juce::Font labelFont;
    bool hasCustomFont = false;
    bool toggleState = false;

private:
    juce::String colourText;
    juce::String fontColourText;
    float corners = 3.0f;
    int fontStyle = 1;
    int fontSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornLabel)
};
