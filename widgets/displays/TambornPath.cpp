/*
 * Strokes a polyline taken from a flat list of numbers. The node's colour text and points are
 * copied into members at construction and after each property change, and paint builds the path
 * anew from those copies.
 */
#include "TambornPath.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

TambornPath::TambornPath (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode),
      colourText (WidgetTree::getString (widgetNode, PropertyIds::colour)),
      points (WidgetTree::getProperty (widgetNode, PropertyIds::points))
{
    node.addListener (this);
    applyCommonProperties (*this, node);
}

TambornPath::~TambornPath()
{
    node.removeListener (this);
}

juce::Path TambornPath::pathThrough (const juce::var& pointList)
{
    juce::Path path;
    const auto* numbers = pointList.getArray();

    if (numbers == nullptr || numbers->size() < 2)
        return path;

    const auto coordinate = [numbers] (int index) { return static_cast<float> (static_cast<double> (numbers->getReference (index))); };

    path.startNewSubPath (coordinate (0), coordinate (1));
    // Numbers are taken two at a time while a full pair remains: 0, 0, 10, 5, 20 starts at (0, 0),
    // draws to (10, 5) and drops the 20.
    for (int index = 2; index + 1 < numbers->size(); index += 2)
        path.lineTo (coordinate (index), coordinate (index + 1));

    return path;
}

void TambornPath::paint (juce::Graphics& g)
{
    const auto path = pathThrough (points);
    // A path with a start but no line also counts as empty, so a single pair draws nothing.
    if (path.isEmpty())
        return;

    g.setColour (juce::Colour::fromString (colourText));
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void TambornPath::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (const auto current = WidgetTree::getString (node, PropertyIds::colour); current != colourText)
        colourText = current;

    onCommonPropertyChanged (*this, node, property);
    points = WidgetTree::getProperty (node, PropertyIds::points);
    repaint();
}
