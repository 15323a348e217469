/*
 * Turns drags, wheel moves, double clicks and typed numbers into one current value, and draws it
 * as a knob that can turn without end. User changes go through send, which writes the engine
 * channel, then the node, then the host parameter; drags share one gesture from press to release,
 * while wheel and typed changes each get their own. Changes made to the node from elsewhere come
 * back through valueTreePropertyChanged, which updates the display without sending. resized
 * chooses the layout and leaves knobBounds for paint, so it has to run before the knob can be
 * drawn.
 */
#include "TambornEncoder.h"

#include <EditorServices.h>
#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <cmath>

namespace
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Rounds halves away from zero, in double precision: 0.125 with two decimals becomes 12.5,
    // then 13, then 0.13, and -0.125 becomes -0.13. Fewer than one decimal rounds to a whole
    // number.
    float roundedTo (float number, int decimals)
    {
        const auto scale = decimals < 1 ? 1.0 : std::pow (10.0, decimals);
        const auto scaled = static_cast<double> (number) * scale;
        return static_cast<float> ((number > 0.0f ? std::floor (scaled + 0.5) : std::ceil (scaled - 0.5)) / scale);
    }
}

TambornEncoder::TambornEncoder (juce::ValueTree node, EditorServices& ownerEditor)
    : TambornWidgetBase (&ownerEditor),
      widgetData (node)
{
    // This must come before showPopup is worked out below, which needs valueTextBox.
    readLookProperties (node);
    repeatInterval = WidgetTree::getNumber (node, PropertyIds::repeatInterval);

    setName (WidgetTree::getString (node, PropertyIds::name));
    widgetData.addListener (this);
    applyCommonProperties (*this, node);

    min = WidgetTree::getNumber (node, PropertyIds::min);
    max = WidgetTree::getNumber (node, PropertyIds::max);
    increment = WidgetTree::getNumber (node, PropertyIds::increment);
    // Read as a double, not taken from the float member: 0.01 held as a float widens to about
    // 0.00999999977, whose longer text would give a different count.
    decimalPlaces = decimalPlacesForIncrement (static_cast<double> (WidgetTree::getProperty (node, PropertyIds::increment)));
    initialValue = currentValue = WidgetTree::getNumber (node, PropertyIds::value);

    valuePostfix = WidgetTree::getString (node, PropertyIds::valuePostfix);
    popupPrefix = WidgetTree::getString (node, PropertyIds::popupPrefix);
    popupPostfix = WidgetTree::getString (node, PropertyIds::popupPostfix);
    const auto popup = WidgetTree::getString (node, PropertyIds::popupText);
    // The text "0" turns the bubble off. Otherwise it is shown if any of the three texts is set,
    // or if valueTextBox is not 1. The popup text itself only takes part in this test; the
    // bubble's words come from buildPopupText.
    showPopup = popup != "0"
             && (popup.isNotEmpty() || popupPrefix.isNotEmpty() || popupPostfix.isNotEmpty() || valueTextBox != 1);

    addAndMakeVisible (captionLabel);
    addAndMakeVisible (valueLabel);
    valueLabel.setText (valueText (decimalPlaces), juce::dontSendNotification);

    popupBubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::white);
    popupBubble.setBounds (0, 0, 50, 20);
    // The bubble is a child of the host, not of the encoder, because a child is clipped to its
    // parent's bounds. It is still a member here, so its lifetime is the encoder's.
    owner->valueBubbleHost().addChildComponent (popupBubble);
    popupBubble.setAlwaysOnTop (true);

    valueLabel.setEditable (true);
    valueLabel.addListener (this);
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    valueLabel.setColour (juce::Label::outlineColourId, juce::Colour (0xfff5f5f5));
    isFlat = WidgetTree::getString (node, PropertyIds::style) == "flat";
    // The layout depends on textValue and valueTextBox as well as on the size, so it is run here
    // and not left to a size change.
    resized();
}

