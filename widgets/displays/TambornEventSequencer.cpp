/*
 * Shows a scrolling grid of text editors and copies what they hold to the processor's sequencer
 * grid for the widget's channel. The constructor works in a fixed order: size the grid, build the
 * cells, colour them, mark the current step, then register the grid. After that, text comes from
 * two sides, key presses in the cells and property changes in the widget's node, and both go
 * through setCell, which updates the shown cell and the stored one together. A desktop-wide focus
 * listener moves the caret to the cell that has the keyboard.
 */
#include "TambornEventSequencer.h"

#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <optional>

namespace
{
    const juce::Identifier columnProperty { "Column" };
    const juce::Identifier rowProperty { "Row" };

    juce::Colour readColour (juce::ValueTree node, const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    }

    int readInt (juce::ValueTree node, const juce::Identifier& property)
    {
        return static_cast<int> (WidgetTree::getNumber (node, property));
    }

    /** The prefix of index from a prefix array; none when the array is shorter. */
    std::optional<juce::String> prefixAt (const juce::var& prefixes, int index)
    {
        // An entry that is present counts even when its text is empty, so callers must test the
        // optional and not the string.
        if (const auto* array = prefixes.getArray(); array != nullptr && juce::isPositiveAndBelow (index, array->size()))
            return (*array)[index].toString();
        return std::nullopt;
    }
}

TambornEventSequencer::TambornEventSequencer (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    setName (WidgetTree::getString (node, PropertyIds::name));
    node.addListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    applyCommonProperties (*this, node);

    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&container, false);

    // The rows are capped first and the columns share what is left of mostCells: 16 rows leave
    // room for 64 columns, 300 rows for 1024 / 300 = 3. Without rows the column count is 0, which
    // also avoids dividing by zero.
    rowCount = juce::jmin (readInt (node, PropertyIds::matrixRows), mostCells);
    columnCount = rowCount > 0 ? juce::jmin (readInt (node, PropertyIds::matrixCols), mostCells / rowCount) : 0;
    orientation = WidgetTree::getString (node, PropertyIds::orientation);
    buildGrid();
    applyColours();
    // Must follow applyColours: both write the cells' background colour, and the later call wins.
    highlightStep();

    applyCellData (WidgetTree::getProperty (node, PropertyIds::celldata));

    auto& processor = editor.getProcessor();
    if (processor.compileResult == 0)
        processor.addSequencerGrid (rowCount, columnCount, channel);

    for (int column = 0; column < columnCount; ++column)
        for (int row = 0; row < rowCount; ++row)
            editor.setSequencerGridCell (column, row, channel, {});
}

TambornEventSequencer::~TambornEventSequencer()
{
    // Both listeners go before the cells do, so neither callback can run against a grid that is
    // being taken apart.
    node.removeListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    cells.clear();
    stepLabels.clear();
}

void TambornEventSequencer::buildGrid()
{
    if (rowCount < 1 || columnCount < 1)
        return;

    const auto width = readInt (node, PropertyIds::width);
    const auto height = readInt (node, PropertyIds::height);
    const auto cellWidthSetting = readInt (node, PropertyIds::cellWidth);
    const auto cellHeightSetting = readInt (node, PropertyIds::cellHeight);
    // Without a set height the rows share the widget's height in whole pixels: 200 over 16 rows
    // gives 12, so 192 are used and 8 stay empty at the bottom.
    const auto cellHeight = cellHeightSetting != 0 ? cellHeightSetting : height / rowCount;
    const auto emphasis = readInt (node, PropertyIds::showStepNumbers);

    if (emphasis > 0)
    {
        for (int row = 0; row < rowCount; ++row)
        {
            auto* label = stepLabels.add (new juce::Label ("Number" + juce::String (row + 1), juce::String (row + 1)));
            label->setBounds (0, row * cellHeight, stepNumberWidth, cellHeight);
            container.addAndMakeVisible (label);

            if (row % emphasis == 0)
            {
                label->setColour (juce::Label::outlineColourId, readColour (node, PropertyIds::outlineColour));
                label->setColour (juce::Label::backgroundColourId, readColour (node, PropertyIds::backgroundColour));
            }
        }
    }

    container.setBounds (0, 0, cellWidthSetting != 0 ? juce::jmax ((columnCount + 1) * cellWidthSetting, 0) : juce::jmax (getWidth(), 0),
                         juce::jmax (rowCount * cellHeight, 0));

    const auto labelsWidth = emphasis > 0 ? stepNumberWidth : 0;
    // The scroll bar and the number strip come off before the width is shared out. For a width of
    // 400, a bar of 8 and a strip of 20, 8 columns get 372 / 8 = 46 pixels each.
    const auto fittingWidth = (width - viewport.getScrollBarThickness() - labelsWidth) / columnCount;
    auto cellWidth = fittingWidth;

    // Rows that end short of the widget's height need no bars. The set cell width reaches the
    // cells only in the last branch; in the other two they keep the fitting width.
    if (rowCount * cellHeight < height)
        viewport.setScrollBarsShown (false, false);
    else if (cellWidthSetting == 0)
        viewport.setScrollBarsShown (true, false);
    else
    {
        viewport.setScrollBarsShown (true, true);
        cellWidth = cellWidthSetting;
    }

    for (int column = 0; column < columnCount; ++column)
    {
        auto* columnCells = cells.add (new juce::OwnedArray<juce::TextEditor>());

        for (int row = 0; row < rowCount; ++row)
        {
            auto* cell = columnCells->add (new juce::TextEditor());
            cell->setMultiLine (false);
            // A caret runs a timer of its own even where it is not shown: only the focused cell has one.
            cell->setCaretVisible (false);
            cell->setJustification (juce::Justification::left);
            // keyPressed is handed only the editor, so each cell carries its own position.
            cell->getProperties().set (columnProperty, column);
            cell->getProperties().set (rowProperty, row);
            cell->addKeyListener (this);
            cell->setBounds (column * cellWidth + labelsWidth, row * cellHeight, cellWidth, cellHeight);
            container.addAndMakeVisible (cell);
        }
    }
}

