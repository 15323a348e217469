#pragma once

#include "SliderThumb.h"

#include <WidgetLookAndFeels.h>
#include <TambornWidgetBase.h>

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

/** The rotary, horizontal and vertical slider widget: an inner juce::Slider, named like the
    widget, that the editor listens to, with a caption, a value bubble, an optional picture
    thumb over a background picture, and an optional filmstrip with its own value label.
    The slider follows its node's value without notifying anybody. */
class TambornSlider : public juce::Component,
                      public juce::ValueTree::Listener,
                      public TambornWidgetBase
{
public:
    TambornSlider (juce::ValueTree node, EditorServices& ownerEditor);
    ~TambornSlider() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;

    void showValuePopup (int milliseconds);
    /** Whether the pointer stands elsewhere than at the last hover event, which it records. */
    bool pointerMoved (const juce::MouseEvent& event);
    /** The filmstrip frame that the current value draws; 0 when there are no frames. */
    int currentFrame();

    juce::ValueTree widgetData;
    /** Shows the widget's text; made when there first is a text to show. */
    std::unique_ptr<juce::Label> captionLabel;
    float velocity = 0.0f;
    float increment = 0.0f;
    float skew = 1.0f;
    float min = 0.0f;
    float max = 1.0f;
    float initialValue = 0.0f;
    float valueTextBox = 0.0f;
    float trackerInsideRadius = 0.0f;
    float trackerOutsideRadius = 0.0f;
    float trackerThickness = 0.0f;
    int decimalPlaces = 0;
    float filmStripRemoveFrom1 = 0.0f;
    float filmStripRemoveFrom2 = 0.0f;
    juce::String kind;
    juce::var sliderBounds;
    /** Made without the framework's default text box, which the slider never keeps. */
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    /** Made on the first showing, with a fade-out of 250 ms. */
    std::unique_ptr<juce::BubbleMessageComponent> popupBubble;
    juce::Image thumbImage;
    juce::Image backgroundImage;
    juce::String valuePostfix;
    juce::String popupPrefix;
    juce::String popupPostfix;
    bool usingFilmStrip = false;
    /** The flat style draws with the shared flat look, in the slider's own font. */
    SharedWidgetLookAndFeels lookAndFeels;
    int filmStripFrames = 31;
    juce::Image filmStripImage;
    int frameWidth = 32;
    int frameHeight = 32;
    juce::Rectangle<float> filmStripBounds { 0.0f, 0.0f, 80.0f, 80.0f };
    /** Only a filmstrip slider shows its value box, so only one makes it. */
    std::unique_ptr<juce::Label> valueLabel;
    SliderThumb thumb { *this };
    bool showPopup = true;
    /** The caption's text colour as last applied, for a caption made later. */
    juce::Colour captionColour;
    /** Screen position of the last hover event over the slider or its thumb. */
    std::optional<juce::Point<int>> lastPointerPosition;

private:
    void configureSlider (const juce::ValueTree& node);
    void loadFilmStrip (const juce::ValueTree& node);
    void loadPictures (const juce::String& thumbName, const juce::String& backgroundName);
    /** The file's picture; one that does not decode is reported and comes back invalid. */
    juce::Image loadPicture (const juce::File& file);
    /** Stores the node's colours and look values, then rebuilds the inner slider's look. */
    void applyColourProperties (const juce::ValueTree& node);
    void storeColourProperties (const juce::ValueTree& node);
    void writeLookProperties (const juce::ValueTree& node);
    void updateValueBox (int valueBoxMode);
    void placeValueBox();
    void setVelocityMode (const juce::ValueTree& node);
    void createValuePopup();
    void createValueLabel();
    juce::Label& showCaption (const juce::String& caption);
    void hideValuePopup();
    void updateShowPopup (const juce::ValueTree& node);
    void layOutRotary (const juce::String& caption);
    void layOutVertical (const juce::String& caption);
    void layOutHorizontal (const juce::String& caption);
    void showValueLabel (juce::Rectangle<int> bounds);
    void onInnerValueChange();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornSlider)
};
