/*
 * Plays small Csound orchestras through the widget opcodes and checks what they leave behind:
 * records in the update queue, channel values, console text and the widget tree. The set, watch
 * and bad-argument tests use OrchestraRun, which compiles and plays in one call. The property and
 * creation tests use TreeRun, where compiling, attaching the tree and rendering are separate steps
 * and must come in that order. Orchestras report back through named channels, which the tests read
 * once rendering has stopped. Cases in a table get a new engine each, so neither records nor
 * channels carry over.
 */
#include "FileOpcodeTestSupport.h"

#include <EngineGlobals.h>
#include <WidgetSnapshot.h>
#include <WidgetTree.h>
#include <WidgetUpdate.h>

#include <thread>

namespace
{
    /** The queued records as "identifier|channel|text or value|JSON of the value" lines. */
    juce::StringArray queuedRecords (TestProcessor& processor)
    {
        juce::StringArray lines;
        auto* queue = EngineGlobals::find<WidgetUpdateQueue> (processor.csound->GetCsound(), EngineGlobals::widgetUpdates);

        // An engine without a queue gives an empty list, the same result as a queue that holds no
        // records.
        if (queue == nullptr)
            return lines;

        // The JSON form shows the type as well as the value: tambornSet with 0.5 gives [0.5],
        // tambornSetValue with 0.25 gives 0.25, and text keeps its quotes. The one-line form keeps
        // each array within its single string.
        for (const auto& update : queue->takeAll())
            lines.add (update.identifier.toString() + "|" + update.channel.toString() + "|"
                       + (update.isIdentifierText ? "text" : "value") + "|"
                       + juce::JSON::toString (update.value, true));

        return lines;
    }

    // One opcode call with everything it must queue, in order, and the number channel "c" must
    // hold afterwards. The value is 0 where the call writes no number to "c".
    struct SetCase
    {
        const char* line;
        std::vector<const char*> records;
        double channelValue;
    };

    /** An orchestra that writes channel "c" from a list of values, one per period, and
        records in "mask" the periods (bit per period) where a watcher fired. */
    juce::String watchedChannelOrchestra (const juce::String& watcherLine)
    {
        // The order inside the instrument matters. The channel is written before the watcher runs,
        // so a change is seen in its own period, and kperiod goes up last, so period 1 is bit 0.
        // The watcher line must set ktrig. Triggers at kperiod 1 and 4 give 2 + 16 = 18. The tests
        // against 5 keep the index inside the five values and later periods out of the mask.
        return "chn_k \"c\", 3\n"
               "instr 1\n"
               "  kvalues[] fillarray 0, 1, 1, 0, 1\n"
               "  kperiod init 0\n"
               "  if kperiod < 5 then\n"
               "    chnset kvalues[kperiod], \"c\"\n"
               "  endif\n"
               "  Snames[] fillarray \"other\", \"c\"\n"
               "  " + watcherLine + "\n"
               "  kmask init 0\n"
               "  if kperiod < 5 then\n"
               "    kmask += ktrig * 2 ^ kperiod\n"
               "  endif\n"
               "  chnset kmask, \"mask\"\n"
               "  kperiod += 1\n"
               "endin\n";
    }

    /** A widget tree of a slider, a button and a pad, as the GUI section would give. */
    juce::ValueTree makeWidgetTree()
    {
        juce::ValueTree tree ("TambornWidgetData");
        // The expected numbers in the tests below come from these lines. The slider gives three
        // colour parts and a text that starts with digits, the button has two texts, and the pad
        // has two channels in one widget.
        const char* lines[] {
            "rslider bounds(10, 20, 60, 70) channel(\"gain\") range(0, 10, 2.5, 0.5, 0.01) colour(16, 32, 48) text(\"12abc\")",
            "button bounds(1, 2, 3, 4) channel(\"go\") text(\"off\", \"on\")",
            "xypad bounds(0, 0, 100, 100) channel(\"x\", \"y\")",
        };

        int number = 1;

        for (const auto* line : lines)
        {
            // A ValueTree's type is fixed when it is made, and here the type is the channel, known
            // only after parsing. So the line is parsed into a temporary node, whose properties
            // are then copied to one named after the channel. That is what lets getChildWithName
            // ("gain") find the slider.
            juce::ValueTree temp ("temp");
            WidgetTree::fillFromLine (temp, line, number++);
            juce::ValueTree node (WidgetTree::getString (temp, PropertyIds::channel));
            node.copyPropertiesFrom (temp, nullptr);
            tree.appendChild (node, nullptr);
        }

        return tree;
    }

