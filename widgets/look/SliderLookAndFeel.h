#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The number slider's look: one filled bar and a centred value box in the slider's text-box colours. */
class SliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SliderLookAndFeel();
    ~SliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    /** Text colour of the value box, set by the widget from its font colour. */
    juce::Colour textColour { juce::Colours::white };
    /** Height of the value box font; -1 keeps the label's own font. */
    int fontSize = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
};
