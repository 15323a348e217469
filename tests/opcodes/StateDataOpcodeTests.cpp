/*
 * Runs the opcodes that read and change the engine's internal JSON state and checks the text they
 * leave, the values they output and the reports they print. A StateRun compiles an instrument
 * whose note starts a few periods in; between start() and play() the test sets or destroys the
 * state, so the note meets exactly that situation. The last test works without an engine and
 * drives one state object from several threads.
 */
#include "EngineTestSupport.h"

#include <EngineGlobals.h>
#include <InternalStateData.h>

#include <thread>
#include <utility>
#include <vector>

namespace
{
    // Must equal the ksmps in the document header below, so that one render call is one k-period.
    constexpr int periodSize = 32;

    /** One orchestra run: instrument 1 starts at period 10, after the test has set the state. */
    struct StateRun
    {
        // Compiles the instrument and sets up the channels, after which state() finds an object to
        // fill. The default note starts at 0.008 s, about sample 353 or eleven periods of 32, and
        // ends near sample 529. The 20 periods of a default play() cover 640 samples, so the whole
        // note fits in.
        bool start (const juce::String& instrument, const juce::String& score = "i1 0.008 0.004")
        {
            const auto document = makeDocument ("sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1",
                                                "instr 1\n" + instrument + "\nendin\n", score);

            if (! processor.compile (folder.write ("state.csd", document)))
            {
                // The console text goes into the failure, as it holds the engine's reason for
                // refusing the document.
                ADD_FAILURE() << processor.drainConsoleMessages();
                return false;
            }

            processor.initAllCsoundChannels ({});
            return true;
        }

        // Looks the object up anew on each call, because tests destroy it and opcodes may create
        // another. Returns null when there is none.
        InternalStateData* state() const
        {
            return EngineGlobals::find<InternalStateData> (processor.csound->GetCsound(), EngineGlobals::internalState);
        }

        void play (int periods = 20)
        {
            for (int i = 0; i < periods; ++i)
                processor.render (periodSize);

            // Draining takes the messages out of the processor, so they are appended here to keep
            // the output of earlier calls.
            console += processor.drainConsoleMessages();
        }

        // Gives a marker text instead of following a null pointer, so a lost state shows up as a
        // readable mismatch.
        std::string text() const { return state() != nullptr ? state()->getText() : std::string ("<no state>"); }

        TestFolder folder;
        TestProcessor processor;
        juce::String console;
    };
}

TEST (StateDataOpcodes, WritesAndSettersLeaveTheCompactSortedText)
{
    // Numbers from the setter are stored as reals, so 2 becomes 2.0, while written JSON keeps its
    // integers, so 5 stays 5. Members come out sorted by key whatever order they were set in. A
    // merge works on the top level only: "a" loses its "x" when the new "a" holds just "y", and
    // "b" stays. A text that cannot be merged into because it is empty or not JSON is replaced.
    const struct { const char* name; const char* before; const char* instrument; const char* after; } cases[] = {
        { "setters in any order", "",
          "tambornSetStateValue \"b\", 2\ntambornSetStateValue \"a\", 1", R"({"a":1.0,"b":2.0})" },
        { "replace keeps integers", R"({"z":1.0})",
          "tambornWriteStateData 0, \"{ \\\"a\\\" : 5 }\"", R"({"a":5})" },
        { "merge replaces a member whole", R"({"a":{"x":1.0},"b":2.0})",
          "tambornWriteStateData 1, \"{\\\"a\\\":{\\\"y\\\":2.0}}\"", R"({"a":{"y":2.0},"b":2.0})" },
        { "merge into a text that is not JSON", "not json",
          "tambornWriteStateData 1, \"{\\\"n\\\":3.5}\"", R"({"n":3.5})" },
        { "merge into an empty text", "",
          "tambornWriteStateData 1, \"{\\\"n\\\":3.5}\"", R"({"n":3.5})" },
        { "replace by a list", R"({"a":1.0})",
          "tambornWriteStateData 0, \"[1, 2]\"", "[1,2]" },
        { "setter arrays and texts", R"({"keep":true})",
          "kv[] fillarray 1, 2.5\nSv[] fillarray \"x\", \"y\"\n"
          "tambornSetStateValue \"nums\", kv\ntambornSetStateValue \"texts\", Sv\ntambornSetStateValue \"t\", \"q\\\"\"",
          R"({"keep":true,"nums":[1.0,2.5],"t":"q\"","texts":["x","y"]})" },
        { "a setter on a null document", "null",
          "tambornSetStateValue \"a\", 1", R"({"a":1.0})" },
    };

    for (const auto& testCase : cases)
    {
        // A new engine for each case keeps the state and the console text of one case out of the
        // next.
        StateRun run;
        ASSERT_TRUE (run.start (testCase.instrument)) << testCase.name;
        // The text can only be set after start(), which leaves the state in place, and must be set
        // before play() reaches the note.
        run.state()->setText (testCase.before);
        run.play();
        EXPECT_EQ (run.text(), testCase.after) << testCase.name << "\n" << run.console;
    }
}