    /** Compiles an orchestra with the tree attached the way the processor attaches it. */
    struct TreeRun
    {
        // On failure the console text goes into the test's report before false is returned, so
        // callers need only ASSERT_TRUE. Nothing is rendered here: the caller does that once the
        // tree is attached.
        bool compile (const juce::String& instruments, const juce::String& score = "i1 0 1")
        {
            const auto document = makeDocument ("sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1", instruments, score);

            if (! processor.compile (folder.write ("run.csd", document)))
            {
                ADD_FAILURE() << processor.drainConsoleMessages();
                return false;
            }

            // The globals belong to the compiled engine, so this follows compile. It must also
            // come before the first render, because the init pass of instrument 1 already reads
            // the tree.
            processor.createCsoundGlobals (tree);
            return true;
        }

        // Members are destroyed in reverse order, so the folder with run.csd outlives the
        // processor that was compiled from it.
        TestFolder folder;
        TestProcessor processor;
        juce::ValueTree tree = makeWidgetTree();
    };
}

// Pins down the form of the records. tambornSet wraps its values in an array even when there is
// one, and without values it queues the identifier itself as text. A line starting with
// tableNumber is framed by "update" 1 and "update" 0. Only a number sent as "value" reaches the
// channel, and an empty channel name still queues its record.
TEST (WidgetSetOpcodes, CallsQueueTheirRecordsAndWriteValueChannels)
{
    const SetCase cases[] {
        { "tambornSet \"w1\", \"tableNumber\", 3", { "update|w1|value|1", "tableNumber|w1|value|[3.0]", "update|w1|value|0" }, 0 },
        { "tambornSet \"c\", \"value\", 0.5", { "value|c|value|[0.5]" }, 0.5 },
        { "tambornSet \"c\", \"value\"", { "value|c|text|\"value\"" }, 0 },
        { "tambornSet \"c\", \"text\", \"one\", \"two\"", { "text|c|value|[\"one\", \"two\"]" }, 0 },
        { "tambornSet \"c\", \"value\", \"one\"", { "value|c|value|[\"one\"]" }, 0 },
        { "tambornSet \"c\", \"tableNumber(2) bounds(1, 2, 3, 4)\"",
          { "update|c|value|1", "tableNumber(2) bounds(1, 2, 3, 4)|c|text|\"tableNumber(2) bounds(1, 2, 3, 4)\"", "update|c|value|0" }, 0 },
        { "tambornSet \"c\", \"colour\", 255, 0, 0", { "colour|c|value|[255.0, 0.0, 0.0]" }, 0 },
        { "tambornSetValue \"c\", 0.25", { "value|c|value|0.25" }, 0.25 },
        { "tambornSetValue \"c\", \"some text\"", { "value|c|value|\"some text\"" }, 0 },
        { "tambornSet \"\", \"value\", 1", { "value||value|[1.0]" }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        OrchestraRun run;
        ASSERT_TRUE (run.play (juce::String ("instr 1\n  ") + c.line + "\nendin\n"));

        // The whole lists are compared, so an extra record, a missing one or a changed order fails
        // the case.
        EXPECT_EQ (queuedRecords (run.processor), juce::StringArray (c.records.data(), static_cast<int> (c.records.size())));
        EXPECT_EQ (run.processor.channel ("c"), c.channelValue);
    }
}

TEST (WidgetSetOpcodes, TriggersFollowTheirRulesAtBothPasses)
{
    struct TriggerCase
    {
        const char* line;
        // The total over all passes tells which of them fired: 3 is init and both periods, 2 the
        // periods alone, 1 init alone. So a constant given to tambornSetValue is sent once at
        // init, while a k-rate value or a trigger of 1 sends in each period.
        int records;
    };

    // Each instance runs its init pass and two k-periods.
    const TriggerCase cases[] {
        { "tambornSet 0.5, \"c\", \"bounds(1, 2, 3, 4)\"", 0 },
        { "tambornSet -1, \"c\", \"bounds(1, 2, 3, 4)\"", 3 },
        { "tambornSet 2, \"c\", \"bounds(1, 2, 3, 4)\"", 3 },
        { "tambornSet 1, \"c\", \"\"", 0 },
        { "tambornSet 1, \"c\", \"text\", \"a\", \"b\"", 3 },
        { "tambornSet 2, \"c\", \"value\", 1", 0 },
        { "tambornSet 1.9, \"c\", \"value\", 1", 3 },
        { "kvalues[] fillarray 1, 2\n  tambornSet 2, \"c\", \"value\", kvalues", 0 },
        { "kvalues[] fillarray 1, 2\n  tambornSet 1, \"c\", \"value\", kvalues", 3 },
        { "tambornSetValue \"c\", 0.5", 1 },
        { "kvalue = 0.5\n  tambornSetValue \"c\", kvalue", 2 },
        { "tambornSetValue \"c\", 0.5, 0", 0 },
        { "tambornSetValue \"c\", \"x\", 1", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        OrchestraRun run;
        ASSERT_TRUE (run.play (juce::String ("instr 1\n  ") + c.line + "\nendin\n", 2));
        EXPECT_EQ (queuedRecords (run.processor).size(), c.records);
    }
}

TEST (WidgetSetOpcodes, TriggeredValuesReachTheChannelsInTheSamePeriod)
{
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  kcount init 0\n"
                           "  kcount += 1\n"
                           "  tambornSetValue \"level\", kcount\n"
                           "  tambornSetValue \"name\", \"new text\", 1\n"
                           "  Sread chnget \"name\"\n"
                           "  chnset Sread, \"copy\"\n"
                           "  tambornSet 1, \"arr\", \"value\", 7, 8\n"
                           "endin\n", 3));

    // The count reaches 3 in the third and last period. A write that arrived one period late would
    // leave 2 here.
    EXPECT_EQ (run.processor.channel ("level"), 3.0);
    // The text passes through chnget and a second chnset, which shows that the opcode's write is
    // visible to ordinary Csound channel opcodes placed after it.
    EXPECT_EQ (run.processor.stringChannel ("copy"), "new text");
    // Of several values, the first is the one written to the channel.
    EXPECT_EQ (run.processor.channel ("arr"), 7.0);
}

