/*
 * Draws a disc with a bar across it and, on mouse down, queues a change message that reaches the
 * listeners asynchronously.
 */
#include "ZoomButton.h"

ZoomButton::ZoomButton (const juce::String& name)
    : juce::Component (name)
{
}

void ZoomButton::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void ZoomButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.fillAll (juce::Colours::transparentBlack);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 204));
    g.fillEllipse (0.0f, 0.0f, w, h);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (w * 0.18f, h * 0.4f, w * 0.65f, h * 0.25f, 2.0f);

    // The component's name picks the sign: "zoomIn" gets the upright bar that makes a plus, and
    // any other name stays a minus.
    if (getName() == "zoomIn")
        g.fillRoundedRectangle (w * 0.38f, h * 0.2f, w * 0.25f, h * 0.65f, 2.0f);
}
