/*
 * Ties a toggling text button to its node. The constructor copies the node's properties into the
 * button; later changes arrive in valueTreePropertyChanged, where a new value touches only the
 * toggle state and the text, and any other property refreshes colours, common properties, texts
 * and tooltip. The text shown is the element of textArray at intValue, so both have to be current
 * before showTextItem runs.
 */
#include "TambornButton.h"

#include "ButtonColours.h"

#include <EditorServices.h>
#include <LookFont.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornButton::TambornButton (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    node.addListener (this);
    // Comes before the lines that read intValue and popupText, which belong to the state these
    // properties set up.
    applyCommonProperties (*this, node);
    showTextItem (intValue);

    // The common properties have read the tooltip's text.
    if (popupText.isNotEmpty())
        setTooltip (popupText);

    setClickingTogglesState (true);
    // The start state is set silently, so that building the button does not look like a click to
    // its listeners.
    setToggleState (intValue != 0, juce::dontSendNotification);

    // The node names a group by text while JUCE wants a number, so the editor supplies an id for
    // the name. A button without a group keeps id 0.
    if (const auto group = WidgetTree::getString (node, PropertyIds::radioGroup); group.isNotEmpty())
        setRadioGroupId (editor.radioGroupIdFor (group));

    auto namesImage = false;
    // The resolve call stands before the ||, so all three images are resolved even after one has
    // succeeded.
    for (const auto* image : { &PropertyIds::imgbuttonon, &PropertyIds::imgbuttonoff, &PropertyIds::imgbuttonover })
        namesImage = resolveImageFile (*this, node, csdFile, *image) || namesImage;

    applyColours (*this, node, true);

    // A legacy form leaves here, so its buttons keep the look-and-feel they inherit.
    if (editor.formStyle() == "legacy")
        return;

    // One resolved image is enough to rule out the flat look.
    const auto isFlat = WidgetTree::getString (node, PropertyIds::style) == "flat" && ! namesImage;

    if (isFlat)
        LookFont::setStyle (editor.widgetFont(), static_cast<int> (WidgetTree::getNumber (node, PropertyIds::fontStyle)));

    LookFont::attach (*this, editor.widgetFont());
    setLookAndFeel (isFlat ? static_cast<juce::LookAndFeel*> (&lookAndFeels->flat) : &lookAndFeels->classic);
}

TambornButton::~TambornButton()
{
    node.removeListener (this);
    // A component has to let go of its look-and-feel before that object may be destroyed.
    setLookAndFeel (nullptr);
}

void TambornButton::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
    {
        // The value counts as on only above 0.9, so 0.5 is off and 1 is on.
        const auto on = WidgetTree::getNumber (node, PropertyIds::value) > 0.9f;
        intValue = on ? 1 : 0;
        // In a radio group the editor has to hear the change so that the others turn off.
        setToggleState (on, getRadioGroupId() != 0 ? juce::sendNotification : juce::dontSendNotification);
        showTextItem (intValue);
        return;
    }

    applyColours (*this, node, true);
    onCommonPropertyChanged (*this, node, property);
    // The lists are rebuilt before showTextItem reads them, otherwise a changed text would show
    // its old wording.
    rebuildChannelAndTextLists (node);
    showTextItem (intValue);
    setTooltip (popupTextForValue (node));
}

void TambornButton::showTextItem (int index)
{
    setButtonText (textArray[index]);
}

// Looks only at the texts in the node; whether the named files exist plays no part.
bool TambornButton::hasNoImages (juce::ValueTree node)
{
    return WidgetTree::getString (node, PropertyIds::imgbuttonoff).isEmpty()
        && WidgetTree::getString (node, PropertyIds::imgbuttonover).isEmpty()
        && WidgetTree::getString (node, PropertyIds::imgbuttonon).isEmpty();
}

void TambornButton::applyColours (juce::TextButton& button, juce::ValueTree node, bool withOutline)
{
    applyButtonColours (button, node);

    if (withOutline)
    {
        // Static, because making an Identifier looks its text up in a shared pool and these names
        // do not change.
        static const juce::Identifier outlineColourKey ("outlinecolour"), outlineThicknessKey ("outlinethickness"),
            cornersKey ("corners");
        auto& properties = button.getProperties();
        properties.set (outlineColourKey, WidgetTree::getString (node, PropertyIds::outlineColour));
        properties.set (outlineThicknessKey, WidgetTree::getNumber (node, PropertyIds::outlineThickness));
        properties.set (cornersKey, WidgetTree::getNumber (node, PropertyIds::corners));
    }

    // Setting component properties does not redraw anything, so a change of outline or corners
    // alone needs this repaint.
    button.repaint();
}
