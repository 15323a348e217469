/*
 * Tests the opcode frame on a bare Csound engine, without the plug-in's processor. Small opcodes
 * built on the frame are registered from a table, called from an orchestra, and read back through
 * software channels or the message buffer. The helper engine must have its opcodes registered
 * before a document is compiled, because the orchestra parser has to know their names. One test
 * checks the program's own registration table instead.
 */
#include "EngineTestSupport.h"

#include <OpcodeFrame.h>

#include <set>

namespace
{
    /** Adds its inputs and the number of input arguments written on the line. */
    struct TestSum : OpcodeDataBlock<1, 3>
    {
        // The argument count is added so the sum shows whether an omitted input was counted: 10
        // and 20 give 10 + 20 + 0 + 2 = 32.
        int init()
        {
            *outputNumber (0) = *inputNumber (0) + *inputNumber (1) + *inputNumber (2) + inputArgumentCount();
            return OK;
        }
    };

    /** Counts its k-rate calls and reports the period's sample range. */
    struct TestPeriod : OpcodeDataBlock<2, 0>
    {
        int calls;

        int perform()
        {
            // The second output is the samples left after the start offset, so a full period of
            // ksmps 16 reports 16.
            ++calls;
            *outputNumber (0) = calls;
            *outputNumber (1) = nsmps - offset;
            return OK;
        }
    };

    /** Prints or fails by its mode; writes its text to the channel named "echo". */
    struct TestMessage : OpcodeDataBlock<0, 2>
    {
        int init()
        {
            // Mode 1 leaves here, so neither the message nor the channel write below happens for a
            // refused instance.
            if (*inputNumber (0) == 1)
                return initError (inputText (1));

            message (inputText (1));

            // The write is skipped when no storage comes back for the channel.
            if (auto* storage = channelStorage<MYFLT> ("echoLength", ChannelAccess::writeControl))
                *storage = static_cast<MYFLT> (std::strlen (inputText (1)));

            return OK;
        }
    };

    // The pending row has no entries, so three of these four rows are registered. The last value
    // is the thread mask: 1 for init opcodes, 2 for k-rate ones.
    const std::vector<OpcodeRegistration> testTable {
        makeOpcodeRegistration<TestSum> ("testSum", "i", "iio", 1),
        { "testPending", 0, 1, "i", "i", nullptr, nullptr },
        makeOpcodeRegistration<TestPeriod> ("testPeriod", "kk", "", 2),
        makeOpcodeRegistration<TestMessage> ("testMessage", "", "iS", 1),
    };

    struct RawEngine
    {
        RawEngine()
        {
            // The buffer comes first, so later engine messages are collected for console() instead
            // of being printed.
            engine.CreateMessageBuffer (0);
            registered = registerOpcodes (engine.GetCsound(), testTable);
            engine.SetOption ("-n");
            engine.SetOption ("-d");
            engine.SetOption ("-m0");
        }

        // The destructor body runs before the members are destroyed, so the engine still exists
        // here.
        ~RawEngine() { engine.DestroyMessageBuffer(); }

        int compile (const juce::String& instruments, const juce::String& score)
        {
            const auto text = makeDocument ("sr = 44100\nksmps = 16\nnchnls = 1\n0dbfs = 1", instruments, score, "-n");
            const auto result = engine.CompileCsdText (text.toRawUTF8());
            // A failed compile is returned as it is and the engine is not started; otherwise Start
            // decides the result.
            return result == 0 ? engine.Start() : result;
        }

        juce::String console()
        {
            juce::String text;

            while (engine.GetMessageCnt() > 0)
            {
                // The text is copied before the pop, which discards the message that the pointer
                // refers to.
                text += engine.GetFirstMessage();
                engine.PopFirstMessage();
            }

            return text;
        }

        Csound engine;
        int registered = 0;
    };
}

