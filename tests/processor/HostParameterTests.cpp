/*
 * Tests how widget nodes become host parameters and how values then travel between the host, the
 * Csound channel and the widget node. A call of load compiles a document; tests that need exact
 * properties then add nodes by hand and call buildHostParameters, while the others let the load
 * make the records from the document's own widgets. A value set through a record or its
 * hostParameter arrives in a channel, which channelValue reads back from the engine. The node
 * itself may follow later on the message thread, so the tests concerned with it have to run the
 * message loop.
 */
#include "MessageLoop.h"
#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>
#include <WidgetTree.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <thread>

namespace
{
    /** A processor on a form-only document; widgets are added to its tree by hand and
        given parameters with buildHostParameters, so that every property is exact. */
    class HostParameters : public testing::Test
    {
    protected:
        // Writes the document and builds the processor from it, with the bus layout taken from the
        // same file. When the compile fails, the ASSERT records the failure and leaves only this
        // helper, not the calling test.
        void load (const juce::String& guiSection, const juce::String& body = "a1 oscili 0.5, 440\nouts a1, a1")
        {
            document = scratch.write ("Synth.csd", makeDocument (guiSection, body));
            processor = std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
            ASSERT_EQ (processor->compileResult, 0);
        }

        // Fills a node from one line of widget code and appends it to the processor's tree. The
        // number of children before the append is passed along, so it differs for each widget
        // added. A ValueTree is a handle to shared data, so properties set on the returned node
        // also change the node in the tree.
        juce::ValueTree addWidget (const juce::String& line)
        {
            juce::ValueTree node ("widget");
            WidgetTree::fillFromLine (node, line, processor->widgetTree.getNumChildren());
            processor->widgetTree.appendChild (node, nullptr);
            return node;
        }

        // Throws on a missing name because a function that returns a reference cannot use ASSERT;
        // the test then fails with the name in the message instead of using a null pointer.
        TambornPluginParameter& record (const juce::String& name)
        {
            auto* found = processor->findHostParameter (name);
            if (found == nullptr)
                throw std::runtime_error ("no record " + name.toStdString());
            return *found;
        }

        // Asks the processor's current engine at each call, so after a reload it reads the new
        // engine's channel. The null pointer means that Csound's error code is not collected.
        double channelValue (const juce::String& channel)
        {
            return processor->csound->GetControlChannel (channel.toRawUTF8(), nullptr);
        }

        // Reads JUCE's own list of parameters, the one a host is shown, and not the processor's
        // records. A parameter without an ID fails the cast and is skipped.
        juce::StringArray hostParameterIds() const
        {
            juce::StringArray ids;
            for (auto* parameter : processor->getParameters())
                if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                    ids.add (withId->getParameterID());
            return ids;
        }

        // Members are destroyed in reverse order, so the processor goes before the scratch folder
        // that its document was written to.
        ScratchFolder scratch;
        juce::File document;
        std::unique_ptr<TambornPluginProcessor> processor;
    };

    // One row per expected record. The id is both the record's name and the parameter's ID;
    // channel is both the channel written and the name shown. hostSees stands for two flags of the
    // record, automatable and hostOwned.
    struct ExpectedParameter
    {
        const char* id;
        const char* channel;
        float start, end, interval, skew, defaultValue;
        const char* prefix;
        const char* postfix;
        bool isCombo;
        juce::StringArray items;
        bool hostSees;
    };
}

