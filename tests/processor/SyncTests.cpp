/*
 * Drives a processor loaded from a small widget section and checks the traffic between the
 * engine's channels, the widget tree and the host's parameters. Values take one of two ways:
 * pullChannelValues compares channels with the tree's nodes, while applyQueuedWidgetUpdates works
 * through a queue that belongs to the engine instance. Both report to the host inside a gesture
 * when the CSOUND_GESTURES channel is set. The tests write a channel or queue an update first,
 * then trigger the transfer by hand or through the message loop, and read the tree, the channels
 * and the recorders afterwards.
 */
#include "MessageLoop.h"
#include "StateTestProcessor.h"

#include <WidgetUpdate.h>

namespace
{
    // The tests lean on these numbers: gain and coarse both span 0 to 2, so a value of 0.5 is 0.25
    // normalised, and coarse alone has a step of 0.1. The label must stay last, because it has no
    // channel to be looked up by and is fetched as the tree's last child.
    const juce::String syncSection = "form caption(\"Sync\") size(400, 300)\n"
                                     "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
                                     "rslider bounds(80, 10, 60, 60), channel(\"coarse\"), range(0, 2, 1, 1, 0.1)\n"
                                     "xypad bounds(10, 80, 100, 100), channel(\"x\", \"y\")\n"
                                     "hrange bounds(10, 190, 200, 30), channel(\"lo\", \"hi\"), range(0, 100, 20:80)\n"
                                     "eventsequencer bounds(10, 230, 200, 60), channel(\"s1\", \"s2\")\n"
                                     "label bounds(220, 10, 100, 20), text(\"Tag\"), identChannel(\"tagIdent\")";

    /** Counts the host's view of one parameter: value changes and gesture edges. */
    struct ParameterRecorder : public juce::AudioProcessorParameter::Listener
    {
        // The recorder listens for as long as it lives, so the parameter has to outlive it; a
        // recompile in between is not allowed for here.
        explicit ParameterRecorder (juce::AudioProcessorParameter& watched) : parameter (watched)
        {
            parameter.addListener (this);
        }

        ~ParameterRecorder() override    { parameter.removeListener (this); }

        void parameterValueChanged (int, float newValue) override    { values.add (newValue); }
        void parameterGestureChanged (int, bool starting) override   { gestures.add (starting ? "begin" : "end"); }

        juce::AudioProcessorParameter& parameter;
        juce::Array<float> values;
        juce::StringArray gestures;
    };

    class Sync : public ProcessorWithDocument
    {
    protected:
        void SetUp() override    { load (syncSection); }

        WidgetUpdateQueue& queue() const
        {
            // Looked up through the current engine on every call, so a queue reference should not
            // be kept across createCsound.
            return *EngineGlobals::getOrCreate<WidgetUpdateQueue> (processor->csound->GetCsound(), EngineGlobals::widgetUpdates);
        }

        // With identifierText set, the value is a text of identifiers such as "bounds(1, 2, 30,
        // 40) toFront()" to be parsed; otherwise it is the new value of the one property named by
        // identifier.
        void queueUpdate (const juce::String& channel, const juce::Identifier& identifier, const juce::var& value, bool identifierText = false)
        {
            queue().append ({ identifier, juce::Identifier (channel), identifierText, value, true });
        }
    };
}

TEST_F (Sync, ChannelValuesReachTheWidgetsOnlyWhenTheyChange)
{
    PropertyRecorder gainValues (widget ("gain"), PropertyIds::value);

    setChannel (*processor, "gain", 0.5);
    processor->pullChannelValues();
    processor->pullChannelValues();
    EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 0.5f);
    // The second pull finds node and channel equal and writes nothing, so the recorder has seen a
    // single change.
    EXPECT_EQ (gainValues.values.size(), 1);

    // 0.1 has no exact single-precision form: compared anew each time, stored once.
    setChannel (*processor, "gain", 0.1);
    processor->pullChannelValues();
    processor->pullChannelValues();
    // One change from 0.5 and one from 0.1. Comparing the double 0.1 with the stored float would
    // differ at every pull and give a third.
    EXPECT_EQ (gainValues.values.size(), 2);
}

