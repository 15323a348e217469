/*
 * Paints a circular button whose look depends on its component name and its status text, and turns
 * presses into change messages. A listener reads state to learn which way the press went, and may
 * answer with setStatus, which repaints.
 */
#include "RoundButton.h"

RoundButton::RoundButton (const juce::String& buttonName, juce::Colour buttonColour)
    : colour (buttonColour)
{
    setName (buttonName);
}

void RoundButton::mouseDown (const juce::MouseEvent&)
{
    // Change messages are delivered later from the message loop, so a listener sees state after
    // the toggle below: the first press reads as 1.
    sendChangeMessage();
    state = state == 1 ? 0 : state + 1;
}

void RoundButton::setStatus (const juce::String& newStatus)
{
    status = newStatus;
    repaint();
}

void RoundButton::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto bounds = getLocalBounds().toFloat();

    g.fillAll (juce::Colours::transparentBlack);
    g.setColour (juce::Colour (0xff050f14));
    g.fillEllipse (bounds);

    const auto name = getName();

    // Zoom buttons return early from this branch, so status and colour have no effect on them.
    if (name.contains ("zoom"))
    {
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (204)));
        g.fillEllipse (bounds.reduced (1.0f));
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (0.18f * width, 0.4f * height, 0.65f * width, 0.25f * height, 2.0f);

        if (name == "zoomIn")
            g.fillRoundedRectangle (0.38f * width, 0.2f * height, 0.25f * width, 0.65f * height, 2.0f);

        return;
    }

    // Any status other than "foreground", "off" included, gets the faint fill with an alpha of 76
    // out of 255.
    g.setColour (status == "foreground" ? colour : colour.withAlpha (static_cast<juce::uint8> (76)));
    g.fillEllipse (bounds.reduced (1.0f));

    const auto textColour = colour.contrasting (1.0f);
    g.setColour (textColour);
    g.drawFittedText (name, getLocalBounds(), juce::Justification::centred, 1);

    if (status == "off")
    {
        g.drawLine (0.0f, 0.0f, width, height, 2.0f);
        g.drawLine (0.0f, height, width, 0.0f, 2.0f);
    }
}
