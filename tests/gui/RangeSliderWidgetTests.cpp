/*
 * Tests a slider with two thumbs whose values are shared between the widget's node, two channels
 * and two host parameters. A form with an hrange is loaded and the editor opened, then a change
 * enters from one side, as mouse events, a node property or a host value, and is checked on the
 * others. The widget is found by its first channel, and its parameters carry that name with "_min"
 * and "_max" added. Other tests compare the layout, direction and popup setting that different
 * form texts give.
 */
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <TambornPluginParameter.h>
#include <TambornRangeSlider.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    /** What the host hears of a parameter: gestures and values, in order. */
    struct GestureLog : public juce::AudioProcessorParameter::Listener
    {
        // The log registers itself and leaves again in its destructor, so the parameter has to
        // outlive it. It must exist before the press, or the "begin" is missed.
        explicit GestureLog (juce::AudioProcessorParameter& watched) : parameter (watched) { parameter.addListener (this); }
        ~GestureLog() override { parameter.removeListener (this); }

        // Value changes leave no entry, so the events hold gestures alone.
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

        juce::AudioProcessorParameter& parameter;
        juce::StringArray events;
    };

    // Builds a drag event by hand. The press position is passed along with the current one because
    // a drag is measured between the two; the last arguments stand for one click and for a mouse
    // that has moved.
    juce::MouseEvent dragTo (juce::Component& component, juce::Point<float> pressedAt, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, pressedAt, now, 1, true };
    }
}

class RangeSliderWidgets : public EditorFixture
{
protected:
    TambornRangeSlider& range (const juce::String& name) { return findWidget<TambornRangeSlider> (editor(), name); }
    juce::AudioProcessorParameter& hostParameter (const juce::String& name) { return *processor->findHostParameter (name)->hostParameter; }
};

TEST_F (RangeSliderWidgets, APressBetweenTheThumbsDragsBothInsideTheirGestures)
{
    load ("form size(400, 300)\nhrange bounds(10, 10, 100, 20), channel(\"low\", \"high\"), range(0, 1, 0.2:0.8, 1, 0.001)");
    openEditor();
    auto& widget = range ("low");
    auto& slider = static_cast<juce::Component&> (widget.slider);
    // The positions below rely on this width: on 100 pixels for the range 0 to 1, ten pixels are
    // 0.1.
    ASSERT_EQ (widget.slider.getWidth(), 100);
    GestureLog low (hostParameter ("low_min"));
    GestureLog high (hostParameter ("low_max"));

    // The thumbs stand at 0.2 and 0.8, that is near 20 and 80 pixels, so a press at 50 lies
    // between them.
    const juce::Point<float> pressedAt (50.0f, 10.0f);
    slider.mouseDown (mouseEventAt (slider, pressedAt));
    EXPECT_TRUE (widget.slider.isRangeDrag());

    // Ten pixels to the right move both values by 0.1, from 0.2 and 0.8 to 0.3 and 0.9.
    slider.mouseDrag (dragTo (slider, pressedAt, { 60.0f, 10.0f }));
    runMessageLoopFor (30);
    EXPECT_NEAR (widget.slider.getMinValue(), 0.3, 1e-6);
    EXPECT_NEAR (widget.slider.getMaxValue(), 0.9, 1e-6);
    EXPECT_NEAR (channel ("low"), 0.3, 1e-6);
    EXPECT_NEAR (channel ("high"), 0.9, 1e-6);

    // The maximum would pass its limit: it stays, and only the minimum moves on.
    slider.mouseDrag (dragTo (slider, pressedAt, { 70.0f, 10.0f }));
    runMessageLoopFor (30);
    // Twenty pixels from the press are 0.2, which takes the minimum to 0.4, while the maximum
    // keeps the 0.9 of the step before.
    EXPECT_NEAR (widget.slider.getMinValue(), 0.4, 1e-6);
    EXPECT_NEAR (widget.slider.getMaxValue(), 0.9, 1e-6);

    slider.mouseUp (dragTo (slider, pressedAt, { 70.0f, 10.0f }));
    // Two drag steps still make one gesture for each parameter, opened by the press and closed by
    // the release.
    EXPECT_EQ (low.events, juce::StringArray ({ "begin", "end" }));
    EXPECT_EQ (high.events, juce::StringArray ({ "begin", "end" }));
    EXPECT_NEAR (channel ("low"), 0.4, 1e-6);
}

TEST_F (RangeSliderWidgets, APressNearAThumbIsTheFrameworksOwn)
{
    load ("form size(400, 300)\nhrange bounds(10, 10, 100, 20), channel(\"low\", \"high\"), range(0, 1, 0.2:0.8, 1, 0.001)");
    openEditor();
    auto& widget = range ("low");
    // The lower thumb is near 20 pixels, so a press at 25 takes hold of it alone and starts no
    // range drag.
    widget.slider.mouseDown (mouseEventAt (widget.slider, { 25.0f, 10.0f }));
    EXPECT_FALSE (widget.slider.isRangeDrag());
    widget.slider.mouseUp (mouseEventAt (widget.slider, { 25.0f, 10.0f }));
}