TEST_F (Sync, AWidgetFollowsItsChannelsAfterEveryChangeOfEngineTreeOrNode)
{
    auto gain = widget ("gain");
    // Holds gain by reference, so that the lambda reads the new node once gain is assigned again
    // after the recompile.
    const auto pullAndRead = [this, &gain]
    {
        processor->pullChannelValues();
        return WidgetTree::getProperty (gain, PropertyIds::value);
    };

    setChannel (*processor, "gain", 0.5);
    EXPECT_EQ (static_cast<float> (pullAndRead()), 0.5f);

    // Written to the node behind the channel's back: compared anew, the channel wins.
    WidgetTree::setNumber (gain, PropertyIds::value, 0.9f);
    EXPECT_EQ (static_cast<float> (pullAndRead()), 0.5f);

    // A new engine instance, with a tree parsed anew: its channels, not the old one's.
    processor->createCsound (document, false);
    // The old handle would still refer to a node of the former tree, which the new engine's values
    // do not reach.
    gain = widget ("gain");
    setChannel (*processor, "gain", 1.25);
    EXPECT_EQ (static_cast<float> (pullAndRead()), 1.25f);

    // Channel names are stored as an array, even for a widget with one channel. Renaming it must
    // redirect the next pull, so anything remembered per node about its channel has to be renewed.
    WidgetTree::setProperty (gain, PropertyIds::channel, juce::Array<juce::var> { "level" });
    setChannel (*processor, "level", 0.75);
    EXPECT_EQ (static_cast<float> (pullAndRead()), 0.75f);

    // A value that became text follows a string channel.
    WidgetTree::setProperty (gain, PropertyIds::channel, juce::Array<juce::var> { "word" });
    // The type of the node's current value decides which kind of channel is read: an empty text is
    // enough to switch from the number channel to the string channel.
    WidgetTree::setString (gain, PropertyIds::value, "");
    setStringChannel (*processor, "word", "loud");
    EXPECT_EQ (pullAndRead().toString(), "loud");
    // A second text shows that the string channel is followed on and not just read once after the
    // switch.
    setStringChannel (*processor, "word", "soft");
    EXPECT_EQ (pullAndRead().toString(), "soft");

    // A widget added to the tree later.
    juce::ValueTree late ("late");
    WidgetTree::setString (late, PropertyIds::type, "rslider");
    WidgetTree::setProperty (late, PropertyIds::channel, juce::Array<juce::var> { "late" });
    WidgetTree::setNumber (late, PropertyIds::value, 0.0f);
    // Appended after several pulls have run, so a list of widgets gathered earlier would miss this
    // node.
    processor->widgetTree.appendChild (late, nullptr);
    setChannel (*processor, "late", 0.25);
    processor->pullChannelValues();
    EXPECT_EQ (WidgetTree::getNumber (late, PropertyIds::value), 0.25f);
}

TEST_F (Sync, TwoChannelWidgetsFollowBothChannelsButSequencersAreLeftAlone)
{
    setChannel (*processor, "x", 0.25);
    setChannel (*processor, "y", 0.75);
    setChannel (*processor, "lo", 30.0);
    setChannel (*processor, "hi", 60.0);
    setChannel (*processor, "s1", 5.0);
    // A ValueTree is a handle to shared data, so a plain copy would change along with the widget
    // and the comparison below would always hold. createCopy takes a separate deep copy.
    const auto sequencerBefore = widget ("s1").createCopy();

    processor->pullChannelValues();

    EXPECT_EQ (WidgetTree::getNumber (widget ("x"), PropertyIds::valueX), 0.25f);
    EXPECT_EQ (WidgetTree::getNumber (widget ("x"), PropertyIds::valueY), 0.75f);
    EXPECT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::minValue), 30.0f);
    EXPECT_EQ (WidgetTree::getNumber (widget ("lo"), PropertyIds::maxValue), 60.0f);
    // The 5 in channel s1 must not show up in any property of the sequencer, although it has two
    // channels just like the pad and the range slider.
    EXPECT_TRUE (widget ("s1").isEquivalentTo (sequencerBefore));
}