// With a trigger of 1, tambornSet fires at init and in each period, with three records a time for
// tableNumber. Over 3000 periods that offers up to 3001 * 3 + 1 = 9004 records while nothing takes
// them.
TEST (WidgetSetOpcodes, AnUndrainedQueueStaysBounded)
{
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornSet 1, \"c\", \"tableNumber\", 1\n"
                           "  tambornSetValue \"c\", 0.5\n"
                           "endin\n", 3000));

    auto* queue = EngineGlobals::find<WidgetUpdateQueue> (run.processor.csound->GetCsound(), EngineGlobals::widgetUpdates);
    ASSERT_NE (queue, nullptr);
    EXPECT_LE (queue->updates.size(), WidgetUpdateQueue::maximumRecords);

    // Markers stay paired with their record after the older records were dropped.
    const auto records = queue->takeAll();
    // This stops the test on an empty list, where getFirst would return a default record and the
    // checks below would compare meaningless values.
    ASSERT_FALSE (records.isEmpty());
    // The oldest record left must open a group. Had dropping cut a group in two, the list would
    // start with "tableNumber" or with the closing "update" of value 0.
    EXPECT_EQ (records.getFirst().identifier.toString(), "update");
    EXPECT_EQ (static_cast<int> (records.getFirst().value), 1);
}

