/*
 * Drives the event sequencer through key presses, property changes and direct cell writes, and
 * compares its cells with the grid that the processor keeps for the channel "steps". openSequencer
 * loads the document and then uses findSequencer to open the editor and fetch the widget. A test
 * that reopens the editor calls findSequencer alone, so the same processor and its grid stay in
 * use.
 */
#include "EditorFixture.h"

#include <TambornEventSequencer.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class EventSequencerWidget : public EditorFixture
{
protected:
    TambornEventSequencer& openSequencer (const juce::String& extra = {})
    {
        load ("form size(300, 300)\neventsequencer bounds(0, 0, 160, 160), channel(\"steps\")" + extra);
        return findSequencer();
    }

    TambornEventSequencer& findSequencer()
    {
        auto& editor = openEditor();
        // JUCE gives keyboard focus only to components that are showing on screen, and the tests
        // ask which cell has it, so the editor needs a window of its own.
        editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor.setVisible (true);

        TambornEventSequencer* found = nullptr;
        for (auto* component : editor.widgetComponents)
            if (auto* sequencer = dynamic_cast<TambornEventSequencer*> (component))
                found = sequencer;
        EXPECT_NE (found, nullptr);
        return *found;
    }

    juce::String gridCell (int column, int row)
    {
        for (auto* grid : processor->sequencerGrids)
            if (grid->channel == "steps")
                return (*grid->columns[column])[row];
        return "<no grid>";
    }

    int gridsOfChannel()
    {
        int count = 0;
        for (auto* grid : processor->sequencerGrids)
            count += grid->channel == "steps" ? 1 : 0;
        return count;
    }
};

TEST_F (EventSequencerWidget, TypingWritesTheGridAndDownWrapsToTheFirstRow)
{
    auto& sequencer = openSequencer();
    // The document line gives no numbers of rows or columns, so these are the widget's defaults.
    ASSERT_EQ (sequencer.getNumRows(), 8);
    ASSERT_EQ (sequencer.getNumColumns(), 2);
    EXPECT_EQ (gridCell (0, 0), "");

    auto* cell = sequencer.getCell (0, 7);
    // The handler is called directly, so the grid receives "6" before the cell's own text has
    // changed.
    sequencer.keyPressed (juce::KeyPress ('6', {}, '6'), cell);
    EXPECT_EQ (gridCell (0, 7), "6");

    // The cell now holds what the key would have typed.
    cell->setText ("6");
    sequencer.keyPressed (juce::KeyPress (juce::KeyPress::downKey), cell);
    EXPECT_EQ (gridCell (0, 7), "6");
    EXPECT_TRUE (sequencer.getCell (0, 0)->hasKeyboardFocus (false));

    sequencer.keyPressed (juce::KeyPress (juce::KeyPress::upKey), sequencer.getCell (0, 0));
    EXPECT_TRUE (sequencer.getCell (0, 7)->hasKeyboardFocus (false));

    sequencer.keyPressed (juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0), sequencer.getCell (0, 7));
    EXPECT_TRUE (sequencer.getCell (1, 7)->hasKeyboardFocus (false)) << "Ctrl+Left on the first column goes to the last";
}

TEST_F (EventSequencerWidget, CellDataAndPrefixes)
{
    auto& sequencer = openSequencer();
    WidgetTree::setProperty (sequencer.node, PropertyIds::colPrefix, juce::Array<juce::var> { "a", "b" }, nullptr);
    WidgetTree::setProperty (sequencer.node, PropertyIds::rowPrefix, juce::Array<juce::var> { "x", "y" }, nullptr);

    // The three items are column, row and text. The cell shows the text trimmed, while the grid
    // keeps its blanks behind the prefix of column 1, giving "b  C4".
    WidgetTree::setProperty (sequencer.node, PropertyIds::celldata, juce::Array<juce::var> { 1, 3, "  C4" }, nullptr);
    EXPECT_EQ (sequencer.getCell (1, 3)->getText(), "C4");
    EXPECT_EQ (gridCell (1, 3), "b  C4");

    sequencer.setCell (1, 0, "1");
    EXPECT_EQ (gridCell (1, 0), "b1") << "the column prefix replaces the row prefix";

    // Column 2 and row 8 are each one past the end. Cell 0, 0 must stay empty, so neither write
    // may be moved to it.
    sequencer.setCell (2, 0, "1");
    sequencer.setCell (0, 8, "1");
    EXPECT_EQ (gridCell (0, 0), "") << "writes outside the grid change nothing";
}

TEST_F (EventSequencerWidget, EditorOpensKeepOneGridPerChannel)
{
    openSequencer();
    processor->setSequencerGridCell (0, 2, "steps", "9");

    for (int open = 0; open < 10; ++open)
    {
        closeEditor();
        findSequencer();
    }

    // Ten reopenings must take up the existing grid: no second grid for the channel, and still 2
    // columns of 8 rows.
    EXPECT_EQ (gridsOfChannel(), 1);
    ASSERT_EQ (processor->sequencerGrids.getFirst()->columns.size(), 2);
    EXPECT_EQ (processor->sequencerGrids.getFirst()->columns[0]->size(), 8);
}

TEST_F (EventSequencerWidget, ValueHighlightsItsRowUntilAColourChanges)
{
    auto& sequencer = openSequencer();
    const auto background = [&] (int row) { return sequencer.getCell (1, row)->findColour (juce::TextEditor::backgroundColourId); };
    const juce::Colour highlight (0xff6495ed);

    // The value is a row index counted from 0, so 2 colours the third row and leaves row 1 white.
    WidgetTree::setNumber (sequencer.node, PropertyIds::value, 2.0f);
    EXPECT_EQ (background (2), highlight);
    EXPECT_EQ (background (1), juce::Colours::white);

    WidgetTree::setString (sequencer.node, PropertyIds::fontColour, "ff202020");
    EXPECT_EQ (background (2), juce::Colours::white);
}
