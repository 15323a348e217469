#pragma once

#include "TableManager.h"

#include <TambornWidgetBase.h>

/** The widget of type "gentable": one view per table that "tableNumber" lists, built from
    the engine's values at construction and refilled when "update" becomes 1. */
class TambornGenTable : public juce::Component,
                        public juce::ValueTree::Listener,
                        public juce::ChangeListener,
                        public TambornWidgetBase
{
public:
    /** Tables of more values than this are shown as waveforms. */
    static constexpr int longestCurve = 48000;

    TambornGenTable (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornGenTable() override;

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Whether an edit of a table of that GEN number and size fits one engine event. */
    static bool fitsOneEvent (int genNumber, int tableSize);

    TableManager tableManager;

private:
    void buildTables();
    void reloadTables();
    void applyLookProperties();
    /** "startPos" and "endPos" in samples, when they changed and name a range. */
    void applyRange();
    /** The engine's values of the table; empty after a failed compile or for a missing table. */
    TableSamples fetchTable (int tableNumber);
    void applyArguments (GenTable& view, const juce::StringArray& arguments);
    void setHandlesVisible (bool shouldShow);
    static int editFieldCount (int genNumber, int tableSize);
    void showLongTable (const TableSamples& values, int tableNumber);
    /** The view's values and handles from the engine's values and f statement. */
    void fillView (GenTable& view, const TableSamples& values, const juce::StringArray& arguments, bool resetRange);
    /** The GEN number a view of the table takes: 1 (a waveform) for a table too long for a curve. */
    static int shownGenNumber (int valueCount, const juce::StringArray& arguments);
    void applyGradient();
    int engineSampleRate();
    /** One line on the engine's console. */
    void say (const juce::String& text);

    juce::ValueTree node;
    juce::var cachedAmpRange, cachedTableColour, cachedTableNumbers;
    double cachedZoom = -1.0;
    double cachedScrubberPosition = 0.0;
    float cachedStart = -1.0f, cachedEnd = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornGenTable)
};