// Mode 0 fires on the way up through the threshold, mode 1 on the way down, mode 2 on both. Mode 3
// adds the first period to mode 2, as a last argument of 1 does for tambornGetValue. Leaving out
// the mode, or both arguments, gives the same mask as 0.5 with mode 2.
TEST (ChannelReadingOpcodes, ChangedFiresAtThePeriodsWhereTheChannelCrossed)
{
    struct WatchCase
    {
        const char* watcher;
        // Sum of 2 to the power of kperiod over the periods that fired. The rises in periods 2 and
        // 5 are bits 1 and 4, so 2 + 16, and the fall in period 4 is bit 3, so 8.
        int mask;
    };

    // The channel goes 0, 1, 1, 0, 1 over periods 1 to 5 (bits 0 to 4).
    const WatchCase cases[] {
        { "kwhich, ktrig tambornChanged Snames, 0.5, 0", 2 + 16 },
        { "kwhich, ktrig tambornChanged Snames, 0.5, 1", 8 },
        { "kwhich, ktrig tambornChanged Snames, 0.5, 2", 2 + 8 + 16 },
        { "kwhich, ktrig tambornChanged Snames, 0.5", 2 + 8 + 16 },
        { "kwhich, ktrig tambornChanged Snames", 2 + 8 + 16 },
        { "kwhich, ktrig tambornChanged Snames, 0.5, 3", 1 + 2 + 8 + 16 },
        { "Swhich, ktrig tambornChanged Snames, 0.5, 0", 2 + 16 },
        { "kvalue, ktrig tambornGetValue \"c\"", 2 + 8 + 16 },
        { "kvalue, ktrig tambornGetValue \"c\", 1", 1 + 2 + 8 + 16 },
        { "kvalue, ktrig tambornGet \"c\"", 2 + 8 + 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.watcher);
        OrchestraRun run;
        // Six periods cover the five values and one more in which the channel stays as it is; the
        // orchestra leaves that one out of the mask.
        ASSERT_TRUE (run.play (watchedChannelOrchestra (c.watcher), 6));
        EXPECT_EQ (run.processor.channel ("mask"), c.mask);
    }
}

// The channels are set after the watchers, so both changes are found together in the second
// period. The later name in the array wins, "b" at index 1. The outputs keep that answer in the
// third period, when nothing changes, and the two watchers do not use up each other's changes.
TEST (ChannelReadingOpcodes, ChangedNamesTheLastChangedChannelAndNewNamesBecomeStringChannels)
{
    OrchestraRun run;
    ASSERT_TRUE (run.play ("chn_k \"a\", 3\nchn_k \"b\", 3\n"
                           "instr 1\n"
                           "  Snames[] fillarray \"a\", \"b\", \"fresh\"\n"
                           "  Swhich, ktrig tambornChanged Snames\n"
                           "  kwhich, ktrig2 tambornChanged Snames\n"
                           "  chnset 1, \"a\"\n"
                           "  chnset 1, \"b\"\n"
                           "  chnset Swhich, \"name\"\n"
                           "  chnset kwhich, \"position\"\n"
                           "endin\n", 3));

    EXPECT_EQ (run.processor.stringChannel ("name"), "b");
    EXPECT_EQ (run.processor.channel ("position"), 1.0);

    CSOUND* engine = run.processor.csound->GetCsound();
    MYFLT* storage = nullptr;
    // csoundGetChannelPtr returns 0 when the name can be used with the requested type, and a
    // nonzero value when it already belongs to a channel of another type.
    EXPECT_EQ (csoundGetChannelPtr (engine, &storage, "fresh", CSOUND_STRING_CHANNEL | CSOUND_OUTPUT_CHANNEL), 0)
        << "the unknown name became a string channel";
}

