/*
 * Checks the automator that moves an XY pad's point along a line and reflects it at the limits of
 * the pad's ranges. The fixture compiles a document with two pads, and a test registers a listener
 * to get the automator for the first. Most tests start it, stop its timer at once and call the
 * timer callback by hand, so each tick is exact; one lets the real timer run. With an editor open
 * a tick notifies the listener, and with none it sets the parameters itself.
 */
#include "MessageLoop.h"
#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>
#include <WidgetTree.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
    // Stands in for an editor's pad: it counts the notifications and keeps the point published
    // with the latest one.
    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            ++messages;
            // A source of another type still counts as a message but leaves the last point as it
            // was.
            if (auto* automator = dynamic_cast<XYPadAutomator*> (source))
                lastPoint = { automator->publishedX, automator->publishedY };
        }

        int messages = 0;
        juce::Point<double> lastPoint;
    };

    class PadAutomation : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The first pad has two channels and an x range that doesn't start at zero, so mapping
            // errors show up. The second has one channel and so lacks the pair of parameters that
            // an automator needs.
            document = scratch.write ("Synth.csd",
                                      makeDocument ("form caption(\"P\") size(400, 300)\n"
                                                    "xypad bounds(0, 0, 100, 100), channel(\"px\", \"py\"), rangeX(2, 4, 3), rangeY(0, 1, 0.5)\n"
                                                    "xypad bounds(0, 0, 100, 100), channel(\"lonely\")"));
            processor = std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
            ASSERT_EQ (processor->compileResult, 0);
            pad = processor->widgetTree.getChildWithName ("px");
            ASSERT_TRUE (pad.isValid());
        }

        // It throws because a fatal gtest assertion can't be used in a function that returns a
        // value. The last automator is the right one here, since only the first pad gets one and
        // registering it again adds none.
        XYPadAutomator& registerPad (juce::ChangeListener& listener)
        {
            processor->registerXYPadAutomator (listener, pad);
            if (processor->xyAutomators.isEmpty())
                throw std::runtime_error ("no automator");
            return *processor->xyAutomators.getLast();
        }

        // The host's view of the parameter, from 0 to 1, whereas the channels hold values in the
        // pad's own range.
        float normalised (const juce::String& id)
        {
            return processor->findHostParameter (id)->hostParameter->getValue();
        }

        double channelValue (const juce::String& channel)
        {
            return processor->csound->GetControlChannel (channel.toRawUTF8(), nullptr);
        }

        // Members are destroyed in reverse order, so the folder with the document outlives the
        // processor.
        ScratchFolder scratch;
        juce::File document;
        std::unique_ptr<TambornPluginProcessor> processor;
        juce::ValueTree pad;
    };
}

TEST_F (PadAutomation, RegistrationCreatesOneAutomatorPerPadAndHandsItToTheNewestPad)
{
    CountingListener firstPad, secondPad;
    auto& automator = registerPad (firstPad);
    EXPECT_EQ (automator.padName, "px");
    EXPECT_EQ (automator.xParameter, processor->findHostParameter ("px_x"));
    EXPECT_EQ (automator.yParameter, processor->findHostParameter ("px_y"));
    EXPECT_FLOAT_EQ (automator.minX, 2.0f);
    EXPECT_FLOAT_EQ (automator.maxX, 4.0f);
    EXPECT_FLOAT_EQ (automator.minY, 0.0f);
    EXPECT_FLOAT_EQ (automator.maxY, 1.0f);
    EXPECT_FLOAT_EQ (automator.xStep, 1.0f);
    EXPECT_FALSE (automator.isTimerRunning());

    // A second editor's pad, after the node's range changed.
    WidgetTree::setNumber (pad, PropertyIds::maxX, 10.0f);
    // The same automator comes back with its old upper limit of 4, although the node now says 10;
    // only the listener is replaced.
    auto& again = registerPad (secondPad);
    EXPECT_EQ (&again, &automator);
    EXPECT_EQ (processor->xyAutomators.size(), 1);
    EXPECT_FLOAT_EQ (again.maxX, 4.0f) << "the first registration's bounds stay";

    processor->editorIsOpen = true;
    // Called directly, the tick notifies the listener before it returns, so the counts can be
    // checked without a message loop.
    automator.timerCallback();
    EXPECT_EQ (firstPad.messages, 0);
    EXPECT_EQ (secondPad.messages, 1);

    CountingListener lonelyPad;
    processor->registerXYPadAutomator (lonelyPad, processor->widgetTree.getChildWithName ("lonely"));
    EXPECT_EQ (processor->xyAutomators.size(), 1) << "a pad without its two parameters gets no automator";
}

