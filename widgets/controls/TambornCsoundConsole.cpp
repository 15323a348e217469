/*
 * Shows the engine's text in a read-only-by-feed text editor, polled by a timer instead of being
 * pushed. Each tick asks the owner for the text since consolePosition and hands it to
 * appendConsoleText, which bounds what is added and what is kept. Colours and font come from the
 * widget's node and are applied again whenever one of its properties changes.
 */
#include "TambornCsoundConsole.h"

#include <EditorServices.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornCsoundConsole::TambornCsoundConsole (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      widgetData (widgetNode)
{
    setName (WidgetTree::getString (widgetData, PropertyIds::name));
    // The member is listened to, not the parameter: JUCE keeps listeners per ValueTree object, and
    // the parameter ends with the constructor.
    widgetData.addListener (this);
    applyCommonProperties (*this, widgetData);

    setMultiLine (true, false);
    setScrollbarsShown (true);

    applyColours();
    setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);

    startTimer (100);
    setMonospaced (widgetData);
}

TambornCsoundConsole::~TambornCsoundConsole()
{
    stopTimer();
    widgetData.removeListener (this);
}

void TambornCsoundConsole::applyColours()
{
    const auto fontColour = juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::fontColour));
    setColour (juce::TextEditor::textColourId, fontColour);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromString (WidgetTree::getString (widgetData, PropertyIds::colour)));
    setColour (juce::TextEditor::highlightColourId, fontColour.contrasting (0.5f));
    // The colour ids affect text added later; text already shown keeps its colour until this call.
    applyColourToAllText (fontColour);
}

void TambornCsoundConsole::setMonospaced (juce::ValueTree node)
{
    const auto wanted = WidgetTree::getString (node, PropertyIds::style).contains ("monospaced");
    // isMonospaced starts false, so a node without the style keeps the editor's default font.
    // Later calls skip restyling the whole text unless the style has really changed.
    if (wanted == isMonospaced)
        return;

    isMonospaced = wanted;
    const auto& font = isMonospaced ? monospacedFont : normalFont;
    setFont (font);
    applyFontToAllText (font);
}

void TambornCsoundConsole::timerCallback()
{
    if (const auto newText = owner->consoleTextSince (consolePosition); newText.isNotEmpty())
        appendConsoleText (newText);
}

void TambornCsoundConsole::appendConsoleText (const juce::String& newText)
{
    // Whole lines go, so the first line shown is never cut; trimming to three quarters of
    // the bound keeps it from happening at every line.
    const auto keepLast = [] (const juce::String& text, int count)
    {
        // The search starts count characters before the end, so the result never exceeds count.
        // With "ab\ncd\nef" and 4, it starts at index 4, finds the break at 5 and keeps "ef".
        const auto cut = text.indexOfChar (text.length() - count, '\n');
        return cut < 0 ? text.getLastCharacters (count) : text.substring (cut + 1);
    };

    const auto kept = maximumTextLength * 3 / 4;
    insertTextAtCaret (newText.length() > kept ? keepLast (newText, kept) : newText);

    if (getTotalNumChars() > maximumTextLength)
    {
        setText (keepLast (getText(), kept), false);
        // The next batch goes in at the caret, so the caret must be at the end after the text is
        // replaced.
        moveCaretToEnd();
    }
}

void TambornCsoundConsole::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    applyColours();
    setMonospaced (widgetData);
    repaint();
    onCommonPropertyChanged (*this, widgetData, property);
}
