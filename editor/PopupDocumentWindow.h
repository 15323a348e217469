#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows one plant widget outside the main panel. The image and group-box widgets it
    holds listen to it and show or hide it from their visible property; its close button
    hides it and sets that property to 0. */
class PopupDocumentWindow : public juce::DocumentWindow,
                            public juce::ChangeBroadcaster
{
public:
    PopupDocumentWindow (const juce::String& title, juce::Colour background);
    ~PopupDocumentWindow() override;

    /** The background, then the title bar with the window's name. */
    void paint (juce::Graphics& g) override;
    void closeButtonPressed() override;
    /** The widget fills the content area, wherever its node places it. */
    void childBoundsChanged (juce::Component* child) override;

    juce::Colour backgroundColour;
    /** The node of the widget the window shows. */
    juce::ValueTree widgetTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDocumentWindow)
};
