#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HandleViewer;

/** One draggable break point of an editable table. Its position is kept normalised to the
    layer's size; every press and drag broadcasts an edit, which writes the table back; the pointer
    entering it broadcasts a change that is no edit. */
class HandleComponent : public juce::Component,
                        public juce::ChangeBroadcaster
{
public:
    static constexpr int ringSize = 15;
    static constexpr int menuDelete = 4;

    HandleComponent (double normalisedX, double normalisedY, int genMagnitude, juce::Colour colour);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** The popup's answer: "Delete" removes the handle unless it is an end handle. */
    void menuItemChosen (int itemId);

    /** Broadcasts a change of the handle's place or state, which the table sends on. */
    void announceEdit();
    /** True once after an edit was announced: what the next broadcast tells is then an edit,
        even when the pointer entered the handle before the broadcast arrived. */
    bool takeEdit();

    /** Pixels in the layer to a normalised position, clamped to 0..1. */
    void setNormalisedPosition (float x, float y);
    bool isRing() const { return getWidth() <= ringSize; }
    bool isFixed() const { return static_cast<bool> (getProperties()["fixedPos"]); }

    double normalisedX = 0.0;
    double normalisedY = 0.0;
    bool on = false;

private:
    HandleViewer* viewer() const;
    HandleComponent* neighbour (int offset) const;
    void detachFromViewer();

    int referenceX = 0;
    int referenceY = 0;
    int genMagnitude = 0;
    juce::Colour colour;
    bool editPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandleComponent)
};
