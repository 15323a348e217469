/*
 * Builds number sliders from widget lines and checks the layout of label and box, the settings
 * taken from the line, and the two directions a value can travel. Each test loads a document first
 * and opens the editor after it, then looks widgets up by channel name in that editor. A value set
 * on the widget's node must stop at the slider, while a mouse drag must go on to the channel.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <TambornNumberSlider.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

class NumberSliderWidgets : public EditorFixture
{
protected:
    TambornNumberSlider& number (const juce::String& name) { return findWidget<TambornNumberSlider> (editor(), name); }
};

TEST_F (NumberSliderWidgets, TheLabelTakesItsSideOfTheBox)
{
    // Bounds inside a widget of 101 by 40. Side by side, each part gets 101 / 2 = 50 pixels and
    // the odd column stays empty. Stacked, each half is 20 high and the upper part gives up 2
    // pixels as a gap, leaving 18. Centre leaves both parts with empty bounds.
    const struct { const char* align; juce::Rectangle<int> label, slider; } cases[] {
        { "left", { 0, 0, 50, 40 }, { 50, 0, 50, 40 } },
        { "right", { 50, 0, 50, 40 }, { 0, 0, 50, 40 } },
        { "above", { 0, 0, 101, 18 }, { 0, 20, 101, 20 } },
        { "below", { 0, 20, 101, 20 }, { 0, 0, 101, 18 } },
        { "centre", {}, {} },
    };

    for (const auto& testCase : cases)
    {
        load ("form size(400, 300)\nnslider bounds(10, 10, 101, 40), channel(\"n\"), text(\"Gain\"), align(\""
              + juce::String (testCase.align) + "\")");
        openEditor();
        auto& widget = number ("n");
        EXPECT_EQ (widget.label.getBounds(), testCase.label) << testCase.align;
        EXPECT_EQ (widget.slider.getBounds(), testCase.slider) << testCase.align;
        closeEditor();
    }
}

TEST_F (NumberSliderWidgets, VelocityFontHeightAndTheShownValueComeFromTheNode)
{
    load ("form size(400, 300)\n"
          "nslider bounds(10, 10, 60, 22), channel(\"plain\"), range(0, 10, 2.5, 1, 0.01), valuePostfix(\" dB\")\n"
          "nslider bounds(10, 50, 60, 30), channel(\"fast\"), velocity(1), fontSize(9)");
    openEditor();
    auto& plain = number ("plain");
    auto& fast = number ("fast");

    EXPECT_FALSE (plain.slider.getVelocityBasedMode());
    EXPECT_TRUE (fast.slider.getVelocityBasedMode());
    EXPECT_EQ (fast.slider.getVelocitySensitivity(), 1.0);
    EXPECT_EQ (plain.look.fontSize, 12);
    EXPECT_EQ (fast.look.fontSize, 9);
    // The step of 0.01 asks for two decimals, so 2.5 is shown as 2.50 before the postfix.
    EXPECT_EQ (plain.slider.getTextFromValue (plain.slider.getValue()), "2.50 dB");
    EXPECT_EQ (plain.slider.getSliderStyle(), juce::Slider::LinearBarVertical);
}

TEST_F (NumberSliderWidgets, ANodeValueMovesTheBoxSilentlyAndADragReachesTheChannel)
{
    load ("form size(400, 300)\nnslider bounds(10, 10, 60, 22), channel(\"n\"), range(0, 100, 50, 1, 1)");
    openEditor();
    auto& numberBox = number ("n");

    WidgetTree::setNumber (widget ("n"), PropertyIds::value, 70.0f);
    EXPECT_EQ (numberBox.slider.getValue(), 70.0);
    // The channel still holds the starting value of 50 from range, although the slider already
    // shows 70.
    EXPECT_EQ (channel ("n"), 50.0);

    auto& box = static_cast<juce::Component&> (numberBox.slider);
    const juce::Point<float> pressedAt (30.0f, 11.0f);
    box.mouseDown (mouseEventAt (box, pressedAt));
    const auto now = juce::Time::getCurrentTime();
    // A drag of 10 pixels upwards, from y 11 to y 1. The event is built in full because it must
    // carry the press position and the flag that the mouse has moved.
    box.mouseDrag ({ juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, 1.0f }, juce::ModifierKeys::leftButtonModifier,
                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box, now, pressedAt, now, 1, true });
    box.mouseUp (mouseEventAt (box, { 30.0f, 1.0f }));

    EXPECT_GT (numberBox.slider.getValue(), 70.0);
    EXPECT_EQ (channel ("n"), numberBox.slider.getValue());
}
