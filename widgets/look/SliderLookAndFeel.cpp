/*
 * Draws a linear slider as one solid block over its whole bounds, whatever its value, and builds
 * the label that shows the value as text. Colours are looked up through the slider, so sliders
 * sharing this look-and-feel can differ. The label copies its colours once, from the slider's
 * style and colours at the moment it is made.
 */
#include "SliderLookAndFeel.h"

#include "ComponentValues.h"

SliderLookAndFeel::SliderLookAndFeel() = default;

SliderLookAndFeel::~SliderLookAndFeel() = default;

void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (width <= 0 || height <= 0)
        return;

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    const auto corners = ComponentValues::integer (slider, "corners", 3);

    // Zero takes the square path; a negative value such as -4 goes the rounded way with its radius
    // raised to 0.
    if (corners != 0)
        g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, (float) juce::jmax (0, corners));
    else
        g.fillRect (x, y, width, height);
}

juce::Label* SliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new juce::Label();
    // The slider's own text-box colour, set below, takes precedence over this one.
    label->setColour (juce::Label::textColourId, textColour);
    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    const auto isBar = slider.getSliderStyle() == juce::Slider::LinearBar
                    || slider.getSliderStyle() == juce::Slider::LinearBarVertical;

    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // In a bar style the text lies over the bar, which shows through a transparent label.
    label->setColour (juce::Label::backgroundColourId,
                      isBar ? juce::Colours::transparentBlack : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // withAlpha replaces the colour's own alpha: the editor is 70% opaque over a bar and fully
    // opaque elsewhere.
    label->setColour (juce::TextEditor::backgroundColourId,
                      slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha (isBar ? 0.7f : 1.0f));
    label->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));

    // With -1 the label keeps its default font.
    if (fontSize != -1)
        label->setFont (juce::Font ((float) fontSize, juce::Font::plain));

    // Ownership passes to the caller.
    return label;
}
