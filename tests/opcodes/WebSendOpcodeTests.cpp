/*
 * Sends values from an orchestra to web widgets and checks the messages that arrive on the widget
 * tree. The opcodes post their calls to the message thread, so nothing arrives while periods are
 * rendered; the tests dispatch the queue themselves and a Recorder on the "wv" node then notes the
 * messages in order. With ksmps at 4, one render call is one k-period and one signal is a list of
 * four values.
 */
#include "EngineTestSupport.h"

#include <WebSendOpcodes.h>

#include <limits>

namespace juce
{
    // Declares JUCE's own queue function in its namespace, so that the tests can run the message
    // queue by hand. With true as argument it returns instead of waiting when nothing is pending.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** Runs the calls posted to the message thread so far. */
    void dispatchPendingMessages()
    {
        // Goes on until the queue reports nothing more, so calls posted by a dispatched call run
        // too.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    /** The messages that arrived as "jsonData" on one widget node, as "name=data" texts. */
    struct Recorder : public juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
        {
            // Other properties of the node may change as well; only this one carries messages.
            if (property.toString() != "jsonData")
                return;

            const auto message = node[property];
            received.add (message["name"].toString() + "=" + message["data"].toString());
        }

        juce::StringArray received;
    };

    /** A document whose widget tree holds the web widgets "wv" and "other". */
    struct WebRun
    {
        WebRun()
        {
            // A ValueTree is a handle to a shared node, so the listener on wv also hears changes
            // made through the tree. The node "other" has no listener and is checked through its
            // property instead.
            wv.addListener (&recorder);
            tree.appendChild (wv, nullptr);
            tree.appendChild (juce::ValueTree ("other"), nullptr);
        }

        bool start (const juce::String& instruments, const juce::String& score, const juce::String& options = "-m0")
        {
            const auto document = makeDocument ("sr = 44100\nksmps = 4\nnchnls = 2\n0dbfs = 1", instruments, score, options);

            if (! processor.compile (folder.write ("web.csd", document)))
            {
                ADD_FAILURE() << processor.drainConsoleMessages();
                return false;
            }

            // The tree is handed over after compiling, so a second start() has to pass it to the
            // new engine again.
            processor.createCsoundGlobals (tree);
            return true;
        }

        /** Plays periods k-periods, then runs the posted calls. */
        void play (int periods)
        {
            for (int i = 0; i < periods; ++i)
                processor.render (4);

            // The queue runs before the console is drained, so reports made by the posted calls
            // land in this round's text.
            dispatchPendingMessages();
            console += processor.drainConsoleMessages();
        }

        TestFolder folder;
        TestProcessor processor;
        juce::ValueTree tree { "widgets" };
        juce::ValueTree wv { "wv" };
        Recorder recorder;
        juce::String console;
    };
}

TEST (WebSendOpcodes, ValueListsUseSixSignificantDigitsAndNullForNonFiniteValues)
{
    // NaN and infinity become null because JSON has no way to write them. 1234567 is cut to six
    // digits as 1.23457e+06.
    const MYFLT values[] = { 0.5, 1.0, 0.00001, 1234567.0, -2.25,
                             std::numeric_limits<MYFLT>::quiet_NaN(), std::numeric_limits<MYFLT>::infinity() };

    EXPECT_EQ (WebSendOpcode::formatValueList (values, 7), "[0.5, 1, 1e-05, 1.23457e+06, -2.25, null, null]");
    EXPECT_EQ (WebSendOpcode::formatValueList (values, 0), "[]");
    // A null pointer is fine with a count of zero, as there is nothing to read.
    EXPECT_EQ (WebSendOpcode::formatValueList (nullptr, 0), "[]");
}

