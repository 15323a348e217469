#pragma once

#include "GenTable.h"
#include "RoundButton.h"

/** Fills a table widget with one view per table, stacked at full size, under a shared zoom
    set by two round buttons in the bottom-right corner. Message thread only. */
class TableManager : public juce::Component,
                     public juce::ChangeListener,
                     public juce::ScrollBar::Listener
{
public:
    TableManager();
    ~TableManager() override;

    /** Adds a view; extraListener (the widget) hears its changes as well. */
    GenTable& appendTable (int sampleRate, juce::Colour colour, int genNumber, const juce::var& ampRange,
                           int tableNumber, juce::ChangeListener* extraListener);

    /** Puts a new view of that GEN number in the place of one that no longer fits its table:
        same number, colour, layout and stacking; the old view is deleted. */
    GenTable& replaceTable (GenTable& old, int sampleRate, int genNumber, const juce::var& ampRange,
                            juce::ChangeListener* extraListener);

    /** The first view of that number, else the first view; null without views. */
    GenTable* getTable (int tableNumber);
    int getNumberOfTables() const { return tables.size(); }
    GenTable* getTableAt (int index) { return tables[index]; }

    void setTableSamples (const TableSamples& values, int tableNumber, bool resetRange);
    void setDisplaySamples (const juce::AudioBuffer<float>& buffer, int tableNumber);

    void setAmpRange (const juce::var& ampRange);
    void setGridColour (juce::Colour colour);
    void setBackgroundColour (juce::Colour colour);
    /** View i takes entry i, the last entry when the list is shorter. */
    void setColours (const juce::var& colourTexts);
    void setFill (bool shouldFill);
    /** From the first colour at the top left to the last at the bottom right; none gives transparent black. */
    void setGradient (const juce::Array<juce::Colour>& colours);
    void setOutlineThickness (float thickness);
    void setZoom (double zoom);
    /** Every non-waveform view shows samples start to end. */
    void setRange (double start, double end);
    /** At a position in samples of that table (-1: the first view only). */
    void setScrubberPosition (double position, int tableNumber);
    void showZoomButtons (bool shouldShow);
    /** The widget's "tableConfig": plain numbers overlay, arrays stack their tables. */
    void setTableConfig (const juce::var& layout);

    int getNumberOfTableButtons() const { return tableButtons.size(); }
    RoundButton* getTableButton (int index) { return tableButtons[index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** One view's scroll bar moves every view to the same share of its table. */
    void scrollBarMoved (juce::ScrollBar* scrollbar, double newRangeStart) override;
    void showScrollbars (bool shouldShow);

    RoundButton zoomIn { "zoomIn", juce::Colours::white };
    RoundButton zoomOut { "zoomOut", juce::Colours::white };
    double zoomStep = 0.0;

private:
    void layoutButtons();
    void configure (GenTable& table, int sampleRate, juce::Colour colour, int genNumber, const juce::var& ampRange,
                    int tableNumber, juce::ChangeListener* extraListener);

    void bringTableToFront (RoundButton& button);
    /** The other views follow a waveform view that scrolled with its scrubber. */
    void followScrollingView (const GenTable& source);

    juce::OwnedArray<GenTable> tables;
    juce::OwnedArray<RoundButton> tableButtons;
    juce::var tableConfig;
    bool tableButtonsShown = true;
    juce::Colour backgroundColour { 0xff030a0e };
    bool zoomButtonsShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableManager)
};
