#pragma once

#include <TambornWidgetBase.h>

/** The XY pad: a ball whose position is two values, carried by two hidden sliders named
    name + "_x" and name + "_y" that the editor listens to. Inside the pad y grows
    downwards; what leaves it (the y slider and label) is mirrored, maximum at the top.
    A right-button drag starts the processor's automator along the dragged line. */
class TambornXYPad : public juce::Component,
                     public juce::ValueTree::Listener,
                     public juce::ChangeListener,
                     public TambornWidgetBase
{
public:
    TambornXYPad (juce::ValueTree node, EditorServices& ownerEditor);
    ~TambornXYPad() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Sends internal values through the sliders and shows them in the labels. */
    void setValues (float x, float y);
    /** Values of a ball corner, clamped to the ranges, sent through setValues and returned. */
    juce::Point<float> positionToValues (juce::Point<float> position);
    juce::Point<float> valueToPosition (float x, float y) const;
    juce::Point<int> constrainBallPosition (juce::Point<int> wanted) const;

    class XYBall : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        juce::Colour colour;
    };

    juce::Colour fontColour, textColour, colour, backgroundColour, ballColour, outlineColour;
    juce::Rectangle<float> valueArea;
    juce::Line<float> automationLine;
    bool isAutomating = false;
    juce::Label xLabel, yLabel;
    juce::Slider xSlider, ySlider;
    float minX = 0.0f, maxX = 1.0f, minY = 0.0f, maxY = 1.0f;
    float valueX = 0.0f, valueY = 0.0f;
    bool isPathDrag = false;
    /** From a press to its release: both host parameters' gestures are open. */
    bool dragGesturesOpen = false;
    juce::Point<float> lastBallPosition;
    juce::Point<float> pressCentre;
    juce::String xPrefix, xPostfix, yPrefix, yPostfix;
    XYBall ball;
    int outlineThickness = 0;
    juce::ValueTree widgetData;

private:
    void readColours (juce::ValueTree node);
    void placeBallFromNode();
    void stopAutomation();
    void setDragGestures (bool open);
    /** A range's span; an empty or inverted range counts as one unit. */
    static float span (float low, float high);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornXYPad)
};