// The change is made to the last of 1500 names, so a scan or buffer that ended earlier would miss
// it. It happens in the second period, before the watchers run, and k(5) makes that chnset a
// k-rate write that obeys the if. Results are copied only when ktrig is 1, because a third period
// follows in which the flag would no longer be set.
TEST (ChannelReadingOpcodes, ArraysOfMoreThanAThousandNamesAreWatchedWhole)
{
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  Snames[] init 1500\n"
                           "  ii = 0\n"
                           "  while ii < 1500 do\n"
                           "    Snames[ii] sprintf \"n%d\", ii\n"
                           "    chn_k Snames[ii], 3\n"
                           "    ii += 1\n"
                           "  od\n"
                           "  kperiod init 0\n"
                           "  if kperiod == 1 then\n"
                           "    chnset k(5), \"n1499\"\n"
                           "  endif\n"
                           "  kwhich, ktrig tambornChanged Snames\n"
                           "  kvalues[], kflags[] tambornGetValue Snames\n"
                           "  if ktrig == 1 then\n"
                           "    chnset kwhich, \"which\"\n"
                           "    chnset kvalues[1499], \"value\"\n"
                           "    chnset kflags[1499], \"flag\"\n"
                           "  endif\n"
                           "  kperiod += 1\n"
                           "endin\n", 3));

    EXPECT_EQ (run.processor.channel ("which"), 1499.0);
    EXPECT_EQ (run.processor.channel ("value"), 5.0);
    EXPECT_EQ (run.processor.channel ("flag"), 1.0);
}

// Each reader adds 2 to the power of kperiod to its own mask when it fires. The setter stands
// before the readers and triggers at kperiod 3, so all four must see the new text in that period,
// as bit value 8.
TEST (ChannelReadingOpcodes, TextReadersFireOnChangesAndTheirForcedPeriods)
{
    OrchestraRun run;
    ASSERT_TRUE (run.play ("chn_S \"s\", 3\n"
                           "instr 1\n"
                           "  kperiod init 0\n"
                           "  tambornSetValue \"s\", \"changed\", (kperiod == 3 ? 1 : 0)\n"
                           "  S1, k1 tambornGetValue \"s\"\n"
                           "  S2, k2 tambornGetValue \"s\", 0\n"
                           "  S3, k3 tambornGet \"s\"\n"
                           "  Sall[], kall[] tambornGetValue fillarray(\"s\")\n"
                           "  kmask1 init 0\n  kmask2 init 0\n  kmask3 init 0\n  kmask4 init 0\n"
                           "  kmask1 += k1 * 2 ^ kperiod\n"
                           "  kmask2 += k2 * 2 ^ kperiod\n"
                           "  kmask3 += k3 * 2 ^ kperiod\n"
                           "  kmask4 += kall[0] * 2 ^ kperiod\n"
                           "  chnset kmask1, \"mask1\"\n  chnset kmask2, \"mask2\"\n  chnset kmask3, \"mask3\"\n  chnset kmask4, \"mask4\"\n"
                           "  chnset S3, \"text\"\n"
                           "  kperiod += 1\n"
                           "endin\n", 5));

    EXPECT_EQ (run.processor.channel ("mask1"), 2 + 8) << "forced at the second period, then the change";
    // A second argument of 0 takes away the forced period, which leaves the change alone.
    // tambornGet and the array form give the same mask without being given that argument.
    EXPECT_EQ (run.processor.channel ("mask2"), 8);
    EXPECT_EQ (run.processor.channel ("mask3"), 8);
    EXPECT_EQ (run.processor.channel ("mask4"), 8);
    EXPECT_EQ (run.processor.stringChannel ("text"), "changed");
}