TEST_F (Sync, EngineChangesMoveHostParametersInsideGesturesWhenAsked)
{
    auto* record = processor->findHostParameter ("gain");
    ASSERT_NE (record, nullptr);
    ParameterRecorder host (*record->hostParameter);

    setChannel (*processor, "gain", 0.5);
    processor->pullChannelValues();
    // The widget value did move from 1 to 0.5 here; it is the host that must not hear of it.
    EXPECT_TRUE (host.values.isEmpty()) << "no gestures asked for";

    setChannel (*processor, "CSOUND_GESTURES", 1.0);
    setChannel (*processor, "gain", 1.5);
    processor->pullChannelValues();
    ASSERT_EQ (host.values.size(), 1);
    // The host is told the normalised value: 1.5 in a range of 0 to 2 is 0.75.
    EXPECT_FLOAT_EQ (host.values[0], 0.75f);
    EXPECT_EQ (host.gestures, juce::StringArray ({ "begin", "end" }));
    EXPECT_FALSE (record->gestureOpen);
    // The parameter change must not come back to the channel as a different number.
    EXPECT_NEAR (channelValue (*processor, "gain"), 1.5, 1.0e-5);
}

TEST_F (Sync, IdentifierMessagesAreTakenOnceAndCanBeSentAgain)
{
    auto label = processor->widgetTree.getChild (processor->widgetTree.getNumChildren() - 1);
    ASSERT_EQ (WidgetTree::getString (label, PropertyIds::identChannel), "tagIdent");

    setStringChannel (*processor, "tagIdent", "bounds(10, 10, 100, 30)");
    processor->pullChannelValues();
    EXPECT_EQ (WidgetTree::getBounds (label), juce::Rectangle<int> (10, 10, 100, 30));
    // Taking a message empties its channel. That is what lets the same text be sent a second time
    // and still count as new.
    EXPECT_EQ (processor->readStringChannel ("tagIdent"), "");

    // Moves the label away, so that the bounds checked next can come from the repeated message
    // alone.
    WidgetTree::setBounds (label, { 0, 0, 5, 5 });
    setStringChannel (*processor, "tagIdent", "bounds(10, 10, 100, 30)");
    processor->pullChannelValues();
    EXPECT_EQ (WidgetTree::getBounds (label), juce::Rectangle<int> (10, 10, 100, 30));

    PropertyRecorder toFront (label, PropertyIds::toFront);
    for (int i = 1; i <= 2; ++i)
    {
        setStringChannel (*processor, "tagIdent", "toFront()");
        processor->pullChannelValues();
        EXPECT_GE (toFront.values.size(), i) << "each message changes toFront";
        toFront.values.clearQuick();
    }

    PropertyRecorder update (label, PropertyIds::update);
    setStringChannel (*processor, "tagIdent", "tableNumber(3)");
    processor->pullChannelValues();
    // The update property is raised to 1 and put back to 0 within one pull, so that the next table
    // message is a change again and reaches the listeners.
    ASSERT_EQ (update.values.size(), 2);
    EXPECT_EQ (static_cast<int> (update.values[0]), 1);
    EXPECT_EQ (static_cast<int> (update.values[1]), 0);
}

