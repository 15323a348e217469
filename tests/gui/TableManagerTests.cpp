/*
 * Drives a TableManager directly, without an editor or an engine: tables are appended, given
 * samples, and then zoomed, stacked, raised or scrolled. The manager passes zoom and scroll
 * position on to its views, so most tests act on one button or view and check the others. Scroll
 * bar moves take effect within the call, while changes that start at a waveform's scrubber or
 * mouse reach the other views only after the message loop has run.
 */
#include "GenTableFixture.h"
#include "MessageLoop.h"
#include "WidgetTestHelpers.h"

#include <TableManager.h>

#include <gtest/gtest.h>

namespace
{
    // Calls the button's handler directly, so neither a window nor a hit test is involved, then
    // runs the loop for whatever the press has posted.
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
        // The size is set before the tables are added. Each table lasts 1024 / 44100 s, about 23
        // ms, and visible ranges are measured in those seconds.
        explicit Manager (int count, int height = 200)
        {
            manager.setSize (400, height);
            for (int number = 1; number <= count; ++number)
            {
                // The samples are looked up by table number in the next call, so the table has to
                // be appended first.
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

    // Twelve presses go past the limit on purpose. Each adds 0.1 to zoomStep, which reaches 1.2,
    // but the views stop at zoom 0.9 and keep a tenth of the table visible.
    for (int i = 0; i < 12; ++i)
        press (m.manager.zoomIn);

    EXPECT_NEAR (m.manager.zoomStep, 1.2, 1.0e-9);
    for (const auto number : { 1, 2 })
        EXPECT_NEAR (m.manager.getTable (number)->getVisibleRange().getLength(), whole * 0.1, 1.0e-9) << "zoom stays at 0.9";

    // One press is enough to return from 1.2 to 0 and show the whole table; zooming out does not
    // go back step by step.
    press (m.manager.zoomOut);
    EXPECT_EQ (m.manager.zoomStep, 0.0);
    EXPECT_DOUBLE_EQ (view.getVisibleRange().getLength(), whole);
}

TEST (TableManager, GroupsStackTheirTablesAboveTheButtonMargin)
{
    Manager m (3);
    // The outer array has one entry that is itself an array, which makes tables 1, 2 and 3 a group
    // and not three separate layout entries.
    m.manager.setTableConfig (juce::Array<juce::var> { juce::var (juce::Array<juce::var> { 1, 2, 3 }) });

    // The upper two views are 58 high and the last is 79, so the group ends at 116 + 79 = 195 of
    // the manager's 200 pixels.
    const juce::Rectangle<int> expected[] { { 0, 0, 400, 58 }, { 0, 58, 400, 58 }, { 0, 116, 400, 79 } };
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ (m.manager.getTable (number)->getBounds(), expected[number - 1]) << number;
}

TEST (TableManager, TableButtonsBringTheirTableToFrontAndDimTheOthers)
{
    Manager m (2);
    ASSERT_EQ (m.manager.getNumberOfTableButtons(), 2);
    // Buttons run from right to left, 18 pixels apart: the first stands at x = 335 and the second
    // at x = 317, both 18 above the bottom edge.
    EXPECT_EQ (m.manager.getTableButton (0)->getPosition(), juce::Point<int> (400 - 65, 200 - 18));
    EXPECT_EQ (m.manager.getTableButton (1)->getPosition(), juce::Point<int> (400 - 83, 200 - 18));

    // Pressing the first button again at the end shows that a table which was sent back can return
    // to the front.
    for (const auto index : { 0, 1, 0 })
    {
        press (*m.manager.getTableButton (index));
        auto& front = *m.manager.getTableAt (index);
        auto& back = *m.manager.getTableAt (1 - index);
        EXPECT_TRUE (front.isVisible() && back.isVisible());
        EXPECT_EQ (front.getAlpha(), 1.0f);
        // JUCE keeps a component's alpha in eight bits, so 0.5 is not stored exactly and one step
        // of 1/255 is allowed.
        EXPECT_NEAR (back.getAlpha(), 0.5f, 1.0f / 255.0f);
        // A higher child index means drawn later, and so in front.
        EXPECT_GT (m.manager.getIndexOfChildComponent (&front), m.manager.getIndexOfChildComponent (&back));
    }

    // One layout entry hides the per-table buttons.
    m.manager.setTableConfig (juce::Array<juce::var> { 1 });
    EXPECT_FALSE (m.manager.getTableButton (0)->isVisible());
}

// With two tables a press changes their order, as tested above. With one there is nothing to
// reorder, and the button switches between showing and hiding it.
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
    // A negative zoom is a request for no zoom controls, which removes both buttons.
    m.manager.setZoom (-1.0);
    EXPECT_FALSE (m.manager.zoomIn.isVisible());
    EXPECT_FALSE (m.manager.zoomOut.isVisible());
}

TEST (TableManager, OneViewsScrollBarMovesEveryView)
{
    Manager m (2);
    m.manager.showScrollbars (true);
    m.manager.setZoom (0.5);

    auto& first = *m.manager.getTable (1);
    auto& second = *m.manager.getTable (2);
    EXPECT_TRUE (first.scrollbar.isVisible() && first.scrollbar.getWidth() > 0);
    const auto shown = first.getVisibleRange().getLength();
    // Zoom 0.5 leaves half of the 1024 points visible, about 11.6 ms.
    EXPECT_NEAR (shown, 1024.0 / 44100.0 / 2.0, 1.0e-9);

    // The synchronous notification runs the scroll bar's listeners within the call, so the second
    // view can be checked on the next line without a message loop.
    first.scrollbar.setCurrentRangeStart (0.0, juce::sendNotificationSync);
    EXPECT_NEAR (second.getVisibleRange().getStart(), 0.0, 1.0e-9);
    first.scrollbar.setCurrentRangeStart (shown, juce::sendNotificationSync);
    EXPECT_NEAR (second.getVisibleRange().getStart(), shown, 1.0e-9);
    EXPECT_NEAR (second.getVisibleRange().getLength(), shown, 1.0e-9);

    // The handle layer slides with the view: at half the table it starts one view width to the left.
    EXPECT_EQ (second.handleViewer.getX(), -400);
}

namespace
{
    /** A manager whose table 1 is a waveform view of two seconds and whose table 2 is a value view. */
    struct WaveformAndCurve
    {
        // The two tables get their data in different ways: the waveform through setDisplaySamples
        // with an audio buffer, the curve through setTableSamples with plain values. 88200 samples
        // at 44100 Hz make the two seconds, while the curve lasts only about 23 ms, so positions
        // must be carried over in proportion and not in seconds.
        WaveformAndCurve()
        {
            manager.setSize (400, 200);
            manager.appendTable (44100, juce::Colours::lime, 1, juce::Array<juce::var> { -1, 1, -1, 0.01 }, 1, nullptr);
            manager.appendTable (44100, juce::Colours::lime, -7, juce::Array<juce::var> { -1, 1, -1, 0.01 }, 2, nullptr);
            juce::AudioBuffer<float> buffer (1, 88200);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (0, i, std::sin (static_cast<float> (i) * 0.01f));
            manager.setDisplaySamples (buffer, 1);
            manager.setTableSamples (rampOf (1024), 2, true);
        }