TEST_F (PadAutomation, EachTickStepsAndReflectsAtTheLimits)
{
    CountingListener listener;
    auto& automator = registerPad (listener);
    // The four numbers are the start and end of the line. The point begins at the end, (3, 0.6),
    // and each step is a twentieth of the line: 1 / 20 = 0.05 and 0.1 / 20 = 0.005.
    automator.start ({ 2.0f, 0.5f, 3.0f, 0.6f });
    automator.stop();
    EXPECT_TRUE (automator.justStarted);
    EXPECT_FLOAT_EQ (automator.x, 3.0f);
    EXPECT_FLOAT_EQ (automator.y, 0.6f);
    EXPECT_FLOAT_EQ (automator.xStep, 0.05f);
    EXPECT_FLOAT_EQ (automator.yStep, 0.005f);

    // The table walks x from its start to the upper limit and back.
    automator.x = 3.9f;
    automator.xStep = 0.1f;
    automator.y = 0.02f;
    automator.yStep = -0.02f;

    struct Tick { double publishedX, x, xStep, publishedY, y, yStep; };
    // In the first row x goes from 3.9 to 4.0 and y from 0.02 to 0, so both steps change sign; the
    // second row moves back by the same amounts.
    const Tick ticks[] = {
        { 4.0, 4.0, -0.1, 0.0, 0.0, 0.02 },    // landing exactly on a limit reflects too
        { 3.9, 3.9, -0.1, 0.02, 0.02, 0.02 },
    };
    for (const auto& tick : ticks)
    {
        automator.timerCallback();
        EXPECT_NEAR (automator.publishedX, tick.publishedX, 1.0e-5);
        EXPECT_NEAR (automator.x, tick.x, 1.0e-5);
        EXPECT_NEAR (automator.xStep, tick.xStep, 1.0e-5);
        EXPECT_NEAR (automator.publishedY, tick.publishedY, 1.0e-5);
        EXPECT_NEAR (automator.y, tick.y, 1.0e-5);
        EXPECT_NEAR (automator.yStep, tick.yStep, 1.0e-5);
    }

    // Crossing a limit publishes the point beyond it; the next tick is inside again.
    automator.x = 2.1f;
    automator.xStep = -0.3f;
    // 2.1 - 0.3 publishes 1.8, while x itself is put back to the limit 2.0 and the step becomes
    // 0.3. The next tick therefore gives 2.3.
    automator.timerCallback();
    EXPECT_NEAR (automator.publishedX, 1.8, 1.0e-5);
    EXPECT_FLOAT_EQ (automator.x, 2.0f);
    automator.timerCallback();
    EXPECT_NEAR (automator.publishedX, 2.3, 1.0e-5);
}

TEST_F (PadAutomation, WithTheEditorClosedTheParametersAreSetDirectly)
{
    CountingListener listener;
    auto& automator = registerPad (listener);

    // A line of zero length: the point stays and is sent again on every tick.
    automator.start ({ 3.0f, 0.25f, 3.0f, 0.25f });
    automator.stop();
    EXPECT_FALSE (automator.runningForEditor);
    automator.timerCallback();

    // (3 - 2) / (4 - 2) = 0.5 for x. For y the parameter and the channel both get the mirrored 1 -
    // 0.25 = 0.75.
    EXPECT_FLOAT_EQ (normalised ("px_x"), 0.5f);
    EXPECT_FLOAT_EQ (normalised ("px_y"), 0.75f) << "y is mirrored for the parameter";
    EXPECT_DOUBLE_EQ (channelValue ("px"), 3.0);
    EXPECT_DOUBLE_EQ (channelValue ("py"), 0.75);
    EXPECT_EQ (listener.messages, 0);

    processor->editorIsOpen = true;
    // The steps are -0.5 / 20 = -0.025 and 0.25 / 20 = 0.0125, so the first tick from (2.5, 0.5)
    // publishes (2.475, 0.5125).
    automator.start ({ 3.0f, 0.25f, 2.5f, 0.5f });
    automator.stop();
    EXPECT_TRUE (automator.runningForEditor);
    automator.timerCallback();
    EXPECT_EQ (listener.messages, 1);
    EXPECT_NEAR (listener.lastPoint.x, 2.475, 1.0e-5);
    EXPECT_NEAR (listener.lastPoint.y, 0.5125, 1.0e-5);
    EXPECT_FLOAT_EQ (normalised ("px_x"), 0.5f) << "with an editor the pad sends the values on";
}

TEST_F (PadAutomation, ARunningAutomatorMovesThePadsChannelsWithNoEditor)
{
    CountingListener listener;
    auto& automator = registerPad (listener);
    automator.start ({ 2.0f, 0.0f, 2.5f, 0.1f });
    EXPECT_TRUE (automator.isTimerRunning());

    runMessageLoopFor (300);
    automator.stop();

    EXPECT_FALSE (automator.isTimerRunning());
    // The steps are 0.025 and 0.005. The third tick is the first to pass both bounds, with x at
    // 2.575 and the mirrored y at 0.885, so the timer must have fired repeatedly.
    EXPECT_GT (channelValue ("px"), 2.55);
    EXPECT_LT (channelValue ("py"), 0.89);
    EXPECT_EQ (listener.messages, 0);

    const auto stoppedAt = automator.x;
    // The message loop runs on after the stop to show that no late tick still moves the point.
    runMessageLoopFor (60);
    EXPECT_FLOAT_EQ (automator.x, stoppedAt);
}