// Range widgets and two-channel pads yield two records each. The label, the slider with an emptied
// channel and the pad with a single channel yield none, so they have no row in the table.
TEST_F (HostParameters, EveryAutomatableWidgetGetsItsRecordsInTreeOrder)
{
    load ("form caption(\"P\") size(400, 300)");
    // The string combo box is pointed at this empty folder, so that its items can come only from
    // its text list.
    const auto emptyFolder = scratch.folder.getChildFile ("none");
    emptyFolder.createDirectory();

    addWidget ("rslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 10, 4, 0.5, 0.01), valuePrefix(\"G\"), valuePostfix(\"dB\")");
    auto flat = addWidget ("hslider bounds(0, 0, 50, 50), channel(\"flat\")");
    // Equal ends cannot be normalised, so the expected range is widened to the start plus 1: 5 to
    // 6.
    WidgetTree::setNumber (flat, PropertyIds::min, 5.0f);
    WidgetTree::setNumber (flat, PropertyIds::max, 5.0f);
    WidgetTree::setNumber (flat, PropertyIds::value, 5.0f);
    auto encoder = addWidget ("encoder bounds(0, 0, 50, 50), channel(\"enc\")");
    // A maximum below the minimum is treated the same way: 2 and 0 give the range 2 to 3.
    WidgetTree::setNumber (encoder, PropertyIds::min, 2.0f);
    WidgetTree::setNumber (encoder, PropertyIds::max, 0.0f);
    WidgetTree::setNumber (encoder, PropertyIds::value, 2.0f);
    // Both records share the range 0 to 4 and take their IDs from the first channel, lo_min and
    // lo_max, although the second one writes to hi.
    auto range = addWidget ("hrange bounds(0, 0, 50, 50), channel(\"lo\", \"hi\")");
    WidgetTree::setNumber (range, PropertyIds::min, 0.0f);
    WidgetTree::setNumber (range, PropertyIds::max, 4.0f);
    WidgetTree::setNumber (range, PropertyIds::minValue, 0.75f);
    WidgetTree::setNumber (range, PropertyIds::maxValue, 3.5f);
    // The prefix list has one entry, which goes to the x record; the y record is left without a
    // prefix.
    addWidget ("xypad bounds(0, 0, 100, 100), channel(\"px\", \"py\"), rangeX(0, 100, 25), rangeY(10, 20, 15), valuePrefix(\"a\")");
    auto flatPad = addWidget ("xypad bounds(0, 0, 100, 100), channel(\"qx\", \"qy\")");
    // Only the x axis is made flat and becomes 3 to 4. The y axis keeps its defaults and is
    // expected as 0 to 1.
    WidgetTree::setNumber (flatPad, PropertyIds::minxX, 3.0f);
    WidgetTree::setNumber (flatPad, PropertyIds::maxX, 3.0f);
    WidgetTree::setNumber (flatPad, PropertyIds::valueX, 3.0f);
    auto combo = addWidget ("combobox bounds(0, 0, 50, 20), channel(\"wave\"), text(\"a\", \"b\", \"c\", \"d\", \"e\")");
    // With five items and a minimum of 1 the range is 1 to 5 in steps of 1, whatever increment the
    // node carries.
    WidgetTree::setNumber (combo, PropertyIds::min, 1.0f);
    WidgetTree::setNumber (combo, PropertyIds::value, 1.0f);
    auto stringCombo = addWidget ("combobox bounds(0, 0, 50, 20), channel(\"mode\"), channelType(\"string\"), text(\"one\", \"two\", \"three\")");
    WidgetTree::setString (stringCombo, PropertyIds::currentDir, emptyFolder.getFullPathName());
    // This range has no steps, as its interval of 0 shows. The expected default 1.3 lies 0.3 into
    // the range 1 to 2, which is (0 + 0.9) / 3 and so falls into the first item's third.
    WidgetTree::setNumber (stringCombo, PropertyIds::min, 1.0f);
    WidgetTree::setNumber (stringCombo, PropertyIds::value, 1.0f);
    addWidget ("checkbox bounds(0, 0, 20, 20), channel(\"on\"), value(1)");
    auto sequencer = addWidget ("eventsequencer bounds(0, 0, 20, 20), channel(\"seq\"), valuePrefix(\"s\")");
    WidgetTree::setNumber (sequencer, PropertyIds::automatable, 1.0f);
    WidgetTree::setNumber (sequencer, PropertyIds::value, 0.0f);
    addWidget ("label bounds(0, 0, 20, 20), channel(\"lab\")");
    // A widget that is not automatable still gets a record with a complete parameter, but the
    // host's list leaves it out.
    addWidget ("rslider bounds(0, 0, 50, 50), channel(\"hidden\"), range(0, 1, 0.5), automatable(0)");
    auto unnamed = addWidget ("rslider bounds(0, 0, 50, 50), channel(\"nochannel\")");
    WidgetTree::setString (unnamed, PropertyIds::channel, "");
    addWidget ("xypad bounds(0, 0, 100, 100), channel(\"single\")");

    // Rows with an interval of their own take it from the increment; the others use 1.
    for (auto widget : processor->widgetTree)
        WidgetTree::setNumber (widget, PropertyIds::increment, 0.25f);
    // A plain text, not a list: an XY pad takes its affixes only from lists.
    WidgetTree::setString (flatPad, PropertyIds::valuePrefix, "plain");

    // Has to come after the changes above, because the ranges, defaults and affixes are taken from
    // the nodes' properties.
    processor->buildHostParameters();

    const ExpectedParameter expected[] = {
        { "gain", "gain", 0, 10, 0.25f, 0.5f, 4, "G", "dB", false, {}, true },
        { "flat", "flat", 5, 6, 0.25f, 1, 5, "", "", false, {}, true },
        { "enc", "enc", 2, 3, 0.25f, 1, 2, "", "", false, {}, true },
        { "lo_min", "lo", 0, 4, 0.25f, 1, 0.75f, "", "", false, {}, true },
        { "lo_max", "hi", 0, 4, 0.25f, 1, 3.5f, "", "", false, {}, true },
        { "px_x", "px", 0, 100, 0.25f, 1, 25, "a", "", false, {}, true },
        { "px_y", "py", 10, 20, 0.25f, 1, 15, "", "", false, {}, true },
        { "qx_x", "qx", 3, 4, 0.25f, 1, 3, "", "", false, {}, true },
        { "qx_y", "qy", 0, 1, 0.25f, 1, 0, "", "", false, {}, true },
        { "wave", "wave", 1, 5, 1, 1, 1, "", "", true, {}, true },
        { "mode", "mode", 1, 2, 0, 1, 1.3f, "", "", true, { "one", "two", "three" }, true },
        { "on", "on", 0, 1, 1, 1, 1, "", "", false, {}, true },
        { "seq", "seq", 0, 1, 1, 1, 0, "s", "", false, {}, true },
        { "hidden", "hidden", 0, 1, 0.25f, 1, 0.5f, "", "", false, {}, false },
    };

    // A wrong count must stop the test here, since the loop uses one index for both the table and
    // the records.
    ASSERT_EQ (processor->parameters.size(), static_cast<int> (std::size (expected)));
    juce::StringArray expectedHostIds;
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& row = expected[i];
        const auto& made = *processor->parameters[static_cast<int> (i)];
        SCOPED_TRACE (row.id);
        EXPECT_EQ (made.name, row.id);
        EXPECT_EQ (made.automatable, row.hostSees);
        EXPECT_EQ (made.hostOwned, row.hostSees);

        const auto& parameter = *made.hostParameter;
        EXPECT_EQ (parameter.getParameterID(), row.id);
        EXPECT_EQ (parameter.getName (100), row.channel);
        EXPECT_EQ (parameter.channel, row.channel);
        EXPECT_FLOAT_EQ (parameter.range.start, row.start);
        EXPECT_FLOAT_EQ (parameter.range.end, row.end);
        EXPECT_FLOAT_EQ (parameter.range.interval, row.interval);
        EXPECT_FLOAT_EQ (parameter.range.skew, row.skew);
        EXPECT_FLOAT_EQ (parameter.currentValue, row.defaultValue);
        // The base class reports the default normalised, with the skew applied. For gain, 4 in 0
        // to 10 is 0.4, and 0.4 to the power of 0.5 is about 0.632.
        EXPECT_FLOAT_EQ (static_cast<const juce::AudioProcessorParameter&> (parameter).getDefaultValue(), parameter.range.convertTo0to1 (row.defaultValue));
        EXPECT_EQ (parameter.valuePrefix, row.prefix);
        EXPECT_EQ (parameter.valuePostfix, row.postfix);
        EXPECT_EQ (parameter.isCombo, row.isCombo);
        EXPECT_EQ (parameter.items, row.items);
        // Matters for the rows with a flat range: normalising over 5 to 5 would divide by zero and
        // hand the host a NaN.
        EXPECT_TRUE (std::isfinite (parameter.getValue()));

        if (row.hostSees)
            expectedHostIds.add (row.id);
    }

    // String arrays compare by order as well as content, so the host has to list the parameters in
    // tree order, without hidden.
    EXPECT_EQ (hostParameterIds(), expectedHostIds);
    EXPECT_EQ (processor->findHostParameter ("Gain"), nullptr) << "names are case-sensitive";
    EXPECT_EQ (processor->findHostParameter ("lab"), nullptr);
    EXPECT_EQ (processor->findHostParameter ("single_x"), nullptr);
}

