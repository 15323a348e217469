#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TambornRangeSlider;

/** A two-value slider on which a press between the thumbs drags both of them together; any
    other press moves the nearer thumb as the framework does. */
class RangeSlider : public juce::Slider
{
public:
    explicit RangeSlider (TambornRangeSlider& ownerWidget);

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    bool isRangeDrag() const { return rangeDrag; }

private:
    bool isVertical() const;

    TambornRangeSlider& owner;
    bool rangeDrag = false;
    float minimumPosition = 0.0f;
    float maximumPosition = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSlider)
};