juce::TextEditor* TambornEventSequencer::getCell (int column, int row) const
{
    if (juce::isPositiveAndBelow (column, cells.size()) && juce::isPositiveAndBelow (row, cells[column]->size()))
        return (*cells[column])[row];
    return nullptr;
}

void TambornEventSequencer::resized()
{
    viewport.setBounds (0, 0, getWidth(), getHeight());
}

void TambornEventSequencer::globalFocusChanged (juce::Component* focusedComponent)
{
    auto* cell = dynamic_cast<juce::TextEditor*> (focusedComponent);

    if (cell == cellWithCaret.getComponent())
        return;

    if (cellWithCaret != nullptr)
        cellWithCaret->setCaretVisible (false);

    // Focus changes arrive from the whole desktop, text editors of other widgets included; only an
    // editor inside the container gets the caret. The pointer turns null by itself when the cell
    // is deleted.
    cellWithCaret = cell != nullptr && container.isParentOf (cell) ? cell : nullptr;

    if (cellWithCaret != nullptr)
        cellWithCaret->setCaretVisible (true);
}

void TambornEventSequencer::applyColours()
{
    const auto background = readColour (node, PropertyIds::backgroundColour);
    const auto font = readColour (node, PropertyIds::fontColour);
    const auto outline = readColour (node, PropertyIds::outlineColour);

    for (auto* column : cells)
    {
        for (auto* cell : *column)
        {
            cell->setColour (juce::TextEditor::backgroundColourId, background);
            cell->setColour (juce::TextEditor::textColourId, font);
            cell->setColour (juce::TextEditor::highlightColourId, readColour (node, PropertyIds::activeCellColour));
            cell->setColour (juce::TextEditor::outlineColourId, outline);
            cell->setColour (juce::CaretComponent::caretColourId, font);
            cell->applyColourToAllText (font);
        }
    }

    const auto emphasis = readInt (node, PropertyIds::showStepNumbers);

    for (int index = 0; index < stepLabels.size(); ++index)
    {
        auto* label = stepLabels[index];
        label->setColour (juce::Label::textColourId, readColour (node, PropertyIds::textColour));

        if (emphasis != 0 && index % emphasis == 0)
        {
            label->setColour (juce::Label::outlineColourId, outline);
            label->setColour (juce::Label::backgroundColourId, background);
        }
    }
}

void TambornEventSequencer::highlightStep()
{
    const juce::MessageManagerLock lock;
    const auto highlight = readColour (node, PropertyIds::highlightColour);
    const auto background = readColour (node, PropertyIds::backgroundColour);
    const auto byRow = orientation == "vertical";

    for (int column = 0; column < cells.size(); ++column)
    {
        for (int row = 0; row < cells[column]->size(); ++row)
        {
            auto* cell = (*cells[column])[row];
            // Steps count from 0. In vertical orientation step 3 lights the whole fourth row,
            // otherwise the fourth column; a step outside the grid lights nothing.
            const auto isCurrent = (byRow ? row : column) == currentStep;
            cell->setColour (juce::TextEditor::backgroundColourId, isCurrent ? highlight : background);
            cell->lookAndFeelChanged();
        }
    }
}