// The second createCsound gets a document with another range for gain and one more slider. Neither
// change may reach the records, so a host keeps the same parameters across reloads.
TEST_F (HostParameters, TheFirstLoadMakesTheSetAndReloadsKeepIt)
{
    load ("form caption(\"P\") size(400, 300)\nrslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 1, 0.25)");
    ASSERT_EQ (processor->parameters.size(), 1);
    // Kept as an address, so that the comparison after the reload shows the very same object and
    // not an equal copy.
    const auto* gain = processor->parameters[0];
    EXPECT_EQ (hostParameterIds(), juce::StringArray ({ "gain" }));

    processor->createCsound (scratch.write ("Synth.csd", makeDocument ("form caption(\"P\")\n"
                                                                       "rslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 2, 1)\n"
                                                                       "rslider bounds(0, 0, 50, 50), channel(\"extra\")")),
                             false);

    // The slider extra is in the new document but gets no record, as only the first load makes
    // them.
    ASSERT_EQ (processor->parameters.size(), 1);
    EXPECT_EQ (processor->parameters[0], gain);
    EXPECT_FLOAT_EQ (gain->hostParameter->range.end, 1.0f) << "the first load's range stays";
    EXPECT_EQ (hostParameterIds(), juce::StringArray ({ "gain" }));

    // The record still writes the new engine's channel.
    processor->findHostParameter ("gain")->setValue (0.5f);
    // Half of the kept range 0 to 1 is 0.5; the new document's range 0 to 2 would have given 1.
    EXPECT_DOUBLE_EQ (channelValue ("gain"), 0.5);
}

