/*
 * Draws a text on a rounded background and can act as a toggle that writes 0 or 1 to a channel.
 * The constructor copies the node's values into members, and painting uses only those copies. A
 * node change must therefore refresh the matching member before the repaint shows it; corners and
 * font size are read at construction only.
 */
#include "TambornLabel.h"

#include "JustificationFromString.h"

#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Utilities.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornLabel::TambornLabel (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      widgetData (widgetNode)
{
    corners = WidgetTree::getNumber (widgetData, PropertyIds::corners);
    fontStyle = static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::fontStyle));
    labelText = laidOutText (WidgetTree::getString (widgetData, PropertyIds::text));
    colourText = WidgetTree::getString (widgetData, PropertyIds::colour);
    fontColourText = WidgetTree::getString (widgetData, PropertyIds::fontColour);
    fontSize = static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::fontSize));

    setName (WidgetTree::getString (widgetData, PropertyIds::name));
    widgetData.addListener (this);
    // Before the common properties, which take the clicks of an inactive label.
    setInterceptsMouseClicks (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::mouseInteraction)) != 0, true);
    applyCommonProperties (*this, widgetData);
    justification = justificationFromString (WidgetTree::getString (widgetData, PropertyIds::align));

    if (const juce::File fontFile (editor.customFontFile()); editor.customFontFile().isNotEmpty() && fontFile.existsAsFile())
    {
        if (const auto face = loadTypefaceFromFile (fontFile))
        {
            // A face loaded from a file brings its own style, so paint leaves fontStyle aside once
            // this flag is set.
            labelFont = juce::Font (face);
            hasCustomFont = true;
        }
    }
}

TambornLabel::~TambornLabel()
{
    widgetData.removeListener (this);
}

void TambornLabel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour::fromString (colourText));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corners);

    g.setColour (juce::Colour::fromString (fontColourText));
    if (! hasCustomFont)
        labelFont.setStyleFlags (fontStyle);

    // Keeps the text area at least one pixel each way while the label has no size yet.
    const juce::Rectangle<int> area (0, 0, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()));

    // A size of 0 means that the text follows the label's height: a label 30 pixels high uses a 30
    // pixel font, while a size of 14 stays 14 at any height. The scale of 1.0 in the fitted branch
    // keeps glyphs from being squeezed.
    if (fontSize != 0)
    {
        g.setFont (labelFont.withHeight (static_cast<float> (fontSize)));
        g.drawText (labelText, area, justification, false);
    }
    else
    {
        g.setFont (labelFont.withHeight (static_cast<float> (getHeight())));
        g.drawFittedText (labelText, area, justification, 1, 1.0f);
    }
}

void TambornLabel::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    toggleState = ! toggleState;
    // The state flips even when there is no Csound instance to write to, so the next press sends
    // the opposite of what is held here. The first press gives 1.
    if (auto& processor = owner->getProcessor(); processor.csound != nullptr)
        processor.csound->SetChannel (channel.toRawUTF8(), toggleState ? 1.0 : 0.0);
}

void TambornLabel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    justification = justificationFromString (WidgetTree::getString (widgetData, PropertyIds::align));
    labelText = laidOutText (currentDisplayText (widgetData));
    repaint();

    if (property == PropertyIds::fontStyle)
        fontStyle = static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::fontStyle));
    else if (property == PropertyIds::colour)
        colourText = WidgetTree::getString (widgetData, PropertyIds::colour);
    else if (property == PropertyIds::fontColour)
        fontColourText = WidgetTree::getString (widgetData, PropertyIds::fontColour);

    onCommonPropertyChanged (*this, widgetData, property);
    // JUCE repaints later and merges requests, so this one covers the members updated since the
    // first.
    repaint();
}
