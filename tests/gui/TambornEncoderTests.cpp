/*
 * Sends mouse, wheel, label and node input to an encoder and checks that its value, channel, node
 * and label agree. A drag counts events and not pixels: each one moves the value by one increment,
 * up for a negative distance and down for a positive one. Bounds given in the line hold the value,
 * while a missing max() leaves drags open at the top.
 */
#include "EditorFixture.h"
#include "HostEvents.h"

#include <TambornEncoder.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class EncoderWidget : public EditorFixture
{
protected:
    // The line must use the channel "turn", because the encoder is looked up by that name.
    TambornEncoder& open (const juce::String& line)
    {
        load ("form size(400, 300)\n" + line);
        openEditor();
        auto* found = dynamic_cast<TambornEncoder*> (editor().findComponentByName ("turn"));
        EXPECT_NE (found, nullptr);
        return *found;
    }

    // Each distance makes one drag event and is measured from the press point at y = 30, not from
    // the event before it. The release at the end closes the gesture, so the next call starts a
    // new one.
    void drag (TambornEncoder& encoder, std::initializer_list<float> distances, juce::ModifierKeys mods = {})
    {
        for (const auto distance : distances)
            encoder.mouseDrag (dragEvent (encoder, { 30.0f, 30.0f }, { 30.0f, 30.0f + distance }, mods));
        encoder.mouseUp (mouseEvent (encoder, { 30.0f, 30.0f }));
    }
};

TEST (EncoderDecimals, FollowTheShortestTextOfTheIncrement)
{
    // In these cases the count is the length of the increment's text less one: "0.01" has four
    // characters and gives 3, "1" gives 0, and "10" gives 1 although it is a whole number.
    const struct { double increment; int decimals; } cases[] { { 0.01, 3 }, { 1.0, 0 }, { 0.5, 2 }, { 10.0, 1 } };
    for (const auto& testCase : cases)
        EXPECT_EQ (TambornEncoder::decimalPlacesForIncrement (testCase.increment), testCase.decimals) << testCase.increment;
}

TEST_F (EncoderWidget, ADragStepsItsChannelAndNodeByIncrements)
{
    auto& encoder = open ("encoder bounds(10, 10, 60, 60), channel(\"turn\"), increment(0.5), repeatInterval(37.5), value(2)");
    EXPECT_EQ (encoder.decimalPlaces, 2);

    // Two upward events of 0.5 each take the value from 2 to 3, and the label shows it with the
    // two decimals found above.
    drag (encoder, { -1.0f, -2.0f });
    EXPECT_FLOAT_EQ (encoder.currentValue, 3.0f);
    EXPECT_DOUBLE_EQ (channel ("turn"), 3.0);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (encoder.widgetData, PropertyIds::value), 3.0f);
    EXPECT_EQ (encoder.valueLabel.getText(), "3.00");

    // A fine drag still moves one whole increment per event.
    drag (encoder, { 1.0f }, juce::ModifierKeys::ctrlModifier);
    EXPECT_FLOAT_EQ (encoder.currentValue, 2.5f);

    // No max bound unless max() was given; the value runs past the default top.
    encoder.increment = 20000.0f;
    drag (encoder, { -1.0f });
    EXPECT_GT (encoder.currentValue, encoder.max);
}

TEST_F (EncoderWidget, EnabledBoundsHoldDragsAndTheWheelAlwaysStopsAtTheRange)
{
    auto& encoder = open ("encoder bounds(10, 10, 60, 60), channel(\"turn\"), min(0), max(1), increment(1), repeatInterval(75), value(1)");

    // The value already stands at its maximum of 1, so both upward events must leave it there.
    drag (encoder, { -1.0f, -2.0f });
    EXPECT_FLOAT_EQ (encoder.currentValue, 1.0f);
    // The first event goes from 1 to 0, and the other two must not take it below the minimum.
    drag (encoder, { 1.0f, 2.0f, 3.0f });
    EXPECT_FLOAT_EQ (encoder.currentValue, 0.0f);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    encoder.mouseWheelMove (mouseEvent (encoder, { 30.0f, 30.0f }), wheel);
    EXPECT_FLOAT_EQ (encoder.currentValue, 0.0f);
    wheel.deltaY = 1.0f;
    // Two turns upward from 0: the first reaches 1 and the second has to stop there.
    encoder.mouseWheelMove (mouseEvent (encoder, { 30.0f, 30.0f }), wheel);
    encoder.mouseWheelMove (mouseEvent (encoder, { 30.0f, 30.0f }), wheel);
    EXPECT_FLOAT_EQ (encoder.currentValue, 1.0f);
    EXPECT_DOUBLE_EQ (channel ("turn"), 1.0);
}

TEST_F (EncoderWidget, DoubleClickTypedValuesAndNodeValues)
{
    auto& encoder = open ("encoder bounds(10, 10, 60, 60), channel(\"turn\"), max(5), increment(0.1), repeatInterval(7.5), value(2), valueTextBox(1)");

    drag (encoder, { -1.0f });
    // The double click arrives as a press with a click count of two. It brings the value back from
    // 2.1 to the 2 given in the line.
    encoder.mouseDown (doubleClickEvent (encoder, { 30.0f, 30.0f }));
    EXPECT_FLOAT_EQ (encoder.currentValue, 2.0f);
    EXPECT_DOUBLE_EQ (channel ("turn"), 2.0);

    // 12 is above max(5), so the typed value is limited and the label is rewritten with what was
    // stored.
    encoder.valueLabel.setText ("12", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (encoder.currentValue, 5.0f);
    EXPECT_EQ (encoder.valueLabel.getText(), "5.000");
    EXPECT_DOUBLE_EQ (channel ("turn"), 5.0);

    // 4.25 cannot be reached from 2 in steps of 0.1. A value from the node is taken as it stands
    // and not rounded to a step.
    WidgetTree::setNumber (encoder.widgetData, PropertyIds::value, 4.25f);
    EXPECT_FLOAT_EQ (encoder.currentValue, 4.25f);
    EXPECT_EQ (encoder.valueLabel.getText(), "4.250");
}

TEST_F (EncoderWidget, DrawsWithoutARepeatInterval)
{
    // An interval of 0 must not keep the encoder from being painted. At scale 1 the image matches
    // the component's pixels, so (30, 30) is the centre of its 60 by 60 area.
    auto& encoder = open ("encoder bounds(10, 10, 60, 60), channel(\"turn\"), repeatInterval(0), value(3)");
    const auto image = encoder.createComponentSnapshot (encoder.getLocalBounds(), true, 1.0f);
    EXPECT_GT (image.getPixelAt (30, 30).getAlpha(), 0);
}