// A numeric combo box passes its item's number to the channel, a string one the item's text. Both
// are driven by the normalised value that a host would set.
TEST_F (HostParameters, ValuesReachTheChannelAndComboBoxesPassIndices)
{
    load ("form caption(\"P\") size(400, 300)");
    auto combo = addWidget ("combobox bounds(0, 0, 50, 20), channel(\"wave\"), text(\"a\", \"b\", \"c\", \"d\", \"e\")");
    WidgetTree::setNumber (combo, PropertyIds::min, 1.0f);
    auto stringCombo = addWidget ("combobox bounds(0, 0, 50, 20), channel(\"mode\"), channelType(\"string\"), text(\"one\", \"two\", \"three\")");
    const auto emptyFolder = scratch.folder.getChildFile ("none");
    emptyFolder.createDirectory();
    WidgetTree::setString (stringCombo, PropertyIds::currentDir, emptyFolder.getFullPathName());
    // With a minimum of 0 the range is 0 to 1, so currentValue below equals the normalised value
    // that was set.
    WidgetTree::setNumber (stringCombo, PropertyIds::min, 0.0f);
    addWidget ("hslider bounds(0, 0, 50, 50), channel(\"cutoff\"), range(100, 1100, 200)");
    processor->buildHostParameters();

    auto& wave = *record ("wave").hostParameter;
    wave.setValue (0.5f);
    // The range is 1 to 5, so 0.5 gives 1 + 0.5 * 4 = 3.
    EXPECT_FLOAT_EQ (wave.currentValue, 3.0f);
    EXPECT_DOUBLE_EQ (channelValue ("wave"), 3.0);
    EXPECT_FLOAT_EQ (wave.getValue(), 0.5f);
    // This parameter keeps no items, so its text is the number and not the item's name.
    EXPECT_EQ (wave.getText (0.5f, 0), "3.000");
    wave.setValue (0.375f); // 2.5 rounds to the even 2
    EXPECT_FLOAT_EQ (wave.currentValue, 2.0f);

    // The combo box widget sets (index + 0.9) / number of items.
    auto& mode = *record ("mode").hostParameter;
    // (1 + 0.9) / 3 is 0.6333, and 0.6333 * 3 = 1.9 is cut down to index 1. The 0.9 keeps the
    // value inside its item's third, where a rounding error cannot tip it into a neighbour.
    mode.setValue ((1.0f + 0.9f) / 3.0f);
    EXPECT_EQ (processor->readStringChannel ("mode"), "two") << "the string channel gets the item's text";
    EXPECT_NEAR (mode.currentValue, 0.6333, 1.0e-4);
    EXPECT_EQ (mode.getText (0.0f, 0), "one") << "the text is the argument's item";
    EXPECT_EQ (mode.getText (0.9f, 0), "three");
    // 1.0 * 3 would be index 3, one past the end, so the index has to be held at the last item.
    EXPECT_EQ (mode.getText (1.0f, 0), "three");
    // The way back from a text uses the same form: index 2 gives (2 + 0.9) / 3.
    EXPECT_FLOAT_EQ (mode.getValueForText ("three"), 2.9f / 3.0f);
    mode.setValue (0.1f);
    EXPECT_EQ (processor->readStringChannel ("mode"), "one");

    auto& cutoff = *record ("cutoff").hostParameter;
    cutoff.setValue (0.25f);
    // 100 + 0.25 * 1000 = 350.
    EXPECT_DOUBLE_EQ (channelValue ("cutoff"), 350.0);
    cutoff.setValue (7.0f);
    EXPECT_DOUBLE_EQ (channelValue ("cutoff"), 1100.0) << "normalised values are clamped";
    // Comparisons with NaN are false, so a plain clamp could let it through to the engine. The
    // expected result is the start of the range.
    cutoff.setValue (std::nanf (""));
    EXPECT_DOUBLE_EQ (channelValue ("cutoff"), 100.0);
}

