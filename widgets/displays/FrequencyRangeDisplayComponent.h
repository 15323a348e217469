#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The frequency labels along the top of the spectroscope. */
class FrequencyRangeDisplayComponent : public juce::Component
{
public:
    FrequencyRangeDisplayComponent (juce::Colour text, juce::Colour background);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** "441Hz", "2.2kHz", "11.0kHz". */
    static juce::String labelFor (int frequency);

    juce::Colour textColour;
    juce::Colour backgroundColour;
    int minimumFrequency = 0;
    int maximumFrequency = 22050;
    int labelCount = 10;
};