// Covers three outcomes: an init error with a message, an instance that fails silently, and an
// instrument that carries on with a missing widget or an empty name.
TEST (WidgetOpcodes, BadArgumentsGiveInitErrorsOrNothingNeverACrash)
{
    struct BadCase
    {
        const char* line;
        bool initError;
        // Whether the chnset after the tested line is reached. An instance that fails at init
        // never performs, so "ran" stays 0.
        bool instrumentRuns;
    };

    const BadCase cases[] {
        { "kwhich, ktrig tambornChanged fillarray(\"a\"), 0.5, 0, 1", true, false },
        { "Snames[] tambornGetWidgetChannels \"a\", \"b\"", true, false },
        // Empty arguments fail the instance without a message.
        { "tambornCreate \"\", \"channel(\\\"x\\\")\"", false, false },
        { "kvalue tambornGet \"nowhere\", \"nothing\"", false, true },
        { "kvalues[] tambornGet \"nowhere\", \"unknown\"", false, true },
        { "Stexts[] tambornGet \"\", \"text\"", false, true },
        { "tambornSet 1, \"nowhere\", \"\"", false, true },
        { "tambornSetValue \"\", 1", false, true },
        { "Snames[] fillarray \"\", \"also missing\"\n  kwhich, ktrig tambornChanged Snames", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        OrchestraRun run;
        // An instance that fails does not make play fail, so this assertion holds for the bad
        // lines too; the outcome is read from the console and from "ran".
        ASSERT_TRUE (run.play (juce::String ("instr 1\n  ") + c.line + "\n  chnset 1, \"ran\"\nendin\n", 2));
        EXPECT_EQ (run.console.contains ("INIT ERROR"), c.initError) << run.console;
        EXPECT_EQ (run.processor.channel ("ran"), c.instrumentRuns ? 1.0 : 0.0);
    }
}

TEST (WidgetPropertyOpcodes, TheSnapshotHolderGoesWithItsEngine)
{
    // A weak pointer does not keep the snapshot alive. It is declared outside the block so that it
    // can be asked after the engine is gone.
    std::weak_ptr<const WidgetSnapshot> published;

    {
        TreeRun run;
        ASSERT_TRUE (run.compile ("instr 1\nendin\n"));
        auto* holder = WidgetSnapshotHolder::getOrCreate (run.processor.csound->GetCsound());
        ASSERT_NE (holder, nullptr);
        auto snapshot = WidgetSnapshot::fromTree (run.tree, true);
        published = snapshot;
        // Moving the pointer gives up the test's own reference. That the snapshot is still alive
        // two lines below therefore shows that the holder keeps it.
        holder->publish (std::move (snapshot));
        // A second call for the same engine must return the existing holder, otherwise what was
        // published would be lost to later readers.
        EXPECT_EQ (WidgetSnapshotHolder::getOrCreate (run.processor.csound->GetCsound()), holder);
        EXPECT_FALSE (published.expired());
    }

    // Leaving the block destroyed the processor and its engine. A holder that outlived them would
    // still own the snapshot.
    EXPECT_TRUE (published.expired());
}

// Four numbers are packed into one channel in steps of 1000, so each must stay below 1000: bounds
// 10, 20, 60, 70 become 70060020010, which a double holds exactly. A missing widget gives an array
// of four zeros, so imissing adds up to its length, 4. A missing text is empty.
TEST (WidgetPropertyOpcodes, ReadsGiveTheTreesBoundsRangesColoursAndTexts)
{
    TreeRun run;
    ASSERT_TRUE (run.compile ("instr 1\n"
                              "  ibounds[] tambornGet \"gain\", \"bounds\"\n"
                              "  krange[] tambornGet \"gain\", \"range\"\n"
                              "  icolour[] tambornGet \"gain\", \"colour\"\n"
                              "  imissing[] tambornGet \"nowhere\", \"bounds\"\n"
                              "  Stexts[] tambornGet \"go\", \"text\"\n"
                              "  Skept[] init 2\n"
                              "  Skept tambornGet \"go\", \"bounds\"\n"
                              "  inumber tambornGet \"gain\", \"text\"\n"
                              "  Stext tambornGet \"go\", \"text\"\n"
                              "  Snone tambornGet \"nowhere\", \"text\"\n"
                              "  chnset ibounds[0] + ibounds[1] * 1000 + ibounds[2] * 1000000 + ibounds[3] * 1000000000, \"bounds\"\n"
                              "  chnset krange[1], \"max\"\n  chnset krange[2], \"value\"\n  chnset krange[3], \"skew\"\n"
                              "  chnset icolour[0] + icolour[1] * 1000 + icolour[2] * 1000000 + icolour[3] * 1000000000, \"colour\"\n"
                              "  chnset imissing[0] + imissing[3] + lenarray(imissing), \"missing\"\n"
                              "  chnset lenarray(Stexts), \"texts\"\n  chnset Stexts[1], \"second\"\n"
                              "  chnset lenarray(Skept), \"kept\"\n"
                              "  chnset inumber, \"number\"\n  chnset Stext, \"first\"\n  chnset strlen(Snone), \"none\"\n"
                              "endin\n"));
    run.processor.render (OrchestraRun::ksmps);
    const auto console = run.processor.drainConsoleMessages();

    // The last factor is a double because 70 * 1000000000 does not fit an int; the smaller
    // products do.
    EXPECT_EQ (run.processor.channel ("bounds"), 10 + 20 * 1000 + 60 * 1000000 + 70 * 1000000000.0) << console;
    EXPECT_EQ (run.processor.channel ("max"), 10.0);
    EXPECT_EQ (run.processor.channel ("value"), 2.5);
    EXPECT_EQ (run.processor.channel ("skew"), 0.5);
    // The widget line gives three colour parts; the fourth, 255, is filled in as the alpha.
    EXPECT_EQ (run.processor.channel ("colour"), 16 + 32 * 1000 + 48 * 1000000 + 255 * 1000000000.0);
    EXPECT_EQ (run.processor.channel ("missing"), 4.0);
    EXPECT_EQ (run.processor.channel ("texts"), 2.0);
    EXPECT_EQ (run.processor.stringChannel ("second"), "on");
    // Reading bounds into a string array leaves the array at the two elements it was initialised
    // with.
    EXPECT_EQ (run.processor.channel ("kept"), 2.0);
    // Reading the text "12abc" as a number takes its leading digits.
    EXPECT_EQ (run.processor.channel ("number"), 12.0);
    EXPECT_EQ (run.processor.stringChannel ("first"), "off");
    EXPECT_EQ (run.processor.channel ("none"), 0.0);
}

TEST (WidgetPropertyOpcodes, OffTheMessageThreadReadsTheLatestPublishedSnapshot)
{
    TreeRun run;
    // The score lasts 3600 seconds so that the note is still playing however many blocks the
    // renderer gets through.
    ASSERT_TRUE (run.compile ("instr 1\n"
                              "  kx, kchanged tambornGet \"gain\", \"left\"\n"
                              "  kcount init 0\n"
                              "  kcount += kchanged\n"
                              "  chnset kx, \"left\"\n"
                              "  chnset kcount, \"changes\"\n"
                              "endin\n", "i1 0 3600"));

    auto* holder = WidgetSnapshotHolder::getOrCreate (run.processor.csound->GetCsound());
    ASSERT_NE (holder, nullptr);
    // The first snapshot is published before the thread starts, so the opcode's init pass, which
    // runs on that thread, already has one to read.
    holder->publish (WidgetSnapshot::fromTree (run.tree, true));

    // The message thread keeps moving the live tree while another thread renders; the
    // renderer reads only published copies.
    std::atomic<bool> started { false }, stop { false };
    // The lambda works on locals by reference, so the thread must be joined before the test
    // returns. Put no ASSERT between here and the join: it would leave the function early, and
    // destroying a joinable std::thread ends the process.
    std::thread renderer ([&]
    {
        while (! stop)
        {
            run.processor.render (OrchestraRun::ksmps);
            started = true;
        }
    });

    // A ValueTree is a handle to shared data, so setting a property through gain changes run.tree
    // too.
    auto gain = run.tree.getChildWithName ("gain");
    int left = 100;

    // Waits for one rendered block, so the instrument has read its starting position before the
    // tree begins to move.
    while (! started)
        std::this_thread::yield();

    for (int step = 0; step < 200; ++step)
    {
        WidgetTree::setNumber (gain, PropertyIds::left, static_cast<float> (++left));
        holder->publish (WidgetSnapshot::fromTree (run.tree, true));
        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }

    stop = true;
    // After the join this thread alone uses the engine. The last publish and render then make the
    // result certain: left went from 100 up by 200 steps, so the channel must read 300.
    renderer.join();
    holder->publish (WidgetSnapshot::fromTree (run.tree, true));
    run.processor.render (OrchestraRun::ksmps);

    EXPECT_EQ (run.processor.channel ("left"), static_cast<double> (left));
    // How many of the 200 positions the renderer catches depends on scheduling, so a lower bound
    // is checked and not an exact count.
    EXPECT_GE (run.processor.channel ("changes"), 2.0);
}

TEST (WidgetTreeOpcodes, CreationLeavesTheNodeForTheMessageThreadAndSetsItsChannel)
{
    TreeRun run;
    ASSERT_TRUE (run.compile ("instr 1\n"
                              "  tambornCreate \"rslider\", \"bounds(1, 2, 3, 4) channel(\\\"knob\\\") value(0.5)\"\n"
                              "  tambornCreate \"rslider\", \"channel(\\\"knob\\\") value(0.7)\"\n"
                              "  tambornCreate \"rslider\", \"channel(\\\"gain\\\") value(0.9)\"\n"
                              "  tambornCreate \"label\", \"channel(\\\"tag\\\") value(3)\"\n"
                              "  tambornCreate \"label\", \"text(\\\"no channel\\\")\"\n"
                              "  tambornCreate \"label\", \"text(\\\"no channel either\\\")\"\n"
                              "endin\n"));
    run.processor.render (OrchestraRun::ksmps);

    // Both calls write the channel; only the first node will be appended.
    EXPECT_FLOAT_EQ (static_cast<float> (run.processor.channel ("knob")), 0.7f);
    EXPECT_EQ (run.processor.channel ("tag"), 0.0) << "labels take no host parameter";
    EXPECT_EQ (run.tree.getNumChildren(), 3) << "the engine's thread never changes the tree";

    // Uses find and not getOrCreate, so that the assertion fails if the engine has no holder.
    auto* holder = WidgetSnapshotHolder::find (run.processor.csound->GetCsound());
    ASSERT_NE (holder, nullptr);
    juce::StringArray types;

    // A node's type is its channel name. The tree has three children, so the default number is 3 +
    // 1 = 4. Both labels without a channel get it, because the first is only posted and does not
    // raise the count.
    for (const auto& node : holder->takePostedNodes())
        types.add (node.getType().toString());

    // Both knobs are posted (the message thread drops the second); "gain" exists already.
    // A line without a channel gets its type's default channel, numbered after the tree.
    EXPECT_EQ (types.joinIntoString (","), "knob,knob,tag,label4,label4");
}

// The text "off" finds the button although its text is a list of two. An identifier that is not
// known filters nothing, while a known one without a match gives an empty array.
TEST (WidgetTreeOpcodes, ChannelListingMatchesIdentifierTexts)
{
    struct ListCase
    {
        // Joined straight onto the opcode's name, hence the leading space. The doubled escapes
        // leave \" in the orchestra, which Csound reads as a quote inside its string.
        const char* arguments;
        const char* channels;
    };

    const ListCase cases[] {
        { "", "gain,go,x,y" },
        { " \"channel(\\\"go\\\")\"", "go" },
        { " \"text(\\\"off\\\")\"", "go" },
        { " \"unknownThing(7)\"", "gain,go,x,y" },
        { " \"channel(\\\"nothing\\\")\"", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments);
        TreeRun run;
        ASSERT_TRUE (run.compile (juce::String ("instr 1\n  Schannels[] tambornGetWidgetChannels") + c.arguments + "\n"
                                  + joinArrayInto ("Schannels", "list") + "endin\n"));
        run.processor.render (OrchestraRun::ksmps);

        juce::StringArray expected;
        // An empty text gives no tokens, so the last case expects an empty string. The brackets
        // tell that apart from an array with one empty name, which would read "[]".
        expected.addTokens (c.channels, ",", "");
        juce::String joined;

        for (const auto& channel : expected)
            joined << "[" << channel << "]";

        EXPECT_EQ (run.processor.stringChannel ("list"), joined);
    }
}
