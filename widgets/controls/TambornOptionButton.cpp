/*
 * Shows one text out of a list on a button, picked by the number in the widget's node. The
 * constructor sets the text, images, colours and look; afterwards each change of the node either
 * swaps the text or refreshes the appearance. Clicks are not handled here, so the text moves on
 * only when the node's value does.
 */
#include "TambornOptionButton.h"

#include "TambornButton.h"

#include <EditorServices.h>
#include <LookFont.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornOptionButton::TambornOptionButton (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    node.addListener (this);
    applyCommonProperties (*this, node);
    setButtonText (textArray[intValue]);

    if (const auto tooltip = WidgetTree::getString (node, PropertyIds::popupText); tooltip.isNotEmpty())
        setTooltip (tooltip);

    for (const auto* kind : { "buttonon", "buttonoff", "buttonover" })
        resolveImageFiles (*this, node, csdFile, kind);

    TambornButton::applyColours (*this, node, true);

    // The flat look is used only when the form is not "legacy", the widget asks for "flat" and no
    // images are set; otherwise the button keeps the look it has.
    if (editor.formStyle() != "legacy" && WidgetTree::getString (node, PropertyIds::style) == "flat"
        && TambornButton::hasNoImages (node))
    {
        LookFont::setStyle (editor.widgetFont(), static_cast<int> (WidgetTree::getNumber (node, PropertyIds::fontStyle)));
        LookFont::attach (*this, editor.widgetFont());
        setLookAndFeel (&lookAndFeels->flat);
    }
}

TambornOptionButton::~TambornOptionButton()
{
    node.removeListener (this);
    // The shared looks are a member and go before the TextButton base does, so the button must let
    // go of them first.
    setLookAndFeel (nullptr);
}

void TambornOptionButton::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
    {
        // The value is cut to a whole number and counts from 0: a value of 2 shows the third item.
        intValue = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::value));
        setButtonText (textArray[intValue]);
        return;
    }

    TambornButton::applyColours (*this, node, true);
    onCommonPropertyChanged (*this, node, property);
    setButtonText (textArray[intValue]);
    setTooltip (popupTextForValue (node));
}
