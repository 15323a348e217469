#pragma once

#include <TambornWidgetBase.h>

/** The "path" widget: a polyline through the (x, y) pairs of the node's points, in the
    widget's own pixels. */
class TambornPath : public juce::Component,
                    public juce::ValueTree::Listener,
                    public TambornWidgetBase
{
public:
    TambornPath (juce::ValueTree widgetNode, EditorServices& editor);
    ~TambornPath() override;

    void paint (juce::Graphics& g) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The line through every complete pair of the points; empty for fewer than two numbers
        or for points that are no array. A last unpaired number is left out. */
    static juce::Path pathThrough (const juce::var& points);

    juce::ValueTree node;
    /** The colour as the node's hexadecimal text; read into a colour at each paint. */
    juce::String colourText;
    juce::var points;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornPath)
};
