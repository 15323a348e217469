/*
 * Shows a small panel over a picture and hands the typed name on by writing it into a value tree
 * node. Nothing is saved here: whoever listens to the node acts on the name. Cancel only hides the
 * panel, so the node stays as it was and the typed text is still there at the next opening.
 */
#include "TambornPopupWindow.h"

#include <SvgPictures.h>

TambornPopupWindow::TambornPopupWindow (juce::ValueTree widgetNode, const juce::String& svgText, bool showEntry)
    : entryShown (showEntry),
      node (widgetNode)
{
    setOpaque (false);

    for (auto* button : { &okButton, &cancelButton })
    {
        // Without the entry, resized only moves Ok, so this size is the one it keeps.
        button->setSize (70, 25);
        // Invisible but clickable: the picture shows where they are.
        button->setAlpha (0.0f);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff00abd1));
    }

    for (const auto colourId : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                                 juce::TextEditor::focusedOutlineColourId })
        entry.setColour (colourId, juce::Colours::transparentBlack);
    entry.setColour (juce::TextEditor::textColourId, juce::Colour (0xffa5a5a5));

    if (entryShown)
    {
        addAndMakeVisible (entry);
        addAndMakeVisible (cancelButton);
    }

    okButton.onClick = [this] { sendPresetName(); };
    entry.onReturnKey = [this] { sendPresetName(); };
    cancelButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (okButton);

    picture = SvgPictures::fromText (svgText);
}

TambornPopupWindow::~TambornPopupWindow() = default;

void TambornPopupWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
    if (picture != nullptr)
        SvgPictures::drawStretched (g, *picture, (float) getWidth(), (float) getHeight());
}

void TambornPopupWindow::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    if (entryShown)
    {
        // In a panel of 300 by 150 the entry starts at y 70 (70.5 cut down) and is 240 wide.
        entry.setBounds (30, static_cast<int> (0.47 * height), width - 60, 18);
        okButton.setBounds (86, 105, 90, 20);
        cancelButton.setBounds (154, 105, 90, 20);
        return;
    }

    // Ok is centred in a bottom strip of at most 50 pixels: at height 150 its centre is at y 125,
    // at height 30 at y 15.
    const auto strip = juce::jmin (height, 50);
    okButton.setCentrePosition (width / 2, height - strip + strip / 2);
}

void TambornPopupWindow::setTreeProperty (const juce::Identifier& property, const juce::String& text)
{
    node.setProperty (property, text, nullptr);
}

void TambornPopupWindow::sendPresetName()
{
    // Listeners run inside this call, so a save started by the name is finished before the panel
    // hides. A value tree reports only real changes, so a listener must clear the property if the
    // same name is to count twice.
    setTreeProperty (newPresetName, entry.getText());
    setVisible (false);
}
