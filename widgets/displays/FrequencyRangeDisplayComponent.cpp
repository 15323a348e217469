#include "FrequencyRangeDisplayComponent.h"

namespace
{
    // Room for one label's box and a gap.
    constexpr int pixelsPerLabel = 40;
}

FrequencyRangeDisplayComponent::FrequencyRangeDisplayComponent (juce::Colour text, juce::Colour background)
    : textColour (text), backgroundColour (background)
{
}

juce::String FrequencyRangeDisplayComponent::labelFor (int frequency)
{
    const juce::String text (frequency);

    if (text.length() <= 3)
        return text + "Hz";

    if (text.length() == 4)
        return text.substring (0, 1) + "." + text.substring (1, 2) + "kHz";

    return text.substring (0, 2) + "." + text.substring (2, 3) + "kHz";
}

void FrequencyRangeDisplayComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);

    if (labelCount <= 0)
        return;

    // Each label stands where its frequency lies along the strip.
    for (int i = 0; i < labelCount; ++i)
    {
        const auto frequency = minimumFrequency + ((maximumFrequency - minimumFrequency) * i) / labelCount;
        g.drawFittedText (labelFor (frequency), (getWidth() * i) / labelCount, 4, 35, 7, juce::Justification::left, 1, 0.0f);
    }
}

void FrequencyRangeDisplayComponent::resized()
{
    // The count follows the width, so a narrow strip keeps at least one label.
    labelCount = juce::jmax (1, getWidth() / pixelsPerLabel);
}
