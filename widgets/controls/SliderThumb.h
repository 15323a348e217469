#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TambornSlider;

/** A picture that stands in for the thumb of a linear slider and drags its value in whole
    steps of the slider's increment. */
class SliderThumb : public juce::Component
{
public:
    explicit SliderThumb (TambornSlider& ownerSlider);
    ~SliderThumb() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Moves the thumb along the slider to where value lies. */
    void setPositionFromValue (double value);

    int dragOffsetY = 0;
    int dragOffsetX = 0;
    TambornSlider* owner = nullptr;
    juce::Image image;
};
