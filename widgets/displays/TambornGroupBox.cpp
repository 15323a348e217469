/*
 * Shows a titled frame whose look comes from the widget's node in the value tree. The constructor
 * and each property change follow one path: the three numbers are read into members, then
 * applyAppearance reads the texts and hands colours, title and numbers to the component. The
 * numbers must be read first, because applyAppearance copies the members and does not read them
 * from the node. Closing the popup window goes the other way and writes to the node.
 */
#include "TambornGroupBox.h"

#include <EditorServices.h>
#include <JustificationFromString.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    const juce::Identifier outlineThicknessKey ("outlinethickness");
    const juce::Identifier lineThicknessKey ("linethickness");
    const juce::Identifier cornerSizeKey ("cornersize");

    // The cast drops the fraction, so a stored 2.9 becomes 2.
    int integerProperty (juce::ValueTree node, const juce::Identifier& property)
    {
        return static_cast<int> (WidgetTree::getNumber (node, property));
    }
}

TambornGroupBox::TambornGroupBox (juce::ValueTree widgetNode, EditorServices& editor)
    : juce::GroupComponent (WidgetTree::getString (widgetNode, PropertyIds::name), {}),
      TambornWidgetBase (&editor),
      node (widgetNode)
{
    outlineThickness = integerProperty (node, PropertyIds::outlineThickness);
    lineThickness = integerProperty (node, PropertyIds::lineThickness);
    cornerSize = integerProperty (node, PropertyIds::corners);

    setName (WidgetTree::getString (node, PropertyIds::name));
    node.addListener (this);
    applyCommonProperties (*this, node);
    applyAppearance();

    // The node's document, not the run file an import makes in the private folder.
    resolveImageFiles (*this, node, csdFile, "groupbox");

    // The font is in place before the look-and-feel is installed, so its first use already finds
    // it.
    lookAndFeel.customFont = editor.widgetFont();
    setLookAndFeel (&lookAndFeel);
}

TambornGroupBox::~TambornGroupBox()
{
    node.removeListener (this);
    // lookAndFeel is a member and is destroyed before the base component, which must not keep a
    // pointer to it.
    setLookAndFeel (nullptr);
}

void TambornGroupBox::applyAppearance()
{
    colourText = WidgetTree::getString (node, PropertyIds::colour);
    fontColourText = WidgetTree::getString (node, PropertyIds::fontColour);
    outlineColourText = WidgetTree::getString (node, PropertyIds::outlineColour);
    alignment = WidgetTree::getString (node, PropertyIds::align);

    setColour (juce::TextButton::buttonColourId, juce::Colour::fromString (colourText));
    setColour (juce::GroupComponent::outlineColourId, juce::Colour::fromString (outlineColourText));
    setColour (juce::GroupComponent::textColourId, juce::Colour::fromString (fontColourText));
    setText (WidgetTree::getString (node, PropertyIds::text));
    setTextLabelPosition (justificationFromString (alignment));

    getProperties().set (outlineThicknessKey, outlineThickness);
    getProperties().set (lineThicknessKey, lineThickness);
    getProperties().set (cornerSizeKey, cornerSize);
}

void TambornGroupBox::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    popupWindow.follow (*this, *this, node);

    // Numbers go into the component's properties, which the look-and-feel reads at the
    // next paint; colours, title and justification repaint the box when they change.
    cornerSize = integerProperty (node, PropertyIds::corners);
    outlineThickness = integerProperty (node, PropertyIds::outlineThickness);
    lineThickness = integerProperty (node, PropertyIds::lineThickness);
    // Runs after the three members are refreshed; ahead of them it would publish the old numbers.
    applyAppearance();

    onCommonPropertyChanged (*this, node, property);
}

void TambornGroupBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The visibility is kept in the node, so the closing is recorded there and not on the
    // component alone.
    WidgetTree::setNumber (node, PropertyIds::visible, 0.0f);
}
