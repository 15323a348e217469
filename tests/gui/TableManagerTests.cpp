#include "MessageLoop.h"

#include <TableManager.h>

#include <gtest/gtest.h>

namespace
{
    TableSamples rampOf (int count)
    {
        TableSamples samples;
        for (int i = 0; i < count; ++i)
            samples.samples.add (static_cast<float> (i) / static_cast<float> (count));
        return samples;
    }

    void press (RoundButton& button)
    {
        const auto now = juce::Time::getCurrentTime();
        button.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &button, &button, now, {}, now, 1, false });
        runMessageLoopFor (10);
    }

    /** A manager with tables numbered 1 .. count of 1024 values at 44100 Hz. */
    struct Manager
    {
        explicit Manager (int count, int height = 200)
        {
            manager.setSize (400, height);
            for (int number = 1; number <= count; ++number)
            {
                manager.appendTable (44100, juce::Colours::lime, -7, juce::Array<juce::var> { -1, 1, -1, 0.01 }, number, nullptr);
                manager.setTableSamples (rampOf (1024), number, true);
            }
        }

        TableManager manager;
    };
}

TEST (TableManager, ZoomButtonsRaiseTheSharedZoomUpTo09AndResetIt)
{
    Manager m (2);
    auto& view = *m.manager.getTable (1);
    const auto whole = view.getVisibleRange().getLength();

    for (int i = 0; i < 12; ++i)
        press (m.manager.zoomIn);

    EXPECT_NEAR (m.manager.zoomStep, 1.2, 1.0e-9);
    for (const auto number : { 1, 2 })
        EXPECT_NEAR (m.manager.getTable (number)->getVisibleRange().getLength(), whole * 0.1, 1.0e-9) << "zoom stays at 0.9";

    press (m.manager.zoomOut);
    EXPECT_EQ (m.manager.zoomStep, 0.0);
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getLength(), whole);
}

TEST (TableManager, GroupsStackTheirTablesAboveTheButtonMargin)
{
    Manager m (3);
    m.manager.setTableConfig (juce::Array<juce::var> { juce::var (juce::Array<juce::var> { 1, 2, 3 }) });

    const juce::Rectangle<int> expected[] { { 0, 0, 400, 58 }, { 0, 58, 400, 58 }, { 0, 116, 400, 79 } };
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ (m.manager.getTable (number)->getBounds(), expected[number - 1]) << number;
}

TEST (TableManager, TableButtonsBringTheirTableToFrontAndDimTheOthers)
{
    Manager m (2);
    ASSERT_EQ (m.manager.getNumberOfTableButtons(), 2);
    EXPECT_EQ (m.manager.getTableButton (0)->getPosition(), juce::Point<int> (400 - 65, 200 - 18));
    EXPECT_EQ (m.manager.getTableButton (1)->getPosition(), juce::Point<int> (400 - 83, 200 - 18));

    for (const auto index : { 0, 1, 0 })
    {
        press (*m.manager.getTableButton (index));
        auto& front = *m.manager.getTableAt (index);
        auto& back = *m.manager.getTableAt (1 - index);
        EXPECT_TRUE (front.isVisible() && back.isVisible());
        EXPECT_EQ (front.getAlpha(), 1.0f);
        EXPECT_NEAR (back.getAlpha(), 0.5f, 1.0f / 255.0f);
        EXPECT_GT (m.manager.getIndexOfChildComponent (&front), m.manager.getIndexOfChildComponent (&back));
    }

    // One layout entry hides the per-table buttons.
    m.manager.setTableConfig (juce::Array<juce::var> { 1 });
    EXPECT_FALSE (m.manager.getTableButton (0)->isVisible());
}

TEST (TableManager, ASingleTablesButtonHidesItOnTheSecondPress)
{
    Manager m (1);
    auto& button = *m.manager.getTableButton (0);

    press (button);
    EXPECT_TRUE (m.manager.getTableAt (0)->isVisible());
    EXPECT_EQ (button.getStatus(), "foreground");
    press (button);
    EXPECT_FALSE (m.manager.getTableAt (0)->isVisible());
    EXPECT_EQ (button.getStatus(), "off");
}

TEST (TableManager, NegativeZoomHidesTheZoomButtons)
{
    Manager m (1);
    EXPECT_TRUE (m.manager.zoomIn.isVisible());
    m.manager.setZoom (-1.0);
    EXPECT_FALSE (m.manager.zoomIn.isVisible());
    EXPECT_FALSE (m.manager.zoomOut.isVisible());
}