TEST_F (Sync, QueuedUpdatesAreAppliedInOrderAndTheQueueIsEmptied)
{
    juce::Array<juce::var> red { 255, 0, 0 }, halfRed { 255, 0, 0, 128 }, threeNumbers { 1, 2, 3 };

    // Usable and unusable entries are mixed on purpose: three numbers for bounds, a channel
    // without a widget and an empty identifier stand before the last two good ones, which must
    // still be applied.
    queueUpdate ("gain", PropertyIds::colour, red);
    queueUpdate ("gain", PropertyIds::trackerColour, halfRed);
    queueUpdate ("gain", PropertyIds::bounds, threeNumbers);
    queueUpdate ("nowhere", PropertyIds::value, 3.0);
    queueUpdate ("gain", {}, 4.0);
    queueUpdate ("gain", PropertyIds::value, 0.5);
    queueUpdate ("gain", PropertyIds::populate, "*.wav");
    const auto boundsBefore = WidgetTree::getBounds (widget ("gain"));

    // Mode 0 is the queue mode, in which updates are applied; mode 1 polls the channels and
    // discards them.
    processor->guiUpdateMode = 0;
    processor->applyQueuedWidgetUpdates();

    const auto gain = widget ("gain");
    // Colours are stored as hex text with alpha first. Three numbers get full alpha, so 255, 0, 0
    // becomes ffff0000; a fourth number is the alpha, and 128 becomes the leading 80.
    EXPECT_EQ (WidgetTree::getString (gain, PropertyIds::colour), "ffff0000");
    EXPECT_EQ (WidgetTree::getString (gain, PropertyIds::trackerColour), "80ff0000");
    EXPECT_EQ (WidgetTree::getBounds (gain), boundsBefore) << "three numbers are no bounds";
    EXPECT_EQ (WidgetTree::getNumber (gain, PropertyIds::value), 0.5f);
    // A populate update also raises refreshFiles, the sign to read the file list again.
    EXPECT_EQ (static_cast<int> (WidgetTree::getProperty (gain, PropertyIds::refreshFiles)), 1);
    // Entries that could not be applied are gone too, so they are not tried again at the next
    // call.
    EXPECT_TRUE (queue().updates.isEmpty());

    juce::Array<juce::var> move { 5, 6, 70, 80 };
    queueUpdate ("gain", PropertyIds::bounds, move);
    processor->applyQueuedWidgetUpdates();
    EXPECT_EQ (WidgetTree::getBounds (gain), juce::Rectangle<int> (5, 6, 70, 80));

    PropertyRecorder toFront (gain, PropertyIds::toFront);
    queueUpdate ("gain", PropertyIds::text, "bounds(1, 2, 30, 40) toFront()", true);
    processor->applyQueuedWidgetUpdates();
    EXPECT_EQ (WidgetTree::getBounds (gain), juce::Rectangle<int> (1, 2, 30, 40));
    EXPECT_FALSE (toFront.values.isEmpty());
}

TEST_F (Sync, QueueModeAppliesUpdatesFromTheTimer)
{
    processor->guiUpdateMode = 0;
    queueUpdate ("gain", PropertyIds::value, 0.25);

    // Nothing here calls applyQueuedWidgetUpdates; the processor's own timer has to do it while
    // messages are dispatched.
    runMessageLoopFor (100);

    EXPECT_EQ (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 0.25f);
    EXPECT_TRUE (queue().updates.isEmpty());
}

TEST_F (Sync, PollingModeDropsQueuedUpdatesWithoutApplyingThem)
{
    processor->guiUpdateMode = 1;
    for (int i = 0; i < 1000; ++i)
        queueUpdate ("gain", PropertyIds::value, 0.25);

    // Called directly instead of waiting for a posted message. The queue has to be emptied in this
    // mode as well, or an orchestra that keeps sending updates would make it grow without end.
    processor->handleAsyncUpdate();

    EXPECT_TRUE (queue().updates.isEmpty());
    EXPECT_NE (WidgetTree::getNumber (widget ("gain"), PropertyIds::value), 0.25f);
}

// The host gets the unsnapped normalised value, and the orchestra's channel keeps its value.
TEST_F (Sync, QueuedValueMovesTheHostParameterUnsnappedWhenGesturesAreAsked)
{
    // Both ranges end at 2, so 0.5 gives 0.25 and 0.123 gives 0.0615. Snapped to the 0.1 step of
    // coarse, 0.123 would become 0.1 and the host would get 0.05.
    struct Case { const char* channel; double value; float normalised; };

    for (const auto& c : { Case { "gain", 0.5, 0.25f }, Case { "coarse", 0.123, 0.0615f } })
    {
        SCOPED_TRACE (c.channel);
        auto* record = processor->findHostParameter (c.channel);
        ASSERT_NE (record, nullptr);
        ParameterRecorder host (*record->hostParameter);

        setChannel (*processor, "CSOUND_GESTURES", 1.0);
        // The channel is set along with the queued update, so the check below can tell whether the
        // way through the host parameter has rewritten it, for instance to a snapped 0.1.
        setChannel (*processor, c.channel, c.value);
        queueUpdate (c.channel, PropertyIds::value, c.value);
        processor->applyQueuedWidgetUpdates();

        ASSERT_FALSE (host.values.isEmpty());
        EXPECT_NEAR (host.values.getLast(), c.normalised, 1.0e-6f);
        EXPECT_NEAR (record->hostParameter->getValue(), c.normalised, 1.0e-6f);
        EXPECT_NEAR (processor->csound->GetChannel (c.channel), c.value, 1.0e-6);
        EXPECT_EQ (host.gestures, juce::StringArray ({ "begin", "end" }));
        EXPECT_FALSE (record->gestureOpen);
    }
}