TEST (StateDataOpcodes, MalformedJsonIsReportedAndLeavesTheStateAsItWas)
{
    // The rows cover both sides of a failure: a bad incoming text, and a stored text that is a
    // list or malformed. Here "before" is also the expected result, so even "{oops" must remain
    // character for character.
    const struct { const char* name; const char* before; const char* instrument; const char* report; } cases[] = {
        { "replace by a malformed text", R"({"a":1.0})", "tambornWriteStateData 0, \"{bad\"", "Invalid JSON data:" },
        { "merge of a malformed text", R"({"a":1.0})", "tambornWriteStateData 1, \"{bad\"", "Invalid JSON data:" },
        { "merge of a list", R"({"a":1.0})", "tambornWriteStateData 1, \"[1]\"", "not a JSON object" },
        { "merge into a list", "[1,2]", "tambornWriteStateData 1, \"{\\\"b\\\":1}\"", "not a JSON object" },
        { "setter on a list", "[1,2]", "tambornSetStateValue \"a\", 1", "Could not set internal state value" },
        { "setter on a malformed state", "{oops", "tambornSetStateValue \"a\", \"x\"", "Could not set internal state value" },
        { "empty text", R"({"a":1.0})", "tambornWriteStateData 0, \"\"", "JSON string is empty:" },
    };

    for (const auto& testCase : cases)
    {
        StateRun run;
        ASSERT_TRUE (run.start (testCase.instrument)) << testCase.name;
        run.state()->setText (testCase.before);
        run.play();
        EXPECT_EQ (run.text(), testCase.before) << testCase.name;
        EXPECT_TRUE (run.console.contains (testCase.report)) << testCase.name << "\n" << run.console;
    }
}

// The reports are console lines: the note goes on sounding.
TEST (StateDataOpcodes, StatesThatAreNoObjectOrMalformedDoNotEndTheNote)
{
    // Setters and getters of numbers, arrays and strings each have their own line, because each
    // kind of argument has to survive a bad state.
    const char* opcodes[] = {
        "tambornSetStateValue \"a\", 1",
        "kv[] fillarray 1, 2\ntambornSetStateValue \"a\", kv",
        "tambornSetStateValue \"a\", \"x\"",
        "k1 tambornGetStateValue \"a\"",
        "kv[] tambornGetStateValue \"a\"",
        "S1 tambornGetStateValue \"a\"",
        "Sv[] tambornGetStateValue \"a\"",
    };

    // This extra case has a valid object, but its list mixes a number with a text and is read as
    // numbers. With two bad states times seven opcodes, the loop below runs 15 cases.
    std::vector<std::pair<const char*, const char*>> cases { { R"({"a":[1.0,"x"]})", "kv[] tambornGetStateValue \"a\"" } };

    for (const auto* state : { "[1,2]", "{oops" })
        for (const auto* opcode : opcodes)
            cases.push_back ({ state, opcode });

    for (const auto& [state, opcode] : cases)
    {
        SCOPED_TRACE (juce::String (state) + " / " + opcode);
        StateRun run;
        // The oscillator comes after the opcode, so it sounds only if the opcode neither ended the
        // note nor stopped the code that follows it.
        ASSERT_TRUE (run.start (juce::String (opcode) + "\na1 oscili 0.5, 440\nouts a1, a1", "i1 0.008 1"));
        run.state()->setText (state);
        // 400 periods are 12800 samples, about 0.29 s, so the note of one second is still running
        // when the level is measured.
        run.play (400);

        // 256 samples hold about two and a half cycles of 440 Hz, enough to meet a peak near 0.5
        // wherever the block begins. The 0.4 leaves room for the sampling of the wave.
        EXPECT_GT (run.processor.render (256).getMagnitude (0, 0, 256), 0.4f) << run.console;
        EXPECT_FALSE (run.console.contains ("PERF ERROR")) << run.console;
        EXPECT_FALSE (run.console.contains ("INIT ERROR")) << run.console;
        EXPECT_EQ (run.text(), state);
    }
}

