/*
 * Builds a draggable number box and its label from the properties of a widget node, then keeps
 * both in step with that node. The constructor reads the node once, and later changes come in
 * through the value tree callback, where a new value takes a short path and any other property
 * refreshes the appearance and layout. Font size and colours reach the slider through its own
 * look, so the slider has to be told to rebuild its text box after they change.
 */
#include "TambornNumberSlider.h"

#include <EditorServices.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

TambornNumberSlider::TambornNumberSlider (juce::ValueTree widgetNode, EditorServices& editor)
    : TambornWidgetBase (&editor),
      node (widgetNode)
{
    const auto name = WidgetTree::getString (node, PropertyIds::name);
    slider.setName (name);
    layoutText = WidgetTree::getString (node, PropertyIds::text);
    labelPosition = WidgetTree::getString (node, PropertyIds::align);
    setName (name);
    node.addListener (this);

    applyCommonProperties (*this, node);

    look.textColour = juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::fontColour));
    // The look gets its text colour and font size before the slider starts to use it, so the first
    // text box is already built with them.
    applyFontSize();
    slider.setLookAndFeel (&look);

    // The node holds a line break as the two characters backslash and n; the label needs a real
    // one.
    label.setText (layoutText.replace ("\\n", "\n"), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::textColour)));
    addAndMakeVisible (label);
    addAndMakeVisible (slider);

    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    applyColours();
    slider.getProperties().set ("corners", WidgetTree::getNumber (node, PropertyIds::corners));

    slider.setSkewFactor (WidgetTree::getNumber (node, PropertyIds::sliderSkew), false);
    // The range must be set before the value, because the slider clamps to the range it has: with
    // JUCE's default of 0 to 10, a value of 50 would become 10.
    slider.setRange (WidgetTree::getNumber (node, PropertyIds::min), WidgetTree::getNumber (node, PropertyIds::max),
                     WidgetTree::getNumber (node, PropertyIds::increment));
    slider.setValue (WidgetTree::getNumber (node, PropertyIds::value), juce::sendNotificationSync);
    slider.setTooltip (WidgetTree::getString (node, PropertyIds::popupText));

    const auto velocity = WidgetTree::getNumber (node, PropertyIds::velocity);
    // Only a velocity of exactly 1 makes fast drags count for more from the start. With other
    // values the drag is plain, and holding ctrl, alt or command swaps the mode.
    slider.setVelocityBasedMode (velocity == 1.0f);
    slider.setVelocityModeParameters (velocity, 1, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    // A press alone must not move the value; it changes only by the distance dragged.
    slider.setSliderSnapsToMousePosition (false);
    slider.setTextValueSuffix (WidgetTree::getString (node, PropertyIds::valuePostfix));
}

TambornNumberSlider::~TambornNumberSlider()
{
    node.removeListener (this);
    // The look is declared after the slider and is destroyed first, so the slider must drop its
    // pointer to it here.
    slider.setLookAndFeel (nullptr);
}

void TambornNumberSlider::applyFontSize()
{
    const auto fontSize = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::fontSize));
    // A font size of -1 means it follows the node's height less 10, cut to a whole number: a
    // height of 30 gives 20.
    look.fontSize = fontSize != -1 ? fontSize : static_cast<int> (WidgetTree::getNumber (node, PropertyIds::height) - 10.0f);
}

void TambornNumberSlider::applyColours()
{
    const auto colour = juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::colour));
    slider.setColour (juce::Slider::trackColourId, colour);
    slider.setColour (juce::Slider::thumbColourId, colour);
    slider.setColour (juce::Slider::textBoxHighlightColourId, slider.findColour (juce::Slider::textBoxBackgroundColourId));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::fontColour)));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, colour);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::outlineColour)));
    // The slider copies these colours into its text box when it builds it, so the box must be
    // rebuilt to show them.
    slider.lookAndFeelChanged();
}

void TambornNumberSlider::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    // Tests the text from construction, not the label's present text, so a text set later does not
    // change the layout.
    if (layoutText.isEmpty())
    {
        slider.setBounds (0, 0, width, height);
        return;
    }

    if (labelPosition == "above")
    {
        // Subtracting the half from the height gives the odd pixel to the lower part: at height 41
        // the label takes 18, a gap of 2 follows, and the slider takes 21 from y 20.
        label.setBounds (0, 0, width, height / 2 - 2);
        slider.setBounds (0, height / 2, width, height - height / 2);
    }
    else if (labelPosition == "below")
    {
        label.setBounds (0, height / 2, width, height - height / 2);
        slider.setBounds (0, 0, width, height / 2 - 2);
    }
    else if (labelPosition == "left")
    {
        label.setBounds (0, 0, width / 2, height);
        slider.setBounds (width / 2, 0, width / 2, height);
    }
    else if (labelPosition == "right")
    {
        label.setBounds (width / 2, 0, width / 2, height);
        slider.setBounds (0, 0, width / 2, height);
    }
}

void TambornNumberSlider::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == PropertyIds::value)
    {
        // The value came from the node, so the slider's listeners are not told; otherwise they
        // would handle it as a drag by the user.
        slider.setValue (WidgetTree::getNumber (node, PropertyIds::value), juce::dontSendNotification);
        return;
    }

    slider.setTooltip (WidgetTree::getString (node, PropertyIds::popupText));
    applyColours();
    label.setColour (juce::Label::textColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::textColour)));
    onCommonPropertyChanged (*this, node, property);
    labelPosition = WidgetTree::getString (node, PropertyIds::align);
    label.setText (textValue.replace ("\\n", "\n"), juce::dontSendNotification);
    applyFontSize();
    // applyColours has rebuilt the text box already, but before the font size was read again, so
    // it is rebuilt once more.
    slider.lookAndFeelChanged();
    // Called directly because a new align value moves the parts without changing the component's
    // size, and JUCE calls resized only when the size changes.
    resized();
}
