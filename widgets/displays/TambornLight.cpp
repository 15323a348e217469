/*
 * Paints a lamp whose alpha is worked out from the node's value, at construction and again at each
 * change of that value. The colour member carries the result to paint, and each property change
 * ends in a repaint.
 */
#include "TambornLight.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

TambornLight::TambornLight (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode),
      colour (juce::Colour::fromString (WidgetTree::getString (widgetNode, PropertyIds::colour)))
{
    colour = colour.withAlpha (alphaForLevel (WidgetTree::getNumber (node, PropertyIds::value)));
    node.addListener (this);
    applyCommonProperties (*this, node);
}

TambornLight::~TambornLight()
{
    node.removeListener (this);
}

juce::uint8 TambornLight::alphaForLevel (float level)
{
    if (level <= 0.0f)
        return 0;
    if (level >= 1.0f)
        return 255;
    // The two returns above keep the product within a byte; a level of 0.25 gives 63.75, rounded
    // to 64.
    return static_cast<juce::uint8> (juce::roundToInt (level * 255.0f));
}

void TambornLight::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    g.setColour (juce::Colours::black);
    g.fillEllipse (area);
    g.setColour (colour);
    // The inset by one pixel leaves a black rim even at full opacity.
    g.fillEllipse (area.reduced (1.0f));
}

void TambornLight::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
        colour = colour.withAlpha (alphaForLevel (WidgetTree::getNumber (node, PropertyIds::value)));

    onCommonPropertyChanged (*this, node, property);
    repaint();
}
