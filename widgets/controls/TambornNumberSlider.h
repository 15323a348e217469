#pragma once

#include <SliderLookAndFeel.h>
#include <TambornWidgetBase.h>

/** The "nslider" widget: a number box changed by vertical drags, with an optional label
    above, below, left or right of it. The editor, as the slider's listener, sets the host
    parameter. */
class TambornNumberSlider : public juce::Component,
                            public juce::ValueTree::Listener,
                            public TambornWidgetBase
{
public:
    TambornNumberSlider (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornNumberSlider() override;

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;

    juce::Slider slider;
    juce::Label label;
    SliderLookAndFeel look;

private:
    void applyColours();
    void applyFontSize();

    /** The text at construction: whether the label takes room never changes. */
    juce::String layoutText;
    juce::String labelPosition;
    juce::ValueTree node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornNumberSlider)
};
