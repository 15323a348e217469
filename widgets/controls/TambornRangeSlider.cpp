/*
 * Shows a two-thumb JUCE slider driven by one node of the widget tree, with a caption under or
 * beside it and a bubble that reports both values. The constructor reads the range and values
 * through readRange(), lets the two channels override the values and sets the slider without
 * notifying. Later node changes arrive in valueTreePropertyChanged(): a new minimum or maximum
 * value goes through setRangeAndValues() to the slider and to Csound, while other properties
 * refresh caption, tooltip and colours. The bubble is a child of a host that the editor supplies,
 * so the destructor has to take it out again.
 */
#include "TambornRangeSlider.h"

#include <EditorServices.h>
#include <LookFont.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // Turns a typed backslash followed by n into a real line break, so one line of widget text can
    // spread over several.
    juce::String withLineBreaks (const juce::String& text)
    {
        return text.replace ("\\n", "\n");
    }
}

TambornRangeSlider::TambornRangeSlider (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    const auto name = WidgetTree::getString (node, PropertyIds::name);
    setName (name);
    slider.setName (name);
    node.addListener (this);

    applyCommonProperties (*this, node);

    vertical = WidgetTree::getString (node, PropertyIds::kind) != "horizontal";
    slider.setSliderStyle (vertical ? juce::Slider::TwoValueVertical : juce::Slider::TwoValueHorizontal);
    addAndMakeVisible (slider);

    readRange();

    // The channels hold what the orchestra set since the node last followed them; the
    // slider starts there and sends nothing.
    if (const auto* channels = WidgetTree::getProperty (node, PropertyIds::channel).getArray(); channels != nullptr && channels->size() == 2)
    {
        // A channel that gives no reading leaves the node's own value in place.
        minimumValue = editor.readControlChannel (channels->getReference (0).toString()).value_or (minimumValue);
        maximumValue = editor.readControlChannel (channels->getReference (1).toString()).value_or (maximumValue);
    }

    // The range goes in before the values, as JUCE constrains the thumbs to whatever range is set
    // at that moment.
    slider.setRange (lowerLimit, upperLimit, increment);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setSkewFactor (skew, false);
    slider.setMinAndMaxValues (minimumValue, maximumValue, juce::dontSendNotification);

    addChildComponent (label);
    setColours (node);

    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::white);
    bubble.setBounds (0, 0, 50, 20);
    bubble.setAlwaysOnTop (true);
    // The bubble is a member here but a child of the editor's host, so the widget's own bounds do
    // not clip it.
    editor.valueBubbleHost().addChildComponent (bubble);

    if (editor.formStyle() != "legacy")
    {
        if (WidgetTree::getString (node, PropertyIds::style) == "flat")
            slider.setLookAndFeel (&plainLook);

        popupPrefix = WidgetTree::getString (node, PropertyIds::popupPrefix);
        popupPostfix = WidgetTree::getString (node, PropertyIds::popupPostfix);
        const auto popup = WidgetTree::getString (node, PropertyIds::popupText);
        // A popup text of "0" switches the bubble off even with a prefix or postfix; otherwise one
        // of the three texts is enough. An empty text with a postfix of "Hz" switches it on. The
        // legacy form style skips this block and keeps the bubble off.
        popupEnabled = popup != "0" && (popup.isNotEmpty() || popupPrefix.isNotEmpty() || popupPostfix.isNotEmpty());
        resized();
    }
}

TambornRangeSlider::~TambornRangeSlider()
{
    node.removeListener (this);
    // plainLook is declared after the slider and so is destroyed before it; the slider must let go
    // of it here.
    slider.setLookAndFeel (nullptr);
    if (auto* host = bubble.getParentComponent())
        host->removeChildComponent (&bubble);
}

// Fills the members from the node without touching the slider, so callers must pass them on.
// Limits of 5 and 5 become 5 to 6, and 10 to 0 becomes 10 to 11. The negated tests also catch NaN.
void TambornRangeSlider::readRange()
{
    minimumValue = WidgetTree::getNumber (node, PropertyIds::minValue);
    maximumValue = WidgetTree::getNumber (node, PropertyIds::maxValue);
    lowerLimit = WidgetTree::getNumber (node, PropertyIds::min);
    upperLimit = WidgetTree::getNumber (node, PropertyIds::max);
    increment = WidgetTree::getNumber (node, PropertyIds::increment);
    skew = WidgetTree::getNumber (node, PropertyIds::sliderSkew);

    // A range of no length or a skew of 0 or less has the slider's two values chase each
    // other from one message to the next: they get the single slider's fallbacks.
    if (! (upperLimit > lowerLimit))
        upperLimit = lowerLimit + 1.0f;

    if (! (skew > 0.0f))
        skew = 1.0f;
}

