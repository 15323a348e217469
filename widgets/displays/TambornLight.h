#pragma once

#include <TambornWidgetBase.h>

/** The "light" widget: a round lamp in the node's colour whose opacity follows the node's
    value from its first change on, so that the black beneath shows through as it dims. */
class TambornLight : public juce::Component,
                     public juce::ValueTree::Listener,
                     public TambornWidgetBase
{
public:
    TambornLight (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornLight() override;

    void paint (juce::Graphics& g) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** 0 at or below 0, 255 at or above 1, else the level times 255 rounded. */
    static juce::uint8 alphaForLevel (float level);

    juce::ValueTree node;
    /** The node's colour at construction; later colour changes are not followed. */
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornLight)
};
