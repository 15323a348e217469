/*
 * Shows a level by uncovering a gradient: paint fills the whole inner area with the meter colours,
 * and a child component hides the part beyond the level. A change of value therefore only moves
 * the cover, through placeCover and coverBounds, and leaves the gradient as it is. The constructor
 * must read the meter colours before it builds the gradient from them. Frame, corners, orientation
 * and meter colours are read at construction, while the cover colour is looked up again on other
 * property changes.
 */
#include "TambornMeter.h"

#include <EditorServices.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    juce::Colour colourProperty (juce::ValueTree node, const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    }

    /** The document's overlayColour, or the form's colour when the line names none, so that
        the part beyond the level never shows the bar through a clear cover. */
    juce::Colour coverColour (juce::ValueTree node, EditorServices& editor)
    {
        if (WidgetTree::getString (node, PropertyIds::overlayColour).isNotEmpty())
            return colourProperty (node, PropertyIds::overlayColour);

        return colourProperty (editor.findWidgetNodeForComponent ("form"), PropertyIds::colour);
    }
}

TambornMeter::Overlay::Overlay (juce::Colour overlayColour)
    : colour (overlayColour)
{
}

void TambornMeter::Overlay::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}

TambornMeter::TambornMeter (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode),
      outlineColour (colourProperty (widgetNode, PropertyIds::outlineColour)),
      outlineThickness (WidgetTree::getNumber (widgetNode, PropertyIds::outlineThickness)),
      cornerSize (static_cast<int> (WidgetTree::getNumber (widgetNode, PropertyIds::corners))),
      vertical (WidgetTree::getString (widgetNode, PropertyIds::orientation) == "vertical"),
      overlay (coverColour (widgetNode, editor))
{
    setName (WidgetTree::getString (node, PropertyIds::name));
    node.addListener (this);
    applyCommonProperties (*this, node);
    placeCover();

    // A meterColour that is no list leaves the array empty, and the gradient is then fully
    // transparent.
    if (const auto* colours = WidgetTree::getProperty (node, PropertyIds::meterColour).getArray())
        for (const auto& colourText : *colours)
            meterColours.add (juce::Colour::fromString (colourText.toString()));

    buildGradient();
    addAndMakeVisible (overlay);
}

TambornMeter::~TambornMeter()
{
    node.removeListener (this);
}

// With a thickness of 1 and a level of 0.25, a vertical meter of 20 by 100 gets a cover at (1, 1)
// of 18 by 73, and a horizontal one of 100 by 20 gets a cover at (26, 1) of 73 by 18.
juce::Rectangle<int> TambornMeter::coverBounds (bool isVertical, float width, float height, float thickness, float level)
{
    // The level is not clamped, but a far one must still give a whole number of pixels.
    const auto whole = [] (float number) { return static_cast<int> (juce::jlimit (-1.0e9f, 1.0e9f, number)); };
    // At level 1 the side along the meter comes to minus twice the thickness, so it is raised to 0
    // and the cover vanishes.
    const auto truncatedSide = [&whole] (float side) { return juce::jmax (0, whole (side)); };

    if (isVertical)
        return { static_cast<int> (thickness), static_cast<int> (thickness),
                 truncatedSide (width - 2.0f * thickness), truncatedSide ((1.0f - level) * height - 2.0f * thickness) };

    return { whole (width * level + thickness), static_cast<int> (thickness),
             truncatedSide ((width - width * level) - 2.0f * thickness), truncatedSide (height - 2.0f * thickness) };
}

void TambornMeter::placeCover()
{
    overlay.setBounds (coverBounds (vertical, static_cast<float> (getWidth()), static_cast<float> (getHeight()),
                                    outlineThickness, WidgetTree::getNumber (node, PropertyIds::value)));
}

void TambornMeter::buildGradient()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto first = meterColours.isEmpty() ? juce::Colours::transparentBlack : meterColours.getFirst();
    const auto last = meterColours.isEmpty() ? juce::Colours::transparentBlack : meterColours.getLast();

    // The vertical gradient runs from the top left corner to the bottom right one; the horizontal
    // one follows the bottom edge, so its colour depends on x alone.
    gradient = vertical ? juce::ColourGradient (first, 0.0f, 0.0f, last, width, height, false)
                        : juce::ColourGradient (first, 0.0f, height, last, width, height, false);

    // The inner stops sit at i / n of the way, n being the number of colours.
    const auto count = meterColours.size();
    // Four colours put the inner two at 0.25 and 0.5, with the last still at 1. One or two colours
    // add no inner stop.
    for (int i = 1; i < count - 1; ++i)
        gradient.addColour (static_cast<double> (i) / count, meterColours[i]);
}

void TambornMeter::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto corner = static_cast<float> (cornerSize);
    const auto t = outlineThickness;

    g.setColour (outlineColour);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, corner);

    // The gradient goes over the filled outline, inset by the thickness, so what stays visible of
    // the first fill is the frame.
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (t, t, width - 2.0f * t, height - 2.0f * t, corner);
}

void TambornMeter::resized()
{
    overlay.setBounds (getLocalBounds());
    placeCover();
}

void TambornMeter::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
    {
        // Returning here spares a value change, the frequent case, the colour lookup and the
        // common property handling below.
        placeCover();
        return;
    }

    // The cover shows a new colour at its next repaint.
    overlay.colour = coverColour (node, *owner);
    onCommonPropertyChanged (*this, node, property);
}
