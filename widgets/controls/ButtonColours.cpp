#include "ButtonColours.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

void applyButtonColours (juce::Component& button, juce::ValueTree node)
{
    const auto colourOf = [&node] (const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    };

    button.setColour (juce::TextButton::textColourOffId, colourOf (PropertyIds::fontColour));
    button.setColour (juce::TextButton::buttonColourId, colourOf (PropertyIds::colour));
    button.setColour (juce::TextButton::textColourOnId, colourOf (PropertyIds::onFontColour));
    button.setColour (juce::TextButton::buttonOnColourId, colourOf (PropertyIds::onColour));
}
