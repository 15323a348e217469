/*
 * Drives the XY pad with made-up mouse events and checks its sliders, host parameters and
 * automator against worked values. The tests load a form holding one xypad, open the editor, find
 * the pad among its widget components and call its mouse handlers directly. They run the message
 * loop before they read a host parameter. The automators are kept by the processor, so the last
 * test can close the editor and still watch one write.
 */
#include "EditorFixture.h"
#include "HostEvents.h"

#include <TambornPluginParameter.h>
#include <TambornXYPad.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
}

class XYPadWidget : public EditorFixture
{
protected:
    TambornXYPad& openPad (const juce::String& line)
    {
        load ("form size(400, 300)\n" + line);
        return pad();
    }

    // Opens the editor as a side effect, so a test that has closed it calls this again to get the
    // new pad. A pad reference from an earlier editor must not be used after closeEditor.
    TambornXYPad& pad()
    {
        TambornXYPad* found = nullptr;
        for (auto* component : openEditor().widgetComponents)
            if (auto* candidate = dynamic_cast<TambornXYPad*> (component))
                found = candidate;
        EXPECT_NE (found, nullptr);
        return *found;
    }

    juce::AudioProcessorParameter& hostParameter (const juce::String& name)
    {
        return *processor->findHostParameter (name)->hostParameter;
    }

    /** The point whose ball corner gives the internal values (x, y). */
    static juce::Point<float> pointFor (TambornXYPad& pad, float x, float y)
    {
        // Internal y grows downwards with the pixels, while the y parameter grows upwards: an
        // internal 0.25 in the range 0 to 1 reaches the host as 0.75. The 20 pixels keep the whole
        // ball inside the area.
        const auto a = pad.valueArea;
        return { a.getX() + (x - pad.minX) / (pad.maxX - pad.minX) * (a.getWidth() - 20.0f - a.getX()),
                 a.getY() + (y - pad.minY) / (pad.maxY - pad.minY) * (a.getHeight() - 20.0f - a.getY()) };
    }
};

TEST_F (XYPadWidget, APressAtTheTopLeftGivesMinimumXAndMaximumY)
{
    auto& xy = openPad ("xypad bounds(10, 10, 200, 200), channel(\"px\", \"py\"), rangeX(2, 4, 3), rangeY(-1, 1, 0)");
    const auto corner = xy.valueArea.getTopLeft();

    xy.mouseDown (mouseEvent (xy, corner));
    xy.mouseUp (mouseEvent (xy, corner));
    runMessageLoopFor (30);

    EXPECT_FLOAT_EQ (static_cast<float> (xy.xSlider.getValue()), 2.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (xy.ySlider.getValue()), 1.0f);
    EXPECT_EQ (xy.yLabel.getText(), "1.000");
    EXPECT_NEAR (hostParameter (xy.getName() + "_x").getValue(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (hostParameter (xy.getName() + "_y").getValue(), 1.0f, 1.0e-6f);
}

TEST_F (XYPadWidget, ADragBeyondTheAreaKeepsTheBallInsideAndTheValuesAtTheirLimits)
{
    auto& xy = openPad ("xypad bounds(10, 10, 200, 200), channel(\"px\", \"py\"), rangeX(0, 10, 5), rangeY(0, 10, 5)");
    const auto centre = xy.valueArea.getCentre();

    xy.mouseDown (mouseEvent (xy, centre));
    // The target lies 500 pixels past the centre of a 200 pixel pad, so both axes must clamp.
    // Right gives the x maximum, 10, and down gives the y minimum, 0.
    xy.mouseDrag (dragEvent (xy, centre, centre + juce::Point<float> (500.0f, 500.0f)));

    EXPECT_LE (xy.ball.getRight(), static_cast<int> (xy.valueArea.getRight()));
    EXPECT_LE (xy.ball.getBottom(), static_cast<int> (xy.valueArea.getBottom()));
    EXPECT_FLOAT_EQ (static_cast<float> (xy.xSlider.getValue()), 10.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (xy.ySlider.getValue()), 0.0f);
}

TEST_F (XYPadWidget, TinyOrEmptyPadsGiveFiniteValues)
{
    // The first pad is smaller than the ball, so the ball has no room to travel. The second has
    // ranges of no width, where a plain (value - min) / (max - min) would be 0 / 0.
    for (const auto* line : { "xypad bounds(10, 10, 4, 4), channel(\"px\", \"py\"), rangeX(0, 1, 0), rangeY(0, 1, 0)",
                              "xypad bounds(10, 10, 100, 100), channel(\"px\", \"py\"), rangeX(3, 3, 3), rangeY(5, 5, 5)" })
    {
        auto& xy = openPad (line);
        xy.mouseDown (mouseEvent (xy, { 2.0f, 2.0f }));
        xy.mouseDrag (dragEvent (xy, { 2.0f, 2.0f }, { 60.0f, 60.0f }));
        runMessageLoopFor (20);

        EXPECT_TRUE (std::isfinite (xy.xSlider.getValue())) << line;
        EXPECT_TRUE (std::isfinite (xy.ySlider.getValue())) << line;
        EXPECT_TRUE (std::isfinite (hostParameter (xy.getName() + "_x").getValue())) << line;
        EXPECT_TRUE (std::isfinite (hostParameter (xy.getName() + "_y").getValue())) << line;
        closeEditor();
    }
}

TEST_F (XYPadWidget, ARightDragStartsTheAutomatorWhichGoesOnWithTheEditorClosed)
{
    load ("form size(400, 500)\nxypad bounds(10, 10, 200, 400), channel(\"px\", \"py\"), rangeX(2, 4, 2), rangeY(0, 1, 0)");
    auto& xy = pad();
    const auto name = xy.getName();

    // Press and release at one whole pixel: a line of no length keeps the automator there.
    const auto point = pointFor (xy, 3.0f, 0.25f).roundToInt().toFloat();
    // Later expectations rest on this exact pixel: x 3 is halfway through 2 to 4, and y 0.25 is a
    // quarter of the way down. If the pad's layout changes, this stops the test first.
    ASSERT_EQ (point, juce::Point<float> (88.0f, 84.0f));
    xy.mouseDown (mouseEvent (xy, point, rightButton));
    xy.mouseUp (mouseEvent (xy, point, rightButton));
    EXPECT_TRUE (xy.isAutomating);
    ASSERT_EQ (processor->xyAutomators.size(), 1);
    EXPECT_TRUE (processor->xyAutomators[0]->isTimerRunning());

    closeEditor();
    // Both parameters are moved to 0 so that the values read below can only come from an automator
    // that is still writing.
    hostParameter (name + "_x").setValueNotifyingHost (0.0f);
    hostParameter (name + "_y").setValueNotifyingHost (0.0f);
    runMessageLoopFor (100);

    // (3 - 2) / (4 - 2) is 0.5 for x, and 1 - 0.25 is 0.75 for y.
    EXPECT_NEAR (hostParameter (name + "_x").getValue(), 0.5f, 1.0e-4f);
    EXPECT_NEAR (hostParameter (name + "_y").getValue(), 0.75f, 1.0e-4f);

    // Two more editors take the same automator over; a press stops it.
    pad();
    closeEditor();
    auto& again = pad();
    EXPECT_EQ (processor->xyAutomators.size(), 1);
    again.mouseDown (mouseEvent (again, again.valueArea.getCentre()));
    EXPECT_FALSE (processor->xyAutomators[0]->isTimerRunning());
}
