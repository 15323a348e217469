#pragma once

#include "HandleViewer.h"

#include <TableSamples.h>

#include <juce_audio_utils/juce_audio_utils.h>

/** One function table inside a table widget: a value view that draws the table's values as a
    curve over a grid, or a waveform view (GEN 1 tables, long tables and sound files) drawn
    through a thumbnail. Message thread only; the values carry their own lock. */
class GenTable : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::ChangeListener
{
public:
    GenTable();
    ~GenTable() override;

    /** The table's colour, signed GEN number and ampRange [minimum, maximum, table, step]. */
    void configureTable (int sampleRate, juce::Colour colour, int genNumber, const juce::var& ampRange);
    void setAmplitudeRange (const juce::var& ampRange);

    /** Replaces the values; a reset shows the whole table. Waveform views ignore it. */
    void setTableSamples (const TableSamples& values, bool resetRange);
    /** Hands long tables or a file's samples to a waveform view. */
    void setDisplaySamples (const juce::AudioBuffer<float>& buffer);

    /** Reads a sound file into a waveform view; a refused file leaves it empty. Returns the
        loader's note for the console. */
    juce::String loadFile (const juce::File& file);
    /** The scrubber line at a fraction of the table. A zoomed view with a scroll bar follows
        it; a waveform view then broadcasts "updateScrollingPosition". */
    void setScrubberPosition (double fraction);
    juce::Rectangle<float> getScrubberBounds() const { return scrubberArea; }
    bool isScrubberShown() const { return scrubberShown; }

    /** In samples; value views only. */
    void setRangeInSamples (double start, double end);
    /** In seconds. */
    void setVisibleRange (juce::Range<double> range);
    void setZoom (double newZoom);
    double getZoom() const { return zoom; }

    /** Value to y in a drawing height, and back; an empty range maps everything to the middle. */
    static float valueToPixel (float height, juce::Range<float> range, float value);
    static float pixelToValue (float height, juce::Range<float> range, float y);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    /** A handle's edit becomes "updateFunctionTable", any other change of a handle "onMouseEnter",
        and is broadcast. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** True once after a handle's edit was broadcast, whatever changeMessage says by then. */
    bool takeEdit();
    /** A waveform view re-broadcasts its current change on a press (not the right button) and a release. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The f statement's texts: "", number, "0", size, GEN number, arguments. A list of one
        entry keeps the stored arguments and only rebuilds the handles. */
    void setTableArguments (const juce::StringArray& arguments);
    /** The handles as GEN arguments: (length, value) pairs for GEN 5 and 7, values for GEN 2. */
    juce::Array<double> buildPFields() const;
    /** Edits beyond what the engine can take leave the table view-only. */
    void setEditable (bool canEdit);
    bool isEditable() const { return editable; }

    /** Shows the horizontal scroll bar under the table; the manager listens to it. */
    void showScrollbar (bool shouldShow);
    bool isScrollbarShown() const { return scrollbarShown; }
    /** Hides the bar and gives up its strip for good: showing it again leaves it without height. */
    void removeScrollbar();

    HandleViewer handleViewer;
    juce::ScrollBar scrollbar { false };
    /** Room left free at the scroll bar's right end for the manager's buttons. */
    int buttonRoom = 0;
    juce::String changeMessage;

    TableSamples copySamples() const { return values; }
    int getNumberOfValues() const { return isWaveformView() ? displayedSamples : values.size(); }
    juce::Range<float> getAmplitudeRange() const { return amplitudeRange; }
    juce::Range<double> getVisibleRange() const { return visibleRange; }
    bool isWaveformView() const { return thumbnail != nullptr; }
    juce::Colour getColour() const { return colour; }
    juce::Colour getScrubberColour() const { return scrubberColour; }
    int getGenNumber() const { return genNumber; }

    void setColour (juce::Colour newColour);
    void setGridColour (juce::Colour newColour);
    void setBackgroundColour (juce::Colour newColour);
    void setFill (bool shouldFill);
    /** The fill of tables of one or two values. */
    void setGradient (const juce::ColourGradient& gradient);
    void setLineThickness (float thickness);

    int tableNumber = 0;
    float quantiseStep = 0.01f;

private:
    void placeHandleLayer();
    int handleLayerHeight() const;
    int scrollbarHeight() const;
    bool scrollbarShown = false;
    int scrollbarAreaHeight = 25;
    void drawGrid (juce::Graphics& g, float drawingHeight);
    void drawCurve (juce::Graphics& g, float drawingHeight);
    void drawToggleStrip (juce::Graphics& g, float drawingHeight);

    TableSamples values;
    /** A waveform view's samples, which only its thumbnail holds. */
    int displayedSamples = 0;
    int sampleRate = 44100;
    int genNumber = 0;
    juce::Colour colour { 0xff00ff00 }, scrubberColour, gridColour { 0xff2d2d2d }, backgroundColour { 0xff0f0f0f };
    juce::Range<float> amplitudeRange { -1.0f, 1.0f };
    juce::Range<double> visibleRange;
    bool fill = true;
    bool showGrid = true;
    float lineThickness = 1.0f;
    juce::StringArray tableArguments;
    juce::ColourGradient fillGradient { juce::Colour (0xffffff00), 0.0f, 0.0f, juce::Colour (0xffff0000), 1.0f, 1.0f, false };
    bool editable = true;
    bool editPending = false;

    juce::Rectangle<float> scrubberArea;
    bool scrubberShown = false;
    double scrubberFraction = 0.0;
    double zoom = 0.0;
    void placeScrubber();
    /** Scrolls to keep the scrubber in sight; near the start the view jumps back to it. */
    void followScrubber();
    /** In seconds. */
    double totalLength() const;

    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache thumbnailCache { 5 };
    std::unique_ptr<juce::AudioThumbnail> thumbnail;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenTable)
};