void TambornEventSequencer::setCell (int column, int row, const juce::String& text)
{
    auto gridText = text;

    // Empty text gets no prefix, so clearing a cell empties its grid entry rather than leaving a
    // prefix behind. For 60 with row prefix A and column prefix B the grid gets B60, while the
    // cell shows just 60.
    if (text.isNotEmpty())
    {
        if (const auto prefix = prefixAt (WidgetTree::getProperty (node, PropertyIds::rowPrefix), row))
            gridText = *prefix + text;

        // A column prefix replaces the row prefix rather than adding to it.
        if (const auto prefix = prefixAt (WidgetTree::getProperty (node, PropertyIds::colPrefix), column))
            gridText = *prefix + text;
    }

    if (auto* cell = getCell (column, row))
    {
        cell->setText (text.trimStart(), juce::sendNotification);
        owner->setSequencerGridCell (column, row, channel, gridText);
    }
}

void TambornEventSequencer::applyCellData (const juce::var& cellData)
{
    // The list must have exactly three entries: column, row, text. [2, 0, 60] writes 60 to the top
    // cell of the third column; a list of another length is ignored.
    if (const auto* array = cellData.getArray(); array != nullptr && array->size() == 3)
        setCell (static_cast<int> ((*array)[0]), static_cast<int> ((*array)[1]), (*array)[2].toString());
}

void TambornEventSequencer::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
    {
        currentStep = readInt (node, PropertyIds::value);
        highlightStep();
        return;
    }

    if (property == PropertyIds::celldata)
    {
        applyCellData (WidgetTree::getProperty (node, PropertyIds::celldata));
        return;
    }

    // Changed row or column counts end up here too: the colours are renewed, but the grid keeps
    // the shape it got in the constructor.
    repaint();
    onCommonPropertyChanged (*this, node, property);
    applyColours();
}

bool TambornEventSequencer::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    auto* cell = dynamic_cast<juce::TextEditor*> (originatingComponent);
    if (cell == nullptr)
        return false;

    const int column = cell->getProperties()[columnProperty];
    const int row = cell->getProperties()[rowProperty];
    const auto typed = key.getTextCharacter();

    // The key has not reached the cell yet: the grid gets the text as it will be.
    setCell (column, row, cell->getText() + (typed != 0 ? juce::String::charToString (typed) : juce::String()));

    const auto code = key.getKeyCode();
    const auto ctrl = key.getModifiers().isCtrlDown();

    // Movement wraps at the edges: with 8 columns, ctrl-right from column 7 goes to column 0 of
    // the same row. Without ctrl, left and right stay with the editor for its caret.
    if (ctrl && code == juce::KeyPress::rightKey)
        moveToCell (column + 1 < columnCount ? column + 1 : 0, row);
    else if (ctrl && code == juce::KeyPress::leftKey)
        moveToCell (column > 0 ? column - 1 : columnCount - 1, row);
    else if (code == juce::KeyPress::downKey)
        moveToCell (column, row + 1 < rowCount ? row + 1 : 0);
    else if (code == juce::KeyPress::upKey)
        moveToCell (column, row > 0 ? row - 1 : rowCount - 1);
    else if (code == juce::KeyPress::returnKey)
    {
        setCell (column, row, cell->getText());
        moveToCell (column, row + 1 < rowCount ? row + 1 : 0);
    }

    return false;
}

void TambornEventSequencer::moveToCell (int column, int row)
{
    auto* target = getCell (column, row);
    if (target == nullptr)
        return;

    for (auto* columnCells : cells)
        for (auto* cell : *columnCells)
            if (cell != target)
                cell->setHighlightedRegion ({});

    target->selectAll();

    const auto top = target->getY();
    // Targets in the upper half show the grid from its top. For lower ones the view ends three
    // cell heights past the target's top, which leaves space for two more rows below it: with a
    // height of 200 and cells of 20, row 9 at 180 gives 180 + 60 - 200 = 40.
    viewport.setViewPosition (0, top > getHeight() / 2 ? top + 3 * target->getHeight() - getHeight() : 0);
    // The focus change leads to globalFocusChanged, which moves the caret here.
    target->grabKeyboardFocus();
}