TambornEncoder::~TambornEncoder()
{
    widgetData.removeListener (this);
}

int TambornEncoder::decimalPlacesForIncrement (double step)
{
    // The count is the length of the text less one, so 0.005, five characters long, gives 4.
    return juce::String (step).length() - 1;
}

// Shared by the constructor and by later node changes. The range, increment and repeat interval
// are not read here; the constructor reads them once.
void TambornEncoder::readLookProperties (juce::ValueTree node)
{
    valueTextBox = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::valueTextBox));
    colour = WidgetTree::getString (node, PropertyIds::colour);
    trackerColour = WidgetTree::getString (node, PropertyIds::trackerColour);
    textValue = WidgetTree::getString (node, PropertyIds::text);
    captionLabel.setColour (juce::Label::textColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::textColour)));
    valueLabel.setColour (juce::Label::textColourId, juce::Colour::fromString (WidgetTree::getString (node, PropertyIds::fontColour)));
}

juce::String TambornEncoder::valueText (int decimals) const
{
    return juce::String (currentValue, decimals) + valuePostfix;
}

bool TambornEncoder::isActive()
{
    // Read from the node at each call, so a change takes effect at the next mouse event.
    return static_cast<int> (WidgetTree::getNumber (widgetData, PropertyIds::active)) == 1;
}

void TambornEncoder::send (float newValue)
{
    auto& processor = owner->getProcessor();
    if (processor.csound != nullptr)
        processor.csound->SetChannel (channel.toRawUTF8(), static_cast<double> (newValue));

    // Leaving this listener out stops the write from coming back through valueTreePropertyChanged;
    // other listeners of the node still hear of it.
    widgetData.setPropertyExcludingListener (this, PropertyIds::value, static_cast<double> (newValue), nullptr);
    owner->followParameterValue (getName(), newValue);
}

void TambornEncoder::sendInGesture (float newValue)
{
    owner->beginParameterGesture (getName());
    send (newValue);
    owner->endParameterGesture (getName());
}

void TambornEncoder::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The value box is the middle third of the width, 15 pixels high at the bottom edge.
    const juce::Rectangle<int> valueBox (getWidth() / 3, getHeight() - 15, getWidth() / 3, 15);

    const auto showValueBox = [&]
    {
        valueLabel.setVisible (true);
        valueLabel.setBounds (valueBox);
        valueLabel.setJustificationType (juce::Justification::centred);
        valueLabel.setText (valueText (3), juce::dontSendNotification);
    };

    if (textValue.isNotEmpty())
    {
        captionLabel.setText (textValue, juce::dontSendNotification);
        captionLabel.setJustificationType (juce::Justification::centred);
        captionLabel.setVisible (true);

        if (valueTextBox > 0)
        {
            captionLabel.setBounds (0, 0, getWidth(), 20);
            showValueBox();
            // In a 100 by 100 widget the caption takes the top 20 pixels, the knob spans 20 to 80
            // and the value box starts at 85.
            knobBounds = { 20.0f, 20.0f, w - 40.0f, h - 40.0f };
        }
        else
        {
            captionLabel.setBounds (0, getHeight() - 20, getWidth(), 20);
            valueLabel.setVisible (false);
            knobBounds = { 10.0f, 0.0f, w - 20.0f, h - 20.0f };
        }
    }
    else
    {
        captionLabel.setVisible (false);
        if (valueTextBox < 1)
        {
            valueLabel.setVisible (false);
            knobBounds = { 0.0f, 0.0f, w, h };
        }
        else
        {
            showValueBox();
            knobBounds = { 0.0f, 0.0f, w - 20.0f, h - 20.0f };
        }
    }

    repaint();
}

