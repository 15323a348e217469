/*
 * Carries text between an editable field, the widget's node and its string channel. showText fills
 * the field from a file or from the node; sendText takes what the field holds, remembers it for
 * recall, stores it in the node and writes it to the channel. Return, Ctrl+Return, the menu item
 * and a change of the node all lead to sendText, depending on the line mode.
 */
#include "TambornTextEditor.h"

#include <DocumentFiles.h>
#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Utilities.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    enum MenuItem
    {
        // Ids start at 1 because a popup menu returns 0 when it is dismissed without a choice.
        cutItem = 1,
        copyItem,
        pasteItem,
        selectAllItem,
        sendTextItem
    };
}

TambornTextEditor::CustomTextEditor::CustomTextEditor (TambornTextEditor& ownerWidget)
    : juce::TextEditor ({}, 0),
      widget (ownerWidget)
{
}

void TambornTextEditor::CustomTextEditor::addPopupMenuItems (juce::PopupMenu& menu, const juce::MouseEvent*)
{
    // The base class is not called, so these items replace its standard menu;
    // performPopupMenuAction switches on the same ids.
    menu.addItem (cutItem, "Cut");
    menu.addItem (copyItem, "Copy");
    menu.addItem (pasteItem, "Paste");
    menu.addItem (selectAllItem, "Select All");
    menu.addSeparator();
    menu.addItem (sendTextItem, "Send text");
}

void TambornTextEditor::CustomTextEditor::performPopupMenuAction (int menuItemId)
{
    switch (menuItemId)
    {
        case cutItem:       cutToClipboard(); break;
        case copyItem:      copyToClipboard(); break;
        case pasteItem:     pasteFromClipboard(); break;
        case selectAllItem: selectAll(); break;
        case sendTextItem:  widget.sendText(); break;
        default: break;
    }
}

void TambornTextEditor::CustomTextEditor::mouseDoubleClick (const juce::MouseEvent&)
{
    // With the flag off a double click does nothing, since the base class, which would select a
    // word, is not called.
    if (doubleClickTogglesEdit)
        setReadOnly (! isReadOnly());
}

//==============================================================================
TambornTextEditor::TambornTextEditor (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      widgetData (widgetNode)
{
    // One property sets both line mode and word wrap: a non-zero number gives a wrapped multi-line
    // field, and the flag later decides which key sends.
    isMultiLine = WidgetTree::getNumber (widgetData, PropertyIds::wrap) != 0.0f;
    textEditor.setMultiLine (isMultiLine, isMultiLine);

    setName (WidgetTree::getString (widgetData, PropertyIds::name));
    widgetData.addListener (this);
    applyCommonProperties (*this, widgetData);

    if (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::readOnly)) == 1)
        textEditor.setReadOnly (true);

    const auto typeface = WidgetTree::getString (widgetData, PropertyIds::typeface);
    const auto documentFolder = juce::File (csdFile).getParentDirectory();
    // A named typeface is looked up from the document's folder; without a name the editor's custom
    // font is tried, and an empty File stands for none.
    const auto fontFile = typeface.isNotEmpty() ? documentFolder.getChildFile (typeface)
                                                : (editor.customFontFile().isNotEmpty() ? juce::File (editor.customFontFile()) : juce::File());
    if (fontFile != juce::File() && fontFile.existsAsFile())
    {
        juce::String whyNot;

        if (const auto face = loadTypefaceFromFile (fontFile, &whyNot))
        {
            textFont = juce::Font (face).withHeight (WidgetTree::getNumber (widgetData, PropertyIds::fontSize));
            // The field is still empty here, but the call also makes the font current, so the text
            // that showText inserts below takes it.
            textEditor.applyFontToAllText (textFont);
        }
        else if (whyNot.isNotEmpty())
        {
            editor.getProcessor().writeToConsole ("TAMBORN: texteditor " + getName().quoted() + ": the typeface " + fontFile.getFullPathName().quoted()
                                                  + " is no font that can be drawn (" + whyNot + "); the default face is used\n");
        }
    }

    textEditor.doubleClickTogglesEdit = WidgetTree::getNumber (widgetData, PropertyIds::doubleClickTogglesEdit) != 0.0f;

    addAndMakeVisible (textEditor);
    textEditor.setMultiLine (isMultiLine, isMultiLine);
    textEditor.setScrollbarsShown (WidgetTree::getNumber (widgetData, PropertyIds::scrollbars) != 0.0f);
    textEditor.addListener (this);
    textEditor.addKeyListener (this);

    // The colours come before showText because inserted text takes the text colour current at that
    // moment.
    applyColours();
    textEditor.setColour (juce::CaretComponent::caretColourId,
                          juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::caretColour)));

    showText();
    setWantsKeyboardFocus (false);
}