        GenTable& waveform() { return *manager.getTable (1); }
        GenTable& curve() { return *manager.getTable (2); }

        TableManager manager;
    };
}

TEST (TableManager, AZoomedWaveformFollowsItsScrubberAndTakesTheOtherViewsAlong)
{
    WaveformAndCurve m;
    m.manager.showScrollbars (true);
    m.manager.setZoom (0.5);
    // Half of two seconds is visible, which the ranges expected below build on.
    ASSERT_NEAR (m.waveform().getVisibleRange().getLength(), 1.0, 1.0e-9);
    const auto curveLength = m.curve().getVisibleRange().getLength();

    // The scrubber at 1.5 s centres a one-second view on it, and the value view moves one of its own lengths in.
    m.waveform().setScrubberPosition (0.75);
    EXPECT_NEAR (m.waveform().getVisibleRange().getStart(), 1.0, 1.0e-9);
    EXPECT_NEAR (m.waveform().getVisibleRange().getEnd(), 2.0, 1.0e-9);
    EXPECT_EQ (m.waveform().changeMessage, "updateScrollingPosition");
    // The waveform has already moved by now, but the curve follows through a change message and
    // needs the loop. A start of 1.0 s in 2 s is half the table, which for the curve is one
    // visible length.
    runMessageLoopFor (20);
    EXPECT_NEAR (m.curve().getVisibleRange().getStart(), curveLength, 1.0e-6);
    EXPECT_NEAR (m.curve().getVisibleRange().getLength(), curveLength, 1.0e-6);

    // Below a twenty-fifth of the table the waveform jumps back to the start, keeping its length.
    m.waveform().setScrubberPosition (0.02);
    // 0.02 is below the limit of 0.04, so the view goes to 0 and is not centred on the scrubber at
    // 0.04 s.
    EXPECT_DOUBLE_EQ (m.waveform().getVisibleRange().getStart(), 0.0);
    EXPECT_NEAR (m.waveform().getVisibleRange().getLength(), 1.0, 1.0e-9);
}

TEST (TableManager, AWaveformFollowsItsScrubberOnlyWhenZoomedWithAScrollBar)
{
    // Each case lacks one of the two conditions: the first is zoomed without a scroll bar, the
    // second has the bar but shows the whole table.
    const struct { bool scrollbar; double zoom; } cases[] { { false, 0.5 }, { true, 0.0 } };

    for (const auto& each : cases)
    {
        WaveformAndCurve m;
        m.manager.showScrollbars (each.scrollbar);
        m.manager.setZoom (each.zoom);
        const auto before = m.waveform().getVisibleRange();
        const auto curveBefore = m.curve().getVisibleRange();

        m.waveform().setScrubberPosition (0.75);
        runMessageLoopFor (20);
        EXPECT_EQ (m.waveform().getVisibleRange(), before) << each.scrollbar << " " << each.zoom;
        EXPECT_EQ (m.curve().getVisibleRange(), curveBefore) << each.scrollbar << " " << each.zoom;
        // An empty message shows that no scrolling change was announced, which is why the curve
        // stayed where it was.
        EXPECT_TRUE (m.waveform().changeMessage.isEmpty());
    }
}

TEST (TableManager, PressesAndReleasesOnAWaveformRepeatItsScrollingChange)
{
    WaveformAndCurve m;
    m.manager.showScrollbars (true);
    m.manager.setZoom (0.5);
    m.waveform().setScrubberPosition (0.75);
    runMessageLoopFor (20);
    // The position the curve took from the scrubber, one visible length in. The cases below expect
    // to find it again.
    const auto followed = m.curve().getVisibleRange();

    // The waveform itself takes the press; a value view leaves it to its handle layer.
    EXPECT_EQ (m.waveform().getComponentAt (200, 50), &m.waveform());
    EXPECT_EQ (m.curve().getComponentAt (200, 50), &m.curve().handleViewer);

    // A left press and a release send the change once more; a right press does not.
    const struct { const char* name; juce::ModifierKeys mods; bool press; bool follows; } cases[] {
        { "left press", juce::ModifierKeys::leftButtonModifier, true, true },
        { "right press", juce::ModifierKeys::rightButtonModifier, true, false },
        { "release", {}, false, true },
    };

    for (const auto& each : cases)
    {
        // Moves only the curve back to 0 before each case. It can return to the followed position
        // only if the event makes the waveform announce its range again.
        m.curve().setVisibleRange ({ 0.0, followed.getLength() });
        const auto event = mouseEventAt (m.waveform(), { 200.0f, 50.0f }, each.mods);
        if (each.press)
            m.waveform().mouseDown (event);
        else
            m.waveform().mouseUp (event);
        runMessageLoopFor (20);
        EXPECT_NEAR (m.curve().getVisibleRange().getStart(), each.follows ? followed.getStart() : 0.0, 1.0e-6) << each.name;
    }
}

TEST (TableManager, OnlyTheLastViewOfAGroupKeepsItsScrollBar)
{
    Manager m (3);
    m.manager.showScrollbars (true);
    m.manager.setZoom (0.5);
    m.manager.setTableConfig (juce::Array<juce::var> { juce::var (juce::Array<juce::var> { 1, 2, 3 }) });

    for (const auto number : { 1, 2 })
    {
        EXPECT_FALSE (m.manager.getTable (number)->isScrollbarShown()) << number;
        // Being hidden is not enough: the bar's bounds must also lie outside the view, so it takes
        // no strip from the table.
        EXPECT_FALSE (m.manager.getTable (number)->getLocalBounds().intersects (m.manager.getTable (number)->scrollbar.getBounds())) << number;
    }

    // The last view of height 79 keeps its bar, short of the zoom buttons (a one-entry layout has no table buttons).
    auto& last = *m.manager.getTable (3);
    EXPECT_TRUE (last.isScrollbarShown());
    // The bar starts 18 above the bottom of the view's 79 pixels and is 16 high, leaving 2 below
    // it. Its width of 346 leaves the 50 pixels at the right free.
    EXPECT_EQ (last.scrollbar.getBounds(), juce::Rectangle<int> (2, 61, 400 - 50 - 4, 16));

    // A later zoom shows the bars again, but the upper views have no strip left for theirs.
    m.manager.showScrollbars (true);
    // Showing the bars may make them visible again, so their height of 0 is what keeps them from
    // being drawn over the upper views.
    EXPECT_EQ (m.manager.getTable (1)->scrollbar.getHeight(), 0);
    EXPECT_EQ (m.manager.getTable (2)->scrollbar.getHeight(), 0);
    EXPECT_EQ (last.scrollbar.getHeight(), 16);
    saveSnapshotIfAsked (m.manager.createComponentSnapshot (m.manager.getLocalBounds()), "group");
}