void TambornEncoder::paint (juce::Graphics& g)
{
    // The radius fits the shorter side of knobBounds, less a margin of 2. Only the size and top of
    // knobBounds count: the knob is centred across the whole widget. The angle below is one full
    // turn per repeat interval, so with an interval of 10, values 2.5 and 12.5 both point a
    // quarter turn clockwise.
    const auto r = juce::jmin (knobBounds.getWidth() / 2.0f, knobBounds.getHeight() / 2.0f) - 2.0f;
    const auto d = 2.0f * r;
    const auto cx = static_cast<float> (getWidth()) / 2.0f;
    const auto cy = knobBounds.getY() + knobBounds.getHeight() / 2.0f;
    // Without a repeat interval the knob does not turn.
    const auto angle = repeatInterval != 0.0f ? currentValue / repeatInterval * twoPi : 0.0f;
    const auto body = juce::Colour::fromString (colour);
    const auto tracker = juce::Colour::fromString (trackerColour);

    if (r > 12.0f)
    {
        juce::Path knob;
        if (d >= 25.0f)
        {
            for (int k = 0; k < 24; ++k)
            {
                // Steps of 15 degrees, clockwise from twelve o'clock. The 24 corners make the
                // turning visible, which a plain circle would not.
                const auto a = static_cast<float> (k) * juce::MathConstants<float>::pi / 12.0f;
                const juce::Point<float> corner (cx + r * std::sin (a), cy - r * std::cos (a));
                k == 0 ? knob.startNewSubPath (corner) : knob.lineTo (corner);
            }
            knob.closeSubPath();
            knob.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
        }
        else
        {
            knob.addEllipse (-0.2f * r, -0.2f * r, 0.3f * r, 0.3f * r);
        }

        const auto fill = body.withAlpha (isMouseOver ? 1.0f : 0.9f);
        if (isFlat)
            g.setColour (fill);
        else
            g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, fill, 0.6f * d, 0.4f * d, false));
        g.fillPath (knob);

        juce::Path pointer;
        // A piece of ring about 29 degrees wide, centred on the angle. The angle goes into the
        // segment itself, so this path needs no rotation.
        pointer.addPieSegment (cx - r, cy - r, d, d, angle - 0.25f, angle + 0.25f, 0.7f);
        g.setColour (tracker);
        g.fillPath (pointer);
        return;
    }

    // Small knobs are built around the origin, so the rotation has to come before the move to the
    // centre.
    const auto transform = juce::AffineTransform::rotation (angle).translated (cx, cy);
    juce::Path disc;
    disc.addEllipse (-0.4f * d, -0.4f * d, 0.8f * d, 0.8f * d);
    g.setColour (body.withAlpha (isMouseOver ? 1.0f : 0.7f));
    g.fillPath (disc, transform);

    juce::Path pointer;
    juce::PathStrokeType (0.1f * d).createStrokedPath (pointer, disc);
    // Added after the stroke, because createStrokedPath replaces what its destination path holds.
    pointer.addLineSegment ({ 0.0f, 0.0f, 0.0f, -r }, 0.1f * d);
    g.setColour (tracker);
    g.fillPath (pointer, transform);
}

void TambornEncoder::mouseDrag (const juce::MouseEvent& event)
{
    if (! isActive())
        return;

    const auto y = juce::roundToInt (event.getDistanceFromDragStartY());
    // A vertical move of 75 pixels is worth one repeat interval. With an interval of 10 and an
    // increment of 0.1, 3 pixels give 3 * 100 / 75 = 4 increments, or 0.4. A zero increment gives
    // a factor of 0 and avoids the division.
    auto factor = static_cast<float> (std::abs (lastDragY - y)) * (increment != 0.0f ? repeatInterval / increment : 0.0f) / 75.0f;
    if (event.mods.isCtrlDown() || event.mods.isAltDown())
        factor *= 0.01f;

    if (y == lastDragY)
        return;

    // A move counts for at least one increment, which is also what Ctrl or Alt usually brings it
    // down to: the 4 above becomes 0.04, then 1. Moving up, towards smaller y, raises the value.
    const auto step = juce::jmax (factor, 1.0f) * increment;
    currentValue += y < lastDragY ? step : -step;
    currentValue = roundedTo (currentValue, decimalPlaces);

    // A drag is held to a limit only if the node enables that limit; otherwise the value runs on
    // past it.
    if (WidgetTree::getNumber (widgetData, PropertyIds::minenabled) == 1.0f)
        currentValue = juce::jmax (currentValue, min);
    if (WidgetTree::getNumber (widgetData, PropertyIds::maxenabled) == 1.0f)
        currentValue = juce::jmin (currentValue, max);

    lastDragY = y;
    repaint();
    valueLabel.setText (valueText (decimalPlaces), juce::dontSendNotification);
    send (currentValue);
    showValuePopup (250);
}