// getText and getValueForText depend on each other: the first notes in textHasAffixes whether it
// added the prefix and postfix, and the second strips them only if it did.
TEST_F (HostParameters, TextConversionsHonourAffixesAndTheHostsLengthLimit)
{
    load ("form caption(\"P\") size(400, 300)");
    addWidget ("hslider bounds(0, 0, 50, 50), channel(\"freq\"), range(0, 1000, 440), valuePrefix(\"ab\"), valuePostfix(\"xyz\")");
    processor->buildHostParameters();
    auto& freq = *record ("freq").hostParameter;

    // A maximumLength of 0 sets no limit. At 10, the full text of 12 characters is too long, so
    // the number 440.000 loses three characters and becomes 440. with the affixes kept, 9
    // characters in all.
    struct Case { int maximumLength; const char* text; bool withAffixes; };
    const Case cases[] = {
        { 6, "440.000", false },        // 2 + 3 + 3 characters exceed 6: the bare number
        { 0, "ab440.000xyz", true },
        { 128, "ab440.000xyz", true },
        { 10, "ab440.xyz", true },      // the number text loses as many characters as the postfix has
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maximumLength);
        EXPECT_EQ (freq.getText (0.44f, c.maximumLength), c.text);
        EXPECT_EQ (freq.textHasAffixes.load(), c.withAffixes);
    }

    // Called only for its side effect: the limit of 6 yields a bare number and so clears the flag
    // for the two conversions that follow.
    freq.getText (0.44f, 6);
    EXPECT_FLOAT_EQ (freq.getValueForText ("440.000"), 0.44f);
    EXPECT_FLOAT_EQ (freq.getValueForText ("ab440.000xyz"), 0.0f) << "nothing is stripped after a bare text";
    // Sets the flag again, so the affixes are stripped from here on.
    freq.getText (0.44f, 0);
    EXPECT_FLOAT_EQ (freq.getValueForText ("ab440.000xyz"), 0.44f);
    // Nothing numeric is left once the prefix is gone, which counts as 0.
    EXPECT_FLOAT_EQ (freq.getValueForText ("ab"), 0.0f);
    // 5000 lies above the range's end of 1000 and is held at 1.
    EXPECT_FLOAT_EQ (freq.getValueForText ("ab5000xyz"), 1.0f);
}

