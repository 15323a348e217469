#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HandleViewer;

/** One draggable break point of an editable table. Its position is kept normalised to the
    layer's size; every press and drag broadcasts a change, which writes the table back. */
class HandleComponent : public juce::Component,
                        public juce::ChangeBroadcaster
{
public:
    static constexpr int ringSize = 15;
    static constexpr int menuDelete = 4;

    HandleComponent (double normalisedX, double normalisedY, int genMagnitude, juce::Colour colour);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    /** The popup's answer: "Delete" removes the handle unless it is an end handle. */
    void menuItemChosen (int itemId);

    /** Pixels in the layer to a normalised position, clamped to 0..1. */
    void setNormalisedPosition (float x, float y);
    bool isRing() const { return getWidth() <= ringSize; }
    bool isFixed() const { return static_cast<bool> (getProperties()["fixedPos"]); }

    double normalisedX = 0.0;
    double normalisedY = 0.0;
    juce::String status;
    bool on = false;

private:
    HandleViewer* viewer() const;
    HandleComponent* neighbour (int offset) const;
    void detachFromViewer();

    int referenceX = 0;
    int referenceY = 0;
    int genMagnitude = 0;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandleComponent)
};