TEST (WebSendOpcodes, NumbersArriveOnTheWidgetNodeAtTheirPasses)
{
    WebRun run;
    // The note lasts 12 samples, three periods of 4. Triggers are truncated: 0.9 becomes 0 and
    // sends nothing, 1.5 becomes 1 and sends, and -1 sends as well. The call without a trigger
    // sends at each pass.
    ASSERT_TRUE (run.start (R"(
instr 1
  tambornWebSend "wv", "every", 0.5
  tambornWebSend 0.9, "wv", "never", 1
  tambornWebSend 1.5, "wv", "more", 2
  tambornWebSend -1, "other", "elsewhere", 3
endin
)", "i1 0 [12/44100]"));

    run.play (5);

    // The init pass and three k-periods.
    EXPECT_EQ (run.recorder.received, juce::StringArray ({ "every=0.5", "more=2.0", "every=0.5", "more=2.0",
                                                           "every=0.5", "more=2.0", "every=0.5", "more=2.0" }))
        << run.recorder.received.joinIntoString (" ");
    EXPECT_TRUE (run.tree.getChildWithName ("other")["jsonData"].isObject()) << "a trigger of -1 sends";
    EXPECT_FALSE (run.console.contains ("Could not find widget")) << run.console;
}

TEST (WebSendOpcodes, SignalsArraysAndTablesArriveAsValueLists)
{
    WebRun run;
    // The array of 3 by 4 is sent with the length of its first dimension, three values, so the 4
    // stored in the second row does not appear. Table 99 does not exist and gives an empty list.
    ASSERT_TRUE (run.start (R"(
gitable ftgen 1, 0, 8, -2, 1, 2, 3, 4, 5, 6, 7, 8

instr 1
  asig = 0.25
  tambornWebSend 1, "wv", "signal", asig
  kempty[] init 1
  trim_i kempty, 0
  tambornWebSendArray 1, "wv", "empty", kempty
  kgrid[][] init 3, 4
  kgrid[0][0] = 1
  kgrid[0][1] = 2
  kgrid[0][2] = 3
  kgrid[1][0] = 4
  tambornWebSendArray 1, "wv", "grid", kgrid
  kodd[] fillarray 1, 2
  kodd[0] = chnget:k("nan")
  kodd[1] = chnget:k("inf")
  tambornWebSendArray 1, "wv", "odd", kodd
  tambornWebSendTable "wv", "table", 1
  tambornWebSendTable "wv", "none", 99
  turnoff
endin
)", "i1 0 1"));
    // Set before the note starts, so the first k-period overwrites the 1 and 2 of "odd" with
    // values that have no JSON form.
    run.processor.csound->SetChannel ("nan", std::numeric_limits<double>::quiet_NaN());
    run.processor.csound->SetChannel ("inf", -std::numeric_limits<double>::infinity());

    run.play (3);

    // Init pass, then the one k-period before the turn-off takes effect.
    const juce::StringArray initPass { "signal=[0, 0, 0, 0]", "empty=[]", "grid=[0, 0, 0]", "odd=[1, 2]",
                                       "table=[1, 2, 3, 4, 5, 6, 7, 8]", "none=[]" };
    // Six messages come from the init pass and four from the k-period checked below. Asserting the
    // size first keeps the indexing within the list.
    ASSERT_GE (run.recorder.received.size(), 10) << run.recorder.received.joinIntoString ("\n");

    for (int i = 0; i < initPass.size(); ++i)
        EXPECT_EQ (run.recorder.received[i], initPass[i]);

    // In the init pass the signal was still all zeros; its value appears with the first k-period.
    EXPECT_EQ (run.recorder.received[6], "signal=[0.25, 0.25, 0.25, 0.25]");
    EXPECT_EQ (run.recorder.received[7], "empty=[]");
    EXPECT_EQ (run.recorder.received[8], "grid=[1, 2, 3]") << "the first three stored values";
    EXPECT_EQ (run.recorder.received[9], "odd=[null, null]");
}

TEST (WebSendOpcodes, ALateStartListsTheSamplesFromItsOffsetOn)
{
    WebRun run;
    // The note starts at sample 6, two samples into the second period. Two of the four samples
    // remain in that period, so the first k-pass lists just two values.
    ASSERT_TRUE (run.start (R"(
instr 1
  asig = 0.5
  tambornWebSend "wv", "signal", asig
endin
)", "i1 [6/44100] [5/44100]", "-m0 --sample-accurate"));

    run.play (4);
    ASSERT_FALSE (run.recorder.received.isEmpty());
    EXPECT_TRUE (run.recorder.received.contains ("signal=[0.5, 0.5]")) << run.recorder.received.joinIntoString ("\n");
}

TEST (WebSendOpcodes, AFreedTableSendsAnEmptyList)
{
    WebRun run;
    // Instrument 2 frees the table at sample 8, the start of the third period, while instrument 1
    // goes on sending.
    ASSERT_TRUE (run.start (R"(
gitable ftgen 1, 0, 4, -2, 1, 2, 3, 4

instr 1
  tambornWebSendTable 1, "wv", "table", 1
endin

instr 2
  ftfree 1, 0
endin
)", "i1 0 1\ni2 [8/44100] 0.01"));

    // One period is enough to see the full table, and it ends before the table is freed.
    run.play (1);
    ASSERT_FALSE (run.recorder.received.isEmpty());
    EXPECT_EQ (run.recorder.received.strings.getLast(), "table=[1, 2, 3, 4]");

    run.play (4);
    EXPECT_EQ (run.recorder.received.strings.getLast(), "table=[]");
}

TEST (WebSendOpcodes, AMissingWidgetIsReportedOnceInTheInitPass)
{
    WebRun run;
    // The second call has a trigger of 0 and would send nothing, yet its missing widget is
    // reported too: the search does not wait for a trigger.
    ASSERT_TRUE (run.start (R"(
instr 1
  tambornWebSend "nowidget", "level", 1
  tambornWebSend 0, "nowidget2", "level", 1
endin
)", "i1 0 1"));

    run.play (10);
    // The line break belongs to the searched text, since "nowidget" alone would also match the
    // report for "nowidget2".
    EXPECT_EQ (occurrences (run.console, "Could not find widget with channel name:nowidget\n"), 1) << run.console;
    EXPECT_EQ (occurrences (run.console, "Could not find widget with channel name:nowidget2\n"), 1) << run.console;
    EXPECT_TRUE (run.recorder.received.isEmpty());
}

TEST (WebSendOpcodes, CallsPostedByAReplacedEngineDoNoHarm)
{
    WebRun run;
    ASSERT_TRUE (run.start ("instr 1\n  tambornWebSend \"nowidget\", \"level\", 1\n  tambornWebSend \"wv\", \"level\", 2\nendin\n", "i1 0 1"));

    // Renders directly instead of calling play(), which would run the posted calls while their
    // engine still exists.
    for (int i = 0; i < 3; ++i)
        run.processor.render (4);

    // The engine goes before its posted calls run: their report has no console left.
    ASSERT_TRUE (run.start ("instr 1\nendin\n", "i1 0 1"));
    dispatchPendingMessages();

    // The init pass and three k-periods each posted one message to "wv", and these four still
    // arrive after the engine was replaced.
    EXPECT_EQ (run.recorder.received.size(), 4);
    EXPECT_FALSE (run.processor.drainConsoleMessages().contains ("Could not find widget"));
}