TEST_F (HostParameters, OnlyAutomatableRecordsTellTheHost)
{
    load ("form caption(\"P\") size(400, 300)");
    addWidget ("rslider bounds(0, 0, 50, 50), channel(\"shown\"), range(0, 1, 0)");
    addWidget ("rslider bounds(0, 0, 50, 50), channel(\"quiet\"), range(0, 1, 0), automatable(0)");
    processor->buildHostParameters();

    // Counts the value changes a parameter announces to its listeners, which is how a host learns
    // of them.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override    { ++changes; }
        void parameterGestureChanged (int, bool) override  {}
        int changes = 0;
    };

    Counter shownCounter, quietCounter;
    auto& shown = record ("shown");
    auto& quiet = record ("quiet");
    shown.hostParameter->addListener (&shownCounter);
    quiet.hostParameter->addListener (&quietCounter);

    // These go through the record, as a widget's change would, and not straight to the
    // hostParameter. Both channels get their value; only the automatable record notifies.
    shown.setValue (0.5f);
    quiet.setValue (0.75f);
    EXPECT_EQ (shownCounter.changes, 1);
    EXPECT_EQ (quietCounter.changes, 0);
    EXPECT_DOUBLE_EQ (channelValue ("shown"), 0.5);
    EXPECT_DOUBLE_EQ (channelValue ("quiet"), 0.75);
    // A gesture left open would tell the host that the user is still holding the control.
    EXPECT_FALSE (shown.gestureOpen);

    // The counters are locals and die before the fixture's processor, which would be left with
    // dangling listener pointers.
    shown.hostParameter->removeListener (&shownCounter);
    quiet.hostParameter->removeListener (&quietCounter);
}

// In queue mode the channel is written at once, but the tree is changed only by the message loop,
// since a ValueTree must not be modified from an automation thread.
TEST_F (HostParameters, QueueModeUpdatesTheNodeLaterOnTheMessageThread)
{
    load ("form caption(\"P\") size(400, 300) guiMode(\"queue\")\n"
          "xypad bounds(0, 0, 100, 100), channel(\"px\", \"py\"), rangeX(0, 1, 0), rangeY(0, 1, 0)\n"
          "hrange bounds(0, 0, 100, 20), channel(\"lo\", \"hi\"), range(0, 1, 0:1)\n"
          "rslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 1, 0)");
    ASSERT_EQ (processor->guiUpdateMode, 0);
    // A node's type name is its first channel, so the records px_y and lo_max belong to the nodes
    // px and lo.
    const auto pad = processor->widgetTree.getChildWithName ("px");
    const auto range = processor->widgetTree.getChildWithName ("lo");
    const auto gain = processor->widgetTree.getChildWithName ("gain");
    ASSERT_TRUE (pad.isValid() && range.isValid() && gain.isValid());

    // As host automation does, from a thread of its own.
    std::thread automation ([this]
    {
        record ("px_y").hostParameter->setValue (0.75f);
        record ("lo_max").hostParameter->setValue (0.5f);
        record ("gain").hostParameter->setValue (0.25f);
    });
    // After the join all three calls are complete, yet the message loop has not run, so the nodes
    // must still hold their old values.
    automation.join();

    EXPECT_DOUBLE_EQ (channelValue ("py"), 0.75) << "the channel is written on the calling thread";
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (pad, PropertyIds::valueY), 0.0f);

    runMessageLoopFor (50);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (pad, PropertyIds::valueY), 0.75f);
    // Only the record's own property may change; the pad's other axis and the range's other end
    // stay as they were.
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (pad, PropertyIds::valueX), 0.0f);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (range, PropertyIds::maxValue), 0.5f);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (range, PropertyIds::minValue), 0.0f);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (gain, PropertyIds::value), 0.25f);
}