TambornTextEditor::~TambornTextEditor()
{
    textEditor.removeKeyListener (this);
    textEditor.removeListener (this);
    widgetData.removeListener (this);
}

void TambornTextEditor::applyColours()
{
    const auto fontColour = juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::fontColour));
    const auto outline = juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::outlineColour));

    textEditor.setColour (juce::TextEditor::textColourId, fontColour);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::colour)));
    textEditor.setColour (juce::TextEditor::outlineColourId, outline);
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, outline);
    textEditor.setColour (juce::TextEditor::highlightColourId, fontColour.contrasting (0.5f));
}

void TambornTextEditor::showText()
{
    const auto path = WidgetTree::getString (widgetData, PropertyIds::file);
    const auto file = path.isNotEmpty() ? fileBesideDocument (*owner, path) : juce::File();

    // An existing file wins over the node's text. The false argument keeps setText from sending a
    // change message.
    if (path.isNotEmpty() && file.existsAsFile())
        textEditor.setText (laidOutText (file.loadFileAsString()), false);
    else
        textEditor.setText (laidOutText (currentDisplayText (widgetData)), false);
}

void TambornTextEditor::sendText()
{
    const auto text = textEditor.getText();
    sentTexts.add (text);
    // The first of two equal texts stays, compared with case. Sending "a", "b", "a" leaves "a",
    // "b" and index 1, so cursor up then recalls "b" first.
    sentTexts.removeDuplicates (false);
    historyIndex = sentTexts.size() - 1;

    WidgetTree::setString (widgetData, PropertyIds::text, text);
    owner->writeStringChannel (channel, text);
}

void TambornTextEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    applyColours();
    repaint();
    onCommonPropertyChanged (*this, widgetData, property);
    // The field is refilled before sendText, which reads the field and not the node.
    showText();
    textEditor.setReadOnly (static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::readOnly)) == 1);
    sendText();
}

void TambornTextEditor::resized()
{
    textEditor.setBounds (0, 0, getWidth(), getHeight());
}

void TambornTextEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // The field reports a plain Return instead of inserting a break, so multi-line mode inserts it
    // here.
    if (isMultiLine)
        textEditor.insertTextAtCaret ("\n");
    else
        sendText();
}

bool TambornTextEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The description also names held modifiers, so Shift with a cursor key matches as well.
    const auto description = key.getTextDescription();

    if (! isMultiLine)
    {
        const auto last = sentTexts.size() - 1;

        if (description.contains ("cursor up"))
        {
            // The index names the entry to show next. After sending "a", "b", "c" it is 2: cursor
            // up shows "c", then "b", then "a", and stays at 0.
            textEditor.setText (sentTexts[juce::jmax (historyIndex, 0)], true);
            historyIndex = juce::jmax (historyIndex - 1, 0);
        }
        else if (description.contains ("cursor down"))
        {
            // With nothing sent yet, last is -1; an index outside the array yields an empty
            // string, and the outer jmax brings the index back to 0.
            textEditor.setText (sentTexts[juce::jmin (historyIndex, last)], true);
            historyIndex = juce::jmax (0, juce::jmin (historyIndex + 1, last));
        }
    }
    else if (key.getKeyCode() == juce::KeyPress::returnKey && key.getModifiers().isCtrlDown())
    {
        sendText();
    }

    // False hands the key on to the field, which is asked after its key listeners.
    return false;
}
