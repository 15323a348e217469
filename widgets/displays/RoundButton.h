#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small circular push button that broadcasts a change on every press. Named "zoomIn" or
    "zoomOut" it draws a plus or a minus; any other name is drawn as its text (a table number). */
class RoundButton : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    RoundButton (const juce::String& buttonName, juce::Colour buttonColour);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    /** "foreground", "background" or "off". */
    void setStatus (const juce::String& newStatus);
    juce::String getStatus() const { return status; }

    /** 0 or 1; each press advances it. */
    int state = 0;

private:
    juce::String status { "bacground" };
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundButton)
};
