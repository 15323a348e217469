#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The panel in which a new preset's name is typed: a one-line entry, Ok and Cancel over an
    optional SVG picture. Ok or Return writes the name into the node's "NEW_PRESET_NAME". */
class TambornPopupWindow : public juce::Component
{
public:
    static inline const juce::Identifier newPresetName { "NEW_PRESET_NAME" };

    TambornPopupWindow (juce::ValueTree widgetNode, const juce::String& svgText, bool showEntry);
    ~TambornPopupWindow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setTreeProperty (const juce::Identifier& property, const juce::String& text);
    void sendPresetName();

    juce::TextButton okButton { "Ok" };
    juce::TextButton cancelButton { "Cancel" };
    juce::TextEditor entry;

private:
    std::shared_ptr<const juce::Drawable> picture;
    bool entryShown = true;
    juce::ValueTree node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornPopupWindow)
};
