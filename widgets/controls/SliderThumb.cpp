/*
 * Keeps a separate thumb component and the value of a linear slider in step, in both directions.
 * setPositionFromValue places the thumb from a value; for a drag, mouseDown notes where the thumb
 * was gripped and mouseDrag turns the pointer into a position and that into a slider value. Both
 * directions use the owner's size less the thumb's own as the travel, so the ends of the range put
 * the thumb flush with the owner's edges.
 */
#include "SliderThumb.h"

#include "TambornSlider.h"

#include <EditorServices.h>

#include <cmath>

SliderThumb::SliderThumb (TambornSlider& ownerSlider)
    : owner (&ownerSlider)
{
}

SliderThumb::~SliderThumb() = default;

void SliderThumb::setPositionFromValue (double value)
{
    auto& slider = owner->slider;
    const auto proportion = slider.valueToProportionOfLength (value);

    // The top of the owner is y = 0, so a vertical thumb is mirrored: with 100 pixels of travel,
    // proportion 0.25 lies at y = 75. Styles other than these two leave the thumb where it is.
    if (slider.getSliderStyle() == juce::Slider::LinearVertical)
        setTopLeftPosition (getX(), static_cast<int> ((owner->getHeight() - getHeight()) * (1.0 - proportion)));
    else if (slider.getSliderStyle() == juce::Slider::LinearHorizontal)
        setTopLeftPosition (static_cast<int> ((owner->getWidth() - getWidth()) * proportion), getY());
}

void SliderThumb::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    // Measured in the owner's coordinates, because the thumb itself moves under the pointer during
    // a drag.
    const auto mouse = event.getEventRelativeTo (owner).getPosition();
    const auto style = owner->slider.getSliderStyle();

    // The offset is the thumb's edge less the pointer: a thumb at 40 gripped at 46 gives -6.
    // mouseDrag adds it back, so the thumb does not jump to the pointer.
    if (style == juce::Slider::LinearVertical)
        dragOffsetY = getY() - mouse.y;
    else if (style == juce::Slider::LinearHorizontal)
        dragOffsetX = getX() - mouse.x;
    else
        return;

    if (owner->owner != nullptr)
        owner->owner->beginSliderGesture (owner->slider);
}

void SliderThumb::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    auto& slider = owner->slider;
    const auto style = slider.getSliderStyle();
    const auto vertical = style == juce::Slider::LinearVertical;
    if (! vertical && style != juce::Slider::LinearHorizontal)
        return;

    const auto mouse = event.getEventRelativeTo (owner).getPosition();
    const auto extent = vertical ? owner->getHeight() - getHeight() : owner->getWidth() - getWidth();
    // A thumb as large as its owner has no travel, and the proportion below divides by it.
    if (extent <= 0)
        return;

    auto position = static_cast<float> (juce::jlimit (0, extent, vertical ? mouse.y + dragOffsetY : mouse.x + dragOffsetX));

    const auto range = slider.getRange();
    const auto span = juce::jmax (range.getEnd(), range.getStart()) - range.getStart();
    // One increment in pixels: 1 in a span of 10 over 200 pixels is 20, so position 47 has a
    // remainder of 7 and snaps down to 40. With a step below one pixel the truncated remainder is
    // 0 and the position stays.
    const auto step = static_cast<float> (owner->increment / span * extent);

    // A step that is not a positive number (no increment) leaves the position unsnapped.
    if (std::isfinite (step) && step > 0.0f)
        position -= std::trunc (std::fmod (position, step));

    if (vertical)
        setTopLeftPosition (getX(), static_cast<int> (position));
    else
        setTopLeftPosition (static_cast<int> (position), getY());

    // The value comes from the snapped position, mirrored again for a vertical slider so that the
    // top gives the highest value.
    const auto proportion = vertical ? 1.0f - position / static_cast<float> (extent) : position / static_cast<float> (extent);
    slider.setValue (slider.proportionOfLengthToValue (proportion), juce::sendNotificationAsync);

    if (owner->showPopup)
        owner->showValuePopup (500);
}

void SliderThumb::mouseUp (const juce::MouseEvent&)
{
    if (owner->owner != nullptr)
        owner->owner->endSliderGesture (owner->slider);
}

void SliderThumb::mouseEnter (const juce::MouseEvent& event)
{
    // As for the slider: an enter alone is no movement.
    owner->pointerMoved (event);
}

void SliderThumb::mouseMove (const juce::MouseEvent& event)
{
    if (isEnabled() && owner->showPopup && owner->pointerMoved (event))
        owner->showValuePopup (500);
}

void SliderThumb::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());
}
