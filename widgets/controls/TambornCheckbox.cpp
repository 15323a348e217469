/*
 * Binds a toggle button to its node. The constructor copies text, group, colours, pictures and
 * start state, and valueTreePropertyChanged keeps the box current afterwards: a new value moves
 * only the tick, any other property reapplies the rest. Shape and corners are handed to the
 * drawing code as component properties, set together with the colours in applyColours.
 */
#include "TambornCheckbox.h"

#include "ButtonColours.h"

#include <EditorServices.h>
#include <LookFont.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornCheckbox::TambornCheckbox (juce::ValueTree node, EditorServices& ownerEditor)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    widgetData.addListener (this);
    setButtonText (WidgetTree::getString (node, PropertyIds::text));

    tooltipText = WidgetTree::getString (node, PropertyIds::popupText);
    setTooltip (tooltipText);

    // Group id 0 is JUCE's "no group", and valueTreePropertyChanged relies on it to tell grouped
    // boxes from single ones.
    if (const auto group = WidgetTree::getString (node, PropertyIds::radioGroup); group.isNotEmpty())
        setRadioGroupId (owner->radioGroupIdFor (group));

    setWantsKeyboardFocus (false);
    LookFont::attach (*this, owner->widgetFont());
    setLookAndFeel (&lookAndFeels->classic);
    applyColours (node);

    applyCommonProperties (*this, node);

    const auto documentPath = owner->getProcessor().documentFile.getFullPathName();
    resolveImageFile (*this, node, documentPath, PropertyIds::imgbuttonon);
    resolveImageFile (*this, node, documentPath, PropertyIds::imgbuttonoff);

    // Only an exact 1 ticks the box at start; later node values tick it above 0.9.
    setToggleState (value == 1.0f, juce::dontSendNotification);
}

TambornCheckbox::~TambornCheckbox()
{
    widgetData.removeListener (this);
    // The box gives up the look-and-feel before the lookAndFeels member is released.
    setLookAndFeel (nullptr);
}

void TambornCheckbox::applyColours (juce::ValueTree node)
{
    static const juce::Identifier shapeKey ("shape"), cornersKey ("corners");
    applyButtonColours (*this, node);
    // Stored as a flag: true for "square" in any letter case, false for every other text, the
    // empty one included.
    getProperties().set (shapeKey, WidgetTree::getString (node, PropertyIds::shape).equalsIgnoreCase ("square"));
    getProperties().set (cornersKey, static_cast<double> (WidgetTree::getNumber (node, PropertyIds::corners)));
}

void TambornCheckbox::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
    {
        // A single box follows its node silently, so that its listeners do not take the change for
        // a click.
        const auto notification = getRadioGroupId() != 0 ? juce::sendNotification : juce::dontSendNotification;
        setToggleState (WidgetTree::getNumber (node, PropertyIds::value) > 0.9f, notification);
    }
    else
    {
        onCommonPropertyChanged (*this, node, property);
        applyColours (node);
        setButtonText (currentDisplayText (node));
        // The tooltip shown follows a new popup text.
        tooltipText = popupTextForValue (node);
        setTooltip (tooltipText);
    }

    // Needed for shape and corners, since writing component properties causes no redraw.
    repaint();
}

// Answers from the field, so assigning tooltipText is enough to change the tooltip.
juce::String TambornCheckbox::getTooltip()
{
    return tooltipText;
}
