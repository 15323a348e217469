#pragma once

#include <TambornWidgetBase.h>

/** A widget that shows one constant SVG document stretched over its whole area, ignoring
    the picture's proportions. The port and the screw are made of it. */
class FixedPictureWidget : public juce::Component,
                           public juce::ValueTree::Listener,
                           public TambornWidgetBase
{
public:
    FixedPictureWidget (juce::ValueTree widgetNode, EditorServices& editor, const char* svgText);
    ~FixedPictureWidget() override;

    void paint (juce::Graphics& g) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::ValueTree node;

private:
    const std::shared_ptr<const juce::Drawable> picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedPictureWidget)
};
