#include "FixedPictureWidget.h"

FixedPictureWidget::FixedPictureWidget (juce::ValueTree widgetNode, EditorServices& editor, const char* svgText)
    : TambornWidgetBase (&editor),
      node (widgetNode),
      pictureText (svgText)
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
    const auto svg = juce::parseXML (pictureText);
    if (svg == nullptr)
        return;

    if (const auto drawable = juce::Drawable::createFromSVG (*svg))
        drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void FixedPictureWidget::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    onCommonPropertyChanged (*this, node, property);
    repaint();
}
