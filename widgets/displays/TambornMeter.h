#pragma once

#include <TambornWidgetBase.h>

/** The "hmeter" and "vmeter" widget: a level between 0 and 1 shown as a gradient of the
    meter colours inside a frame, with a cover in the overlay colour (the form's colour when
    the line names none) over the part beyond the level. The orchestra or the host moves it through the node's value. */
class TambornMeter : public juce::Component,
                     public juce::ValueTree::Listener,
                     public TambornWidgetBase
{
public:
    TambornMeter (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The cover over the part of the meter beyond the level. */
    class Overlay : public juce::Component
    {
    public:
        explicit Overlay (juce::Colour overlayColour);
        void paint (juce::Graphics& g) override;

        juce::Colour colour;
    };

    /** The cover's bounds for a level: above it on a vertical meter, right of it on a
        horizontal one. The level is not clamped; a negative side counts as 0. */
    static juce::Rectangle<int> coverBounds (bool vertical, float width, float height, float thickness, float level);

    juce::ValueTree node;
    juce::Colour outlineColour;
    float outlineThickness = 1.0f;
    int cornerSize = 3;
    bool vertical = false;
    juce::Array<juce::Colour> meterColours;
    /** Built once, for the size the meter had when it was made. */
    juce::ColourGradient gradient;
    Overlay overlay;

private:
    void placeCover();
    void buildGradient();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornMeter)
};
