#pragma once

#include "ZoomButton.h"

#include <juce_audio_utils/juce_audio_utils.h>

/** A waveform view of a sound file or a block of samples: a visible range that the scroll
    bar, the wheel and the zoom buttons move, a selection made with the mouse and a scrubber
    line. Selections are announced with change messages, in seconds. */
class Soundfiler : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::ScrollBar::Listener,
                   public juce::ChangeListener
{
public:
    Soundfiler (int sampleRate, juce::Colour waveformColour, juce::Colour background);
    ~Soundfiler() override;

    /** Shows the file; a file that is refused empties the view. Returns the loader's note
        for the console: why the file is not shown, or what of it was left out. */
    juce::String loadSoundFile (const juce::File& file);
    void setDisplaySamples (const juce::AudioBuffer<float>& buffer, int rate, int numChannels);
    void setZoom (double newZoom);
    void setRange (juce::Range<double> seconds);
    void setScrubberPosition (double samplePosition);
    double getTotalLength() const;

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool selectionEnabled = true;
    bool showScrubber = true;
    juce::Range<double> visibleRange;
    double zoom = 0.0;
    juce::DrawableRectangle scrubber;
    juce::ScrollBar scrollBar { false };
    bool fileLoaded = false;
    ZoomButton zoomInButton { "zoomIn" };
    ZoomButton zoomOutButton { "zoomOut" };
    juce::AudioFormatManager formatManager;
    float sampleRate = 0.0f;
    float selectionWidth = 0.0f;
    juce::AudioThumbnailCache thumbnailCache { 5 };
    juce::AudioThumbnail thumbnail { 2, formatManager, thumbnailCache };
    juce::Colour colour;
    juce::Colour backgroundColour;
    double selectionLength = 0.0;
    float mouseDownX = 0.0f;
    double selectionStart = 0.0;
    bool monoDisplay = false;

private:
    void showVisibleRange (juce::Range<double> range);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Soundfiler)
};
