/*
 * Keeps a displayed keyboard in step with its widget node. The constructor reads the node, listens
 * to it and applies orientation, colours and pressed notes; after a change of any property, those
 * three are applied again from the node's current state. Scroll mode, key width, lowest key and
 * middle C are read in the constructor alone. The pressed notes pass from keyPressed through
 * setKeysPressed into pressedNotes, and the refresh comes after that.
 */
#include "TambornKeyboardDisplay.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

TambornKeyboardDisplay::TambornKeyboardDisplay (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    scrollMode = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::scrollbars));
    keyWidthSetting = WidgetTree::getNumber (node, PropertyIds::keyWidth);

    applyKind();
    setName (WidgetTree::getString (node, PropertyIds::name));
    node.addListener (this);
    applyCommonProperties (*this, node);

    setLowestVisibleKey (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::value)));
    setOctaveForMiddleC (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::middleC)));
    setKeyWidth (keyWidthSetting);
    setScrollButtonsVisible (scrollMode == 1);
    applyColours (node);
    setKeysPressed (node);
}

TambornKeyboardDisplay::~TambornKeyboardDisplay()
{
    node.removeListener (this);
}

void TambornKeyboardDisplay::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    applyKind();
    applyColours (node);
    onCommonPropertyChanged (*this, node, property);
    setKeysPressed (node);
}

void TambornKeyboardDisplay::applyKind()
{
    // Only the exact text "horizontal" lays the keys flat; any other kind, an empty one included,
    // gives the vertical keyboard.
    const auto horizontal = WidgetTree::getString (node, PropertyIds::kind) == "horizontal";
    setOrientation (horizontal ? horizontalKeyboard : verticalKeyboardFacingRight);
}

void TambornKeyboardDisplay::applyColours (juce::ValueTree tree)
{
    const auto colour = [&tree] (const juce::Identifier& property) { return juce::Colour::fromString (WidgetTree::getString (tree, property)); };

    setColour (juce::MidiKeyboardComponent::whiteNoteColourId, colour (PropertyIds::whiteNoteColour));
    setColour (juce::MidiKeyboardComponent::blackNoteColourId, colour (PropertyIds::blackNoteColour));
    setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, colour (PropertyIds::arrowColour));
    setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, colour (PropertyIds::arrowBackgroundColour));
    setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, colour (PropertyIds::keySeparatorColour));
    setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, colour (PropertyIds::mouseOverKeyColour));
    setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, colour (PropertyIds::keyDownColour));
}

// Accepts a list or a single value. A list is copied without repeats, so 60, 64, 60 leaves 60 and
// 64 pressed, and it replaces the earlier notes rather than adding to them.
void TambornKeyboardDisplay::setKeysPressed (juce::ValueTree tree)
{
    const auto keys = WidgetTree::getProperty (tree, PropertyIds::keyPressed);

    if (const auto* array = keys.getArray())
    {
        // An empty list keeps what is shown.
        if (! array->isEmpty())
        {
            juce::Array<int> notes;
            for (const auto& key : *array)
                notes.addIfNotAlreadyThere (static_cast<int> (key));
            pressedNotes = notes;
        }
    }
    else
    {
        // A value that is no list becomes the one pressed note, so 60 releases whatever else was
        // shown.
        pressedNotes = { static_cast<int> (keys) };
    }

    refreshPressedKeys();
}