TEST (OpcodeFrame, RegistrationTableHoldsTheProgramsRowsInOrder)
{
    const auto& table = opcodeRegistrationTable();
    ASSERT_EQ (table.size(), 78u);

    std::set<std::string> names;

    for (const auto& row : table)
    {
        // Overloads share a name up to the dot, so the set merges them: 78 rows leave 34 names.
        names.insert (juce::String (row.name).upToFirstOccurrenceOf (".", false, false).toStdString());
        EXPECT_TRUE (row.threadMask >= 1 && row.threadMask <= 3) << row.name;
        EXPECT_EQ (row.isBuilt(), row.initEntry != nullptr && row.perfEntry != nullptr) << row.name;
    }

    EXPECT_EQ (names.size(), 34u);
    // These rows are pinned by index, so inserting or moving a row means updating them and the two
    // counts.
    EXPECT_STREQ (table[0].name, "strToFile.SSO");
    EXPECT_STREQ (table[20].name, "tambornSet");
    EXPECT_STREQ (table[20].inputTypes, "SW");
    EXPECT_STREQ (table[21].inputTypes, "SSN");
    EXPECT_STREQ (table[63].outputTypes, "k[]k[]k[]k[]kk");
    EXPECT_STREQ (table[77].name, "tambornWebSendTable");

    // Only rows whose family is built reach an engine.
    Csound engine;
    const auto built = std::count_if (table.begin(), table.end(), [] (const auto& row) { return row.isBuilt(); });
    EXPECT_EQ (registerOpcodes (engine.GetCsound(), table), built);
}

TEST (OpcodeFrame, BuiltRowsRunThroughTheirEntriesAndPendingRowsStayUnknown)
{
    RawEngine raw;
    EXPECT_EQ (raw.registered, 3);

    ASSERT_EQ (raw.compile ("instr 1\n"
                            " iSum testSum 10, 20\n"
                            " iAll testSum 1, 2, 3\n"
                            " chnset iSum, \"sum\"\n"
                            " chnset iAll, \"all\"\n"
                            " kCalls, kSamples testPeriod\n"
                            " chnset kCalls, \"calls\"\n"
                            " chnset kSamples, \"samples\"\n"
                            "endin", "i1 0 10"), 0);

    for (int i = 0; i < 5; ++i)
        raw.engine.PerformKsmps();

    // The engine fills the omitted optional input with 0 but counts only the written arguments.
    EXPECT_EQ (raw.engine.GetChannel ("sum"), 32.0);
    // All three inputs are written here: 1 + 2 + 3 + 3 = 9.
    EXPECT_EQ (raw.engine.GetChannel ("all"), 9.0);
    EXPECT_EQ (raw.engine.GetChannel ("calls"), 5.0);
    EXPECT_EQ (raw.engine.GetChannel ("samples"), 16.0);

    RawEngine pending;
    EXPECT_NE (pending.compile ("instr 1\n iValue testPending 1\nendin", "i1 0 1"), 0);
}

TEST (OpcodeFrame, MessagesAndChannelAccessFollowTheConventions)
{
    RawEngine raw;
    ASSERT_EQ (raw.compile ("instr 1\n testMessage 0, \"hello frame\"\nendin\n"
                            "instr 2\n testMessage 1, \"refused here\"\n chnset 1, \"ranAfterError\"\nendin",
                            "i1 0 1\ni2 0 1"), 0);
    // Discards what compiling and starting printed, so the next read holds the performed period
    // alone.
    raw.console();
    raw.engine.PerformKsmps();

    const auto console = raw.console();
    // The orchestra's text has no line end, so the newline must come from message().
    EXPECT_TRUE (console.contains ("hello frame\n"));
    EXPECT_TRUE (console.contains ("refused here"));
    EXPECT_EQ (raw.engine.GetChannel ("echoLength"), 11.0);
    // The init error ends the instrument's init pass before chnset, so the channel still reads 0.
    EXPECT_EQ (raw.engine.GetChannel ("ranAfterError"), 0.0);
}
