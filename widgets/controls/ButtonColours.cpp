/*
 * Reads four colour texts from the node, stores each as a colour on the button and calls
 * colourChanged() at most once, after the last store.
 */
#include "ButtonColours.h"

#include <ComponentColours.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

void applyButtonColours (juce::Component& button, juce::ValueTree node)
{
    const auto colourOf = [&node] (const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    };

    // Stored together, so that the button reacts once rather than once per colour.
    bool changed = ComponentColours::store (button, juce::TextButton::textColourOffId, colourOf (PropertyIds::fontColour));
    // The |= does not short-circuit, so this and the later stores run even when an earlier one has
    // already reported a change.
    changed |= ComponentColours::store (button, juce::TextButton::buttonColourId, colourOf (PropertyIds::colour));
    changed |= ComponentColours::store (button, juce::TextButton::textColourOnId, colourOf (PropertyIds::onFontColour));
    changed |= ComponentColours::store (button, juce::TextButton::buttonOnColourId, colourOf (PropertyIds::onColour));

    if (changed)
        button.colourChanged();
}