void TambornEncoder::mouseDown (const juce::MouseEvent& event)
{
    if (! isActive())
        return;

    // A press opens the gesture that the drag's changes go into; the release closes it.
    owner->beginParameterGesture (getName());
    dragGestureOpen = true;

    if (event.getNumberOfClicks() < 2)
        return;

    // A double click returns to the value the node had at construction. The press has already
    // opened a gesture, so plain send is used.
    currentValue = initialValue;
    repaint();
    send (currentValue);
    showValuePopup (250);
}

void TambornEncoder::mouseUp (const juce::MouseEvent&)
{
    // Drag distances are measured from each press, so the next drag must compare with 0.
    lastDragY = 0;

    // The flag decides, not isActive: a press on an inactive widget opened no gesture, and one
    // that was opened must be closed even if the widget has become inactive since.
    if (dragGestureOpen)
        owner->endParameterGesture (getName());
    dragGestureOpen = false;
}

void TambornEncoder::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    showValuePopup (5000);
}

void TambornEncoder::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    // Showing the bubble again for 10 ms replaces the long time set on entry, so it goes away
    // almost at once.
    showValuePopup (10);
    repaint();
}

void TambornEncoder::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isActive())
        return;

    // The limit in the direction of travel applies here whatever minenabled and maxenabled say,
    // unlike in a drag.
    currentValue = wheel.deltaY < 0.0f ? juce::jmax (currentValue - increment, min)
                                       : juce::jmin (currentValue + increment, max);
    repaint();
    sendInGesture (currentValue);
    showValuePopup (250);
}

void TambornEncoder::labelTextChanged (juce::Label* label)
{
    // The number is read from the start of the text, so a postfix after it does no harm. Text
    // without a number reads as 0, which is then brought into the range: with limits 1 and 10 it
    // gives 1.
    currentValue = juce::jlimit (min, max, label->getText().getFloatValue());
    // Set without notification, or this method would be called for its own change.
    label->setText (valueText (3), juce::dontSendNotification);
    sendInGesture (currentValue);
    showValuePopup (250);
}

void TambornEncoder::showValuePopup (int milliseconds)
{
    if (! showPopup)
        return;

    popupText = buildPopupText (currentValue, decimalPlaces, channel, popupPrefix, popupPostfix);
    juce::AttributedString bubbleText;
    bubbleText.append (popupText, juce::Font (14.0f), juce::Colours::black);
    bubbleText.setJustification (juce::Justification::centred);

    // The last argument keeps the bubble from deleting itself after use, which a member must not
    // do.
    if (isShowing())
        popupBubble.showAt (this, bubbleText, milliseconds, true, false);
}

void TambornEncoder::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    // A value set from elsewhere is only displayed; sending it on would echo it to the channel and
    // the host.
    if (property == PropertyIds::value)
    {
        currentValue = WidgetTree::getNumber (node, PropertyIds::value);
        valueLabel.setText (valueText (3), juce::dontSendNotification);
        repaint();
        return;
    }

    readLookProperties (node);
    onCommonPropertyChanged (*this, node, property);
    // A new caption or valueTextBox can change the layout, and resized also repaints for new
    // colours.
    resized();
}
