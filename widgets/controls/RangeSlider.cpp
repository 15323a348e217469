/*
 * Sends each press on a two-value slider down one of two paths. mouseDown chooses the path, notes
 * where both thumbs lie and keeps the choice in rangeDrag, which mouseDrag and mouseUp follow. One
 * path is the framework's own handling; the other moves both values here, between the editor's
 * begin and end gesture calls. Hovering, pressing and dragging also ask the owner for its value
 * popup.
 */
#include "RangeSlider.h"

#include "TambornRangeSlider.h"

#include <EditorServices.h>

RangeSlider::RangeSlider (TambornRangeSlider& ownerWidget)
    : owner (ownerWidget)
{
}

bool RangeSlider::isVertical() const
{
    return getSliderStyle() == juce::Slider::TwoValueVertical;
}

void RangeSlider::mouseEnter (const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter (event);
    owner.showValuePopup (5000);
}

void RangeSlider::mouseExit (const juce::MouseEvent& event)
{
    juce::Slider::mouseExit (event);
    owner.showValuePopup (10);
}

void RangeSlider::mouseDown (const juce::MouseEvent& event)
{
    const auto radius = static_cast<float> (getLookAndFeel().getSliderThumbRadius (*this));
    const auto length = static_cast<float> (isVertical() ? getHeight() : getWidth());
    // Component y grows downwards while values grow upwards, so a vertical position is measured
    // from the bottom edge.
    const auto position = isVertical() ? static_cast<float> (getHeight()) - event.position.y : event.position.x;

    minimumPosition = static_cast<float> (valueToProportionOfLength (getMinValue())) * length;
    maximumPosition = static_cast<float> (valueToProportionOfLength (getMaxValue())) * length;
    // The press has to lie more than a thumb radius inside both thumbs: with thumbs at 40 and 100
    // and a radius of 8, between 48 and 92. Thumbs closer than two radii leave no room for a range
    // drag.
    rangeDrag = minimumPosition + radius < position && position < maximumPosition - radius;

    // The framework reports its own drags to the editor; this one is reported here, so that
    // the host sees both values change inside a gesture.
    if (rangeDrag)
        owner.owner->beginSliderGesture (*this);
    else
        juce::Slider::mouseDown (event);

    owner.showValuePopup (1000);
}

void RangeSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! rangeDrag)
    {
        if (isEnabled())
            juce::Slider::mouseDrag (event);
        owner.showValuePopup (1000);
        return;
    }

    // The distance runs from the press, not from the previous event, and is added to the positions
    // noted in mouseDown, so rounding does not build up during a drag.
    const auto distance = static_cast<float> (juce::roundToInt (isVertical() ? event.position.y - event.mouseDownPosition.y
                                                                                : event.position.x - event.mouseDownPosition.x));
    const auto length = static_cast<float> (isVertical() ? getHeight() : getWidth());
    const auto moved = isVertical() ? -distance : distance;
    // On a length of 200, thumbs pressed at 40 and 100 and moved by 20 come to proportions 0.3 and
    // 0.6.
    const auto proportionMin = juce::jlimit (0.0f, 1.0f, (minimumPosition + moved) / length);
    const auto proportionMax = juce::jlimit (0.0f, 1.0f, (maximumPosition + moved) / length);
    const auto newMin = proportionOfLengthToValue (proportionMin);
    const auto newMax = proportionOfLengthToValue (proportionMax);

    // A thumb that reaches its limit stops; the other goes on, so the span shrinks.
    if (getMinimum() < newMin)
        setMinValue (newMin, juce::sendNotificationAsync, false);
    if (getMaximum() > newMax)
        setMaxValue (newMax, juce::sendNotificationAsync, false);

    owner.showValuePopup (1000);
}

void RangeSlider::mouseUp (const juce::MouseEvent& event)
{
    if (rangeDrag)
        owner.owner->endSliderGesture (*this);
    else
        juce::Slider::mouseUp (event);
}
