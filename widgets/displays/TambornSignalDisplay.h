#pragma once

#include "FrequencyRangeDisplayComponent.h"
#include "RoundButton.h"

#include <TableSamples.h>
#include <TambornWidgetBase.h>

/** Polls the engine's graph displays and draws one variable as a waveform, a spectroscope, a
    scrolling spectrogram or a lissajous trace; zooming stretches the drawing over several
    widths, scrolled by the bar at the bottom. */
class TambornSignalDisplay : public juce::Component,
                             public juce::ValueTree::Listener,
                             public juce::ChangeListener,
                             public juce::Timer,
                             public juce::ScrollBar::Listener,
                             public TambornWidgetBase
{
public:
    TambornSignalDisplay (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornSignalDisplay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    void zoomIn (int steps);
    void zoomOut();

    int getZoom() const noexcept { return zoom; }

    juce::ValueTree node;
    RoundButton zoomInButton { "zoomIn", juce::Colours::white };
    RoundButton zoomOutButton { "zoomOut", juce::Colours::white };
    juce::ScrollBar scrollBar { false };
    FrequencyRangeDisplayComponent frequencyStrip;

private:
    void layoutForZoom();
    void drawWaveform (juce::Graphics& g, int usableHeight);
    void drawLissajous (juce::Graphics& g, int usableHeight);
    void drawSpectroscope (juce::Graphics& g, int usableHeight);
    void addSpectrogramColumn();
    /** The strip reads 0 to the frequency of the last bin at the engine's rate. */
    void labelSpectrum();
    static float pointAt (const TableSamples& points, int index);

    juce::String displayType;
    bool spectrogram = false;
    TableSamples xPoints;
    TableSamples yPoints;
    int pointCount = 512;
    int zoom = 0;
    /** The drawing spans the strip: from leftEdge, where the scroll bar puts both, over the
        strip's width. */
    int drawnWidth = 0;
    int leftEdge = 0;
    int scrollAllowance = 20;
    int lineThickness = 1;
    juce::Colour traceColour;
    juce::Colour backgroundColour;
    int minimum = 0;
    int maximum = 0;
    float skew = 1.0f;
    bool scrollBarShown = false;
    juce::uint32 seenUpdates = 0;
    int appliedUpdateRate = 200;
    juce::Image spectrogramImage { juce::Image::RGB, 512, 300, true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornSignalDisplay)
};
