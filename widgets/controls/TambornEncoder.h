#pragma once

#include <TambornWidgetBase.h>

#include <juce_gui_extra/juce_gui_extra.h>

/** The endless rotary encoder: drawn by itself, it writes its value straight to its engine
    channel and its node, and follows the node's value set by the engine or the host. */
class TambornEncoder : public juce::Component,
                       public juce::ValueTree::Listener,
                       public juce::Label::Listener,
                       public TambornWidgetBase
{
public:
    TambornEncoder (juce::ValueTree node, EditorServices& ownerEditor);
    ~TambornEncoder() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    void labelTextChanged (juce::Label* label) override;

    void showValuePopup (int milliseconds);

    /** The decimals of an increment's shortest number text: 0.01 gives 3, 1 gives 0. */
    static int decimalPlacesForIncrement (double increment);

    bool isMouseOver = false;
    bool showPopup = true;
    juce::Rectangle<float> knobBounds;
    juce::Label captionLabel;
    juce::Label valueLabel;
    float increment = 0.0f;
    float initialValue = 0.0f;
    float currentValue = 0.0f;
    float max = 0.0f;
    float min = 0.0f;
    int lastDragY = 0;
    /** Between a press and its release: the host parameter's gesture is open. */
    bool dragGestureOpen = false;
    int valueTextBox = 0;
    int decimalPlaces = 0;
    float repeatInterval = 0.0f;
    juce::String colour;
    juce::String trackerColour;
    juce::BubbleMessageComponent popupBubble { 250 };
    bool isFlat = false;
    juce::String valuePostfix;
    juce::String popupPrefix;
    juce::String popupPostfix;
    juce::ValueTree widgetData;

private:
    /** The value to the channel, the node and the host parameter. */
    void send (float newValue);
    /** The same as one complete gesture, for changes that are not drags. */
    void sendInGesture (float newValue);
    bool isActive();
    juce::String valueText (int decimals) const;
    void readLookProperties (juce::ValueTree node);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornEncoder)
};