// Without a guiMode the document gets update mode 1, in which setting a parameter writes the
// channel but posts no change for the node.
TEST_F (HostParameters, PollingModeLeavesTheNodeToTheEngine)
{
    load ("form caption(\"P\") size(400, 300)\n"
          "xypad bounds(0, 0, 100, 100), channel(\"px\", \"py\"), rangeX(0, 1, 0), rangeY(0, 1, 0)");
    ASSERT_EQ (processor->guiUpdateMode, 1);
    const auto pad = processor->widgetTree.getChildWithName ("px");

    record ("px_y").hostParameter->setValue (0.75f);
    // Gives an update that was queued by mistake the time to arrive, so that the unchanged node
    // proves something.
    runMessageLoopFor (30);

    EXPECT_DOUBLE_EQ (channelValue ("py"), 0.75);
    EXPECT_FLOAT_EQ (WidgetTree::getNumber (pad, PropertyIds::valueY), 0.0f);
}

TEST_F (HostParameters, TextMayBeReadWhileAnotherThreadSetsValues)
{
    load ("form caption(\"P\") size(400, 300)\nhslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 1, 0), valuePostfix(\" dB\")");
    auto& gain = *record ("gain").hostParameter;

    // Cycles through 0 to 0.99 while the test's own thread converts texts, so that both use the
    // parameter at the same time.
    std::thread writer ([&gain]
    {
        for (int i = 0; i < 2000; ++i)
            gain.setValue (static_cast<float> (i % 100) / 100.0f);
    });

    for (int i = 0; i < 2000; ++i)
    {
        // The limit alternates between none and 4. The postfix has 3 characters, and 3 + 3 exceeds
        // 4, so each second text is bare and the affix flag flips from round to round.
        const auto text = gain.getText (gain.getValue(), i % 2 == 0 ? 0 : 4);
        ASSERT_GE (gain.getValueForText (text), 0.0f);
    }
    writer.join();
}

// The host parameter and the channel both take a relative folder from the document's folder,
// wherever the host runs.
TEST_F (HostParameters, StringComboBoxListsTheFolderBesideTheDocument)
{
    // Creating a file also makes its parent folder. The text file does not match the pattern and
    // must not appear among the items.
    const auto samples = scratch.folder.getChildFile ("samples");
    for (const auto* name : { "bass.wav", "kick.wav", "snare.wav", "notes.txt" })
        ASSERT_TRUE (samples.getChildFile (name).create());

    // A decoy: the working folder has a samples folder too, so resolving the name against it would
    // list other instead of the three sounds.
    ScratchFolder elsewhere;
    ASSERT_TRUE (elsewhere.folder.getChildFile ("samples").getChildFile ("other.wav").create());
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    elsewhere.folder.setAsCurrentWorkingDirectory();

    load ("form caption(\"P\") size(400, 300)\n"
          "combobox bounds(0, 0, 80, 20), channel(\"sample\"), channelType(\"string\"), populate(\"*.wav\", \"samples\"), value(\"kick\")");
    // The working folder belongs to the whole process, so it is put back as soon as the load is
    // done, before any check.
    previousWorkingFolder.setAsCurrentWorkingDirectory();

    const auto& parameter = *record ("sample").hostParameter;
    // Items are the file names without their extension, and the range ends at their number, 3.
    EXPECT_EQ (parameter.items, juce::StringArray ({ "bass", "kick", "snare" }));
    EXPECT_FLOAT_EQ (parameter.range.end, 3.0f);
    EXPECT_EQ (processor->readStringChannel ("sample"), "kick") << "what the combo box's choice sends";
}
