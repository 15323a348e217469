#pragma once

#include "RangeSlider.h"

#include <TambornWidgetBase.h>

#include <juce_gui_extra/juce_gui_extra.h>

/** The "hrange" and "vrange" widgets: a two-thumb slider with an optional label and a value
    bubble. The editor, as the slider's listener, sets the "_min" and "_max" host parameters;
    a node change of either value writes both channels directly. */
class TambornRangeSlider : public juce::Component,
                           public juce::ValueTree::Listener,
                           public TambornWidgetBase
{
public:
    TambornRangeSlider (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornRangeSlider() override;

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;

    void setColours (juce::ValueTree widgetNode);
    void setRangeAndValues (juce::ValueTree widgetNode);
    void showValuePopup (int milliseconds);

    RangeSlider slider { *this };
    juce::Label label;
    juce::BubbleMessageComponent bubble { 250 };
    bool vertical = false;
    bool popupEnabled = false;

private:
    void readRange();

    float minimumValue = 0.0f;
    float maximumValue = 1.0f;
    float lowerLimit = 0.0f;
    float upperLimit = 1.0f;
    float increment = 0.01f;
    float skew = 1.0f;
    juce::String popupPrefix;
    juce::String popupPostfix;
    juce::LookAndFeel_V4 plainLook;
    juce::ValueTree node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornRangeSlider)
};
