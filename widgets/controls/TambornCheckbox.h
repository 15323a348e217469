#pragma once

#include <TambornWidgetBase.h>
#include <WidgetLookAndFeels.h>

/** The check-box widget: a toggle drawn as a square or round light, or as two pictures. The
    editor listens to it and writes its host parameter; the box follows its node's value,
    and a grouped box announces a change from the node as a click. */
class TambornCheckbox : public juce::ToggleButton,
                        public juce::ValueTree::Listener,
                        public TambornWidgetBase
{
public:
    TambornCheckbox (juce::ValueTree node, EditorServices& ownerEditor);
    ~TambornCheckbox() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    juce::String getTooltip() override;

    juce::String tooltipText;
    SharedWidgetLookAndFeels lookAndFeels;
    juce::ValueTree widgetData;

private:
    void applyColours (juce::ValueTree node);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornCheckbox)
};
