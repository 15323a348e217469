#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The round plus or minus button of the waveform view; a press broadcasts a change. */
class ZoomButton : public juce::Component,
                   public juce::ChangeBroadcaster
{
public:
    explicit ZoomButton (const juce::String& name);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
};