TEST (StateDataOpcodes, GettersReadTheirKindOfMemberOnly)
{
    // Outputs are given marks such as 7, 9, "unset" and "kept" before the getters run, so a value
    // that was left alone can be told from one that was written.
    StateRun run;
    ASSERT_TRUE (run.start (R"(
kn init 7
kn tambornGetStateValue "n"
chnset kn, "n"
ki init 7
ki tambornGetStateValue "i"
chnset ki, "i"
kl[] init 2
kl tambornGetStateValue "l"
kll lenarray kl
chnset kll, "lLength"
chnset kl[1], "l1"
kw[] fillarray 9
kw tambornGetStateValue "i"
chnset kw[0], "w0"
Sq tambornGetStateValue "name"
chnset Sq, "name"
Sm init "unset"
Sm tambornGetStateValue "missing"
chnset Sm, "missing"
Ss[] init 3
Ss[2] = "kept"
Ss tambornGetStateValue "s"
ksl lenarray Ss
chnset ksl, "sLength"
chnset Ss[0], "s0"
chnset Ss[1], "s1"
chnset Ss[2], "s2"
kh tambornHasStateData
chnset kh, "has"
Sall tambornReadStateData
chnset Sall, "all"
)"));
    // The members are chosen against the getters: "i" is an integer, "l" mixes integers with a
    // real, and "s" has a number between two texts.
    run.state()->setText (R"({"i":5,"l":[1,2.5,3],"n":4.5,"name":"abc","s":["x",3,"y"]})");
    run.play();

    auto& processor = run.processor;
    EXPECT_EQ (processor.channel ("n"), 4.5);
    EXPECT_EQ (processor.channel ("i"), 7.0) << "an integer member does not match a number getter";
    // The array was made with two elements and grows to the three in the list.
    EXPECT_EQ (processor.channel ("lLength"), 3.0);
    EXPECT_EQ (processor.channel ("l1"), 2.5);
    EXPECT_EQ (processor.channel ("w0"), 9.0) << "no array under the key: output unchanged";
    // Texts come out in their JSON form, quotes included.
    EXPECT_EQ (processor.stringChannel ("name"), "\"abc\"");
    EXPECT_EQ (processor.stringChannel ("missing"), "");
    // The list holds two texts, as the number 3 is skipped. The output keeps its three elements,
    // so "x" and "y" fill the first two and the last stays "kept".
    EXPECT_EQ (processor.channel ("sLength"), 3.0);
    EXPECT_EQ (processor.stringChannel ("s0"), "\"x\"");
    EXPECT_EQ (processor.stringChannel ("s1"), "\"y\"");
    EXPECT_EQ (processor.stringChannel ("s2"), "kept");
    EXPECT_EQ (processor.channel ("has"), 1.0);
    EXPECT_EQ (processor.stringChannel ("all"), R"({"i":5,"l":[1,2.5,3],"n":4.5,"name":"abc","s":["x",3,"y"]})");
}

TEST (StateDataOpcodes, EmptyStatesAndEmptyKeys)
{
    StateRun run;
    ASSERT_TRUE (run.start (R"(
kn tambornGetStateValue "n"
chnset kn, "n"
kl[] tambornGetStateValue "l"
chnset kl[0], "l0"
kh tambornHasStateData
chnset kh, "has"
)"));
    run.state()->setText ("");
    run.play();

    // With an empty state text the number getter gives -1 and the array getter an array whose
    // first element is -1.
    EXPECT_EQ (run.processor.channel ("n"), -1.0);
    EXPECT_EQ (run.processor.channel ("l0"), -1.0);
    EXPECT_EQ (run.processor.channel ("has"), 0.0);
    EXPECT_TRUE (run.console.contains ("Invalid JSON data:")) << run.console;

    // A second run sets an empty object apart from an empty text: "{}" is valid JSON and counts as
    // state data.
    StateRun emptyObject;
    ASSERT_TRUE (emptyObject.start ("kh tambornHasStateData\nchnset kh, \"has\"\n"
                                    "Sk init \"unset\"\nSk tambornGetStateValue \"\"\nchnset Sk, \"key\""));
    emptyObject.state()->setText ("{}");
    emptyObject.play();
    EXPECT_EQ (emptyObject.processor.channel ("has"), 1.0) << "{} counts as not empty";
    EXPECT_EQ (emptyObject.processor.stringChannel ("key"), "unset") << "an empty key does nothing";
}

TEST (StateDataOpcodes, SetterCreatesAMissingStateOnce)
{
    StateRun run;
    ASSERT_TRUE (run.start ("tambornSetStateValue \"key\", 3\nkh tambornHasStateData\nchnset kh, \"has\""));
    // Removes the state that start() set up, so the setter finds none when the note begins.
    EngineGlobals::destroy<InternalStateData> (run.processor.csound->GetCsound(), EngineGlobals::internalState);
    ASSERT_EQ (run.state(), nullptr);

    run.play();
    EXPECT_EQ (run.text(), R"({"key":3.0})");
    // The note lasts several periods, so a single message shows that later passes reuse the
    // object.
    EXPECT_EQ (occurrences (run.console, "Creating new internal state object..."), 1) << run.console;
    EXPECT_EQ (run.processor.channel ("has"), 1.0);
}

TEST (StateDataOpcodes, OpcodesWithoutStateReportItAndCreateNothing)
{
    StateRun run;
    ASSERT_TRUE (run.start ("tambornWriteStateData 0, \"{}\"\nS1 tambornReadStateData\nkn tambornGetStateValue \"n\""));
    // As in the test before, the state is removed, but here the writer and the getters must report
    // its absence rather than make a new one.
    EngineGlobals::destroy<InternalStateData> (run.processor.csound->GetCsound(), EngineGlobals::internalState);

    run.play();
    EXPECT_EQ (run.state(), nullptr);
    EXPECT_TRUE (run.console.contains ("Internal JSON global var is not valid.")) << run.console;
    EXPECT_TRUE (run.console.contains ("There was a problem reading internal state data")) << run.console;
}

TEST (StateDataOpcodes, StateAccessorsSerialiseReadersAndWriters)
{
    InternalStateData state;
    state.setText ("");
    constexpr int steps = 2000;

    // The callback appends to the text in place, so reading and storing form one step. If two
    // threads could read the same text, one of the two added characters would vanish and the final
    // size would fall short of 4000.
    auto writer = [&state]
    {
        for (int i = 0; i < steps; ++i)
            state.update ([] (std::string& text) { text += 'x'; });
    };

    std::thread first (writer), second (writer);
    // The reader runs alongside the writers and can check only an upper bound, since the size at
    // any moment depends on the scheduling.
    std::thread reader ([&state]
    {
        for (int i = 0; i < steps; ++i)
            EXPECT_LE (state.getText().size(), static_cast<size_t> (2 * steps));
    });

    // Both writers must be done before the size is final, and a std::thread that is still joinable
    // when destroyed ends the program.
    first.join();
    second.join();
    reader.join();
    EXPECT_EQ (state.getText().size(), static_cast<size_t> (2 * steps)) << "no change is lost between a read and its store";
}