void TambornRangeSlider::resized()
{
    const auto text = withLineBreaks (WidgetTree::getString (node, PropertyIds::text));
    const auto width = getWidth();
    const auto height = getHeight();

    if (text.isEmpty())
    {
        slider.setBounds (0, 0, width, height);
        return;
    }

    label.setText (text, juce::dontSendNotification);
    label.setVisible (true);

    if (vertical)
    {
        label.setBounds (0, height - 20, width, 20);
        label.setJustificationType (juce::Justification::centred);
        slider.setBounds (0, 4, width, height - 20);
    }
    else
    {
        label.setSize (label.getWidth(), height);
        // A text 40 pixels wide gives 50. In a widget 300 wide the slider then starts at 50 and is
        // 300 - 55 = 245 wide, which leaves 5 pixels free at the right.
        const auto textWidth = std::ceil (LookFont::labelTextWidth (label, text)) + 10.0f;
        label.setBounds (0, 0, static_cast<int> (textWidth), height);
        slider.setBounds (static_cast<int> (textWidth), 0, static_cast<int> (static_cast<float> (width) - 1.1f * textWidth), height);
    }
}

void TambornRangeSlider::setColours (juce::ValueTree widgetNode)
{
    const auto colour = [&widgetNode] (const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (widgetNode, property));
    };
    const auto fontColour = colour (PropertyIds::fontColour);

    slider.setColour (juce::Slider::thumbColourId, colour (PropertyIds::colour));
    slider.setColour (juce::Slider::backgroundColourId, colour (PropertyIds::trackerBackgroundColour));
    slider.setColour (juce::Slider::trackColourId, colour (PropertyIds::trackerColour));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, colour (PropertyIds::outlineColour));
    slider.setColour (juce::Slider::textBoxTextColourId, fontColour);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::black);
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::white);
    slider.setColour (juce::TextEditor::textColourId, fontColour);
    slider.setColour (juce::Label::textColourId, fontColour);
    slider.setColour (juce::Label::backgroundColourId, juce::Colour (0xff050f14));
    slider.setColour (juce::Label::outlineColourId, juce::Colour (0xff050f14));
    label.setColour (juce::Label::textColourId, colour (PropertyIds::textColour));
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // Has the slider rebuild its inner parts once all the colours are in.
    slider.lookAndFeelChanged();
}

// Repeats the constructor's order of range, skew and values. As the slider is told not to notify,
// the two values are written to the Csound channels here, provided an instance exists.
void TambornRangeSlider::setRangeAndValues (juce::ValueTree)
{
    readRange();
    slider.setRange (lowerLimit, upperLimit, increment);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setSkewFactor (skew, false);
    slider.setMinAndMaxValues (minimumValue, maximumValue, juce::dontSendNotification);

    if (auto& processor = owner->getProcessor(); processor.csound != nullptr)
    {
        processor.csound->SetChannel (channelArray[0].toRawUTF8(), static_cast<double> (minimumValue));
        processor.csound->SetChannel (channelArray[1].toRawUTF8(), static_cast<double> (maximumValue));
    }
}

void TambornRangeSlider::showValuePopup (int milliseconds)
{
    if (! popupEnabled)
        return;

    // A fixed text wins over the built one. Channels "lo" and "hi" at 20 and 440.5 with the
    // postfix " Hz" give "lo: 20.00 Hz" and "hi: 440.50 Hz" on two lines.
    auto text = withLineBreaks (popupText);
    if (text.isEmpty())
        text = channelArray[0] + ": " + popupPrefix + juce::String (slider.getMinValue(), 2) + popupPostfix + "\n"
             + channelArray[1] + ": " + popupPrefix + juce::String (slider.getMaxValue(), 2) + popupPostfix;

    juce::AttributedString attributed;
    attributed.append (text, juce::Font (13.0f), juce::Colours::black);
    bubble.showAt (&slider, attributed, milliseconds);
}

void TambornRangeSlider::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // A value change returns early, as it affects neither caption nor colours. The range is reread
    // along with the values.
    if (property == PropertyIds::minValue || property == PropertyIds::maxValue)
    {
        setRangeAndValues (node);
        return;
    }

    const auto text = currentDisplayText (node);
    label.setText (text, juce::dontSendNotification);
    label.setVisible (text.isNotEmpty());
    slider.setTooltip (popupTextForValue (node));
    onCommonPropertyChanged (*this, node, property);
    setColours (node);
}
