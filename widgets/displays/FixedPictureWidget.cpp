/*
 * Turns the SVG text into a picture once, at construction, and stretches it over the current
 * bounds at each paint; a property change on the node passes through the common handler and then
 * forces a repaint.
 */
#include "FixedPictureWidget.h"

#include <SvgPictures.h>

FixedPictureWidget::FixedPictureWidget (juce::ValueTree widgetNode, EditorServices& editor, const char* svgText)
    : TambornWidgetBase (&editor),
      node (widgetNode),
      picture (SvgPictures::fromText (svgText))
{
    node.addListener (this);
    applyCommonProperties (*this, node);
}

FixedPictureWidget::~FixedPictureWidget()
{
    node.removeListener (this);
}

void FixedPictureWidget::paint (juce::Graphics& g)
{
    if (picture != nullptr)
        SvgPictures::drawStretched (g, *picture, (float) getWidth(), (float) getHeight());
}

void FixedPictureWidget::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    onCommonPropertyChanged (*this, node, property);
    repaint();
}
