/*
 * Loads a text file once, when the widget is built, into an unwrapped scrolling view, and
 * afterwards follows its node's colours and common properties without reading the file again.
 */
#include "TambornTextBox.h"

#include <DocumentFiles.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornTextBox::TambornTextBox (juce::ValueTree node, EditorServices& ownerEditor)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    const auto fileName = WidgetTree::getString (node, PropertyIds::file);
    setName (WidgetTree::getString (node, PropertyIds::name));
    // A ValueTree listener belongs to the tree object it was added to, so it goes on the member,
    // which outlives the constructor; the destructor removes it from the same object.
    widgetData.addListener (this);
    applyCommonProperties (*this, node);

    setMultiLine (true, false);
    setScrollbarsShown (true);

    const auto fontColour = juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::fontColour));
    // Text takes the text colour that is current when it is inserted, so the colours are set
    // before setText.
    setColour (juce::TextEditor::textColourId, fontColour);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::colour)));
    setColour (juce::TextEditor::outlineColourId, juce::Colour());
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour());
    setColour (juce::TextEditor::highlightColourId, fontColour.withAlpha (0.5f));

    const auto textFile = fileBesideDocument (ownerEditor, fileName);
    // An empty name also takes the message branch, with nothing after the colon.
    if (fileName.isNotEmpty() && textFile.existsAsFile())
        setText (laidOutText (textFile.loadFileAsString()), false);
    else
        setText ("Could not open file: " + fileName, true);
}

TambornTextBox::~TambornTextBox()
{
    widgetData.removeListener (this);
}

void TambornTextBox::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    setColour (juce::TextEditor::textColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::fontColour)));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::colour)));
    lookAndFeelChanged();
    repaint();
    onCommonPropertyChanged (*this, node, property);
}