TEST_F (RangeSliderWidgets, ANodeChangeOfEitherValueWritesBothChannels)
{
    load ("form size(400, 300)\nhrange bounds(10, 10, 100, 20), channel(\"low\", \"high\"), range(0, 100, 20:80)");
    openEditor();
    // -1 lies outside the range, so the values read below can only come from the node change. Just
    // the minimum is changed, yet the maximum's 80 has to be written as well, and without a
    // message loop in between.
    setChannel ("low", -1.0);
    setChannel ("high", -1.0);

    WidgetTree::setNumber (widget ("low"), PropertyIds::minValue, 30.0f);
    EXPECT_EQ (channel ("low"), 30.0);
    EXPECT_EQ (channel ("high"), 80.0);
    EXPECT_NEAR (range ("low").slider.getMinValue(), 30.0, 1e-4);
}

TEST_F (RangeSliderWidgets, TheKindChoosesTheDirectionAndTheTextTakesRoom)
{
    // Only "horizontal" gives a horizontal slider; an empty or unknown kind falls back to
    // vertical.
    const struct { const char* kind; juce::Slider::SliderStyle style; } cases[] {
        { "horizontal", juce::Slider::TwoValueHorizontal },
        { "vertical", juce::Slider::TwoValueVertical },
        { "", juce::Slider::TwoValueVertical },
        { "sideways", juce::Slider::TwoValueVertical },
    };

    for (const auto& testCase : cases)
    {
        load ("form size(400, 300)\nhrange bounds(10, 10, 100, 60), channel(\"low\", \"high\"), kind(\"" + juce::String (testCase.kind)
              + "\"), text(\"Span\")");
        openEditor();
        auto& widget = range ("low");
        EXPECT_EQ (widget.slider.getSliderStyle(), testCase.style) << testCase.kind;
        EXPECT_TRUE (widget.label.isVisible());
        if (testCase.style == juce::Slider::TwoValueVertical)
        {
            // Of the 60 pixels of height the label takes the lowest 20. The slider is 40 high and
            // set 4 pixels down, so it reaches to 44.
            EXPECT_EQ (widget.label.getBounds(), juce::Rectangle<int> (0, 40, 100, 20));
            EXPECT_EQ (widget.slider.getBounds(), juce::Rectangle<int> (0, 4, 100, 40));
        }
        else
        {
            // A horizontal slider starts where the label on its left ends.
            EXPECT_EQ (widget.slider.getX(), widget.label.getWidth());
        }
        closeEditor();
    }
}

TEST_F (RangeSliderWidgets, TheBubbleIsOnlyUsedWhenItHasSomethingToSay)
{
    // A prefix or a text is enough to enable the bubble. The text "0" switches it off even with a
    // prefix, and so does the form's legacy style whatever the text.
    const struct { const char* form; const char* popup; bool enabled; } cases[] {
        { "", "", false },
        { "", "popupText(\"0\"), popupPrefix(\"f \")", false },
        { "", "popupPrefix(\"f \")", true },
        { "", "popupText(\"Span\")", true },
        { ", style(\"legacy\")", "popupText(\"Span\")", false },
    };

    for (const auto& testCase : cases)
    {
        load (juce::String ("form size(400, 300)") + testCase.form + "\nhrange bounds(10, 10, 100, 20), channel(\"low\", \"high\"), "
              + testCase.popup);
        openEditor();
        EXPECT_EQ (range ("low").popupEnabled, testCase.enabled) << testCase.popup << testCase.form;
        closeEditor();
    }
}

TEST_F (RangeSliderWidgets, StartsAtTheFractionsTheDocumentGives)
{
    load ("form size(400, 300)\nhrange bounds(10, 10, 200, 20), channel(\"low\", \"high\"), range(0, 1, 0.25:0.75)");

    // Opened before the first refresh, then reopened after it.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        openEditor();
        // Messages run before the first audio block, so the open editor gets a chance to overwrite
        // the starting values before the engine has refreshed.
        runMessageLoopFor (50);
        renderBlocks (4);
        runMessageLoopFor (200);

        EXPECT_NEAR (channel ("low"), 0.25, 1e-6);
        EXPECT_NEAR (channel ("high"), 0.75, 1e-6);
        EXPECT_NEAR (range ("low").slider.getMinValue(), 0.25, 1e-6);
        EXPECT_NEAR (range ("low").slider.getMaxValue(), 0.75, 1e-6);
        // The range is 0 to 1, so the host's normalised value equals the channel's.
        EXPECT_NEAR (hostParameter ("low_max").getValue(), 0.75, 1e-6);

        // A host that puts its parameters back to their defaults sends the same values.
        for (const auto* name : { "low_min", "low_max" })
            hostParameter (name).setValueNotifyingHost (hostParameter (name).getDefaultValue());
        renderBlocks (2);
        runMessageLoopFor (100);
        EXPECT_NEAR (channel ("low"), 0.25, 1e-6);
        EXPECT_NEAR (channel ("high"), 0.75, 1e-6);
        EXPECT_NEAR (range ("low").slider.getMinValue(), 0.25, 1e-6);

        // Audio goes on with the editor closed, so the second round opens on values the engine
        // already holds.
        closeEditor();
        renderBlocks (2);
        runMessageLoopFor (50);
    }
}
