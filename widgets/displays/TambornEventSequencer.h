#pragma once

#include <TambornWidgetBase.h>

/** A grid of text cells for the events of a step sequence. What the user types goes to the
    processor's grid of the widget's channel; "celldata" writes one cell from the orchestra and
    "value" highlights the current step. */
class TambornEventSequencer : public juce::Component,
                              public juce::ValueTree::Listener,
                              public juce::KeyListener,
                              private juce::FocusChangeListener,
                              public TambornWidgetBase
{
public:
    TambornEventSequencer (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornEventSequencer() override;

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    /** Shows text in the cell and writes it, with the node's prefixes, to the grid. */
    void setCell (int column, int row, const juce::String& text);
    void applyColours();
    void highlightStep();
    void moveToCell (int column, int row);

    /** Most cells a grid has, rows times columns: each is a text editor of its own. Columns
        past it are left out. */
    static constexpr int mostCells = 1024;

    juce::TextEditor* getCell (int column, int row) const;
    int getNumColumns() const noexcept { return columnCount; }
    int getNumRows() const noexcept { return rowCount; }

    juce::ValueTree node;
    juce::Viewport viewport { "SequencerContainer" };

private:
    void buildGrid();
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void applyCellData (const juce::var& cellData);

    int columnCount = 0;
    int rowCount = 0;
    int currentStep = 0;
    juce::Component::SafePointer<juce::TextEditor> cellWithCaret;
    static constexpr int stepNumberWidth = 20;
    juce::Component container;
    juce::OwnedArray<juce::OwnedArray<juce::TextEditor>> cells;
    juce::OwnedArray<juce::Label> stepLabels;
    juce::String orientation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornEventSequencer)
};
