/*
 * Runs the editor's service calls against a live Csound engine: table edits, table statements,
 * channels, sequencer cells and signals. The service tests start from a document with two function
 * tables and an open editor. An edit goes in through the editor, which returns the new samples at
 * once, while the engine's own table changes only when a control period is performed, so tests
 * call performOnePeriod before they look there. The failed-compile test starts from the plain
 * fixture, because it loads a document that does not compile.
 */
#include "EditorFixture.h"

#include <csound.h>

namespace
{
    /** A document whose orchestra header makes tables 1 (GEN 10) and 3 (GEN 7). */
    juce::String tableDocument (const juce::String& body = "a1 oscili 0.5, 440\nouts a1, a1")
    {
        // A negative GEN number keeps Csound from rescaling the values, so table 3 starts as exact
        // zeros. The score note lasts 3600 seconds, which keeps the performance going through a
        // test.
        return "<Tamborn>\nform size(400, 300)\n</Tamborn>\n"
               "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
               "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
               "giSine ftgen 1, 0, 1024, 10, 1, 0.5\n"
               "giShape ftgen 3, 0, 1024, -7, 0, 1024, 0\n"
               "instr 1\n" + body + "\nendin\n"
               "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    }
}

class EditorServiceTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        loadDocument (tableDocument());
        openEditor();
    }

    void performOnePeriod()
    {
        // JUCE's plug-in wrappers hold this lock around processBlock, so holding it keeps an audio
        // callback from running the engine at the same time.
        const juce::ScopedLock lock (processor->getCallbackLock());
        processor->csound->PerformKsmps();
    }

    int tableCount() const
    {
        int count = 0;
        // csoundTableLength gives -1 where no table exists, so a length of 0 or more counts as a
        // table. Numbers from 20000 up are not looked at.
        for (int number = 1; number < 20000; ++number)
            if (csoundTableLength (processor->csound->GetCsound(), number) >= 0)
                ++count;
        return count;
    }

    static FunctionTableEdit edit (int table, int size, int gen, juce::Array<double> arguments)
    {
        return { table, size, gen, std::move (arguments) };
    }
};

TEST_F (EditorServiceTest, AGen7EditRedefinesTheTableAfterOneControlPeriod)
{
    // The arguments are pairs of segment length and value: 0 at the start, 1 after 512 values, 0
    // after 511 more. As 512 + 511 = 1023, the last point falls on the last index.
    const auto samples = editor().updateFunctionTable (edit (3, 1024, -7, { 0.0, 0.0, 512.0, 1.0, 511.0, 0.0 }));
    ASSERT_TRUE (samples.has_value());
    ASSERT_EQ (samples->size(), 1024);
    EXPECT_FLOAT_EQ (samples->samples[512], 1.0f);

    // The view sees the new shape at once; the engine's own table follows with the score line.
    EXPECT_FLOAT_EQ (processor->getTableSamples (3).samples[512], 0.0f);
    performOnePeriod();

    const auto table = processor->getTableSamples (3);
    ASSERT_EQ (table.size(), 1024);
    EXPECT_FLOAT_EQ (table.samples[0], 0.0f);
    EXPECT_FLOAT_EQ (table.samples[256], 0.5f);
    EXPECT_FLOAT_EQ (table.samples[512], 1.0f);
    EXPECT_NEAR (table.samples[1023], 0.0f, 1e-6f);
}

TEST_F (EditorServiceTest, EditsLeaveNoScratchTablesBehind)
{
    const auto before = tableCount();

    for (int i = 0; i < 100; ++i)
    {
        editor().updateFunctionTable (edit (3, 1024, -7, { 0.0, 0.0, 512.0, i / 100.0, 511.0, 0.0 }));
        performOnePeriod();
    }

    EXPECT_EQ (tableCount(), before);
    // The last round has i = 99, so a peak of 0.99 shows that the edits arrived and the steady
    // count does not come from edits being dropped.
    EXPECT_FLOAT_EQ (processor->getTableSamples (3).samples[512], 0.99f);
}

TEST_F (EditorServiceTest, GenFiveRaisesZeroSegmentsAndOtherGensAreIgnored)
{
    const auto gen5 = editor().updateFunctionTable (edit (3, 1024, -5, { 0.0, 0.5, 0.0, 1.0, 1024.0, 0.25 }));
    ASSERT_TRUE (gen5.has_value());
    // The first two pairs both have length 0, with values 0.5 and 1, and the table begins with the
    // second.
    EXPECT_FLOAT_EQ (gen5->samples[0], 1.0f);

    EXPECT_FALSE (editor().updateFunctionTable (edit (1, 1024, 10, { 1.0 })).has_value());
}

TEST_F (EditorServiceTest, AnEditMustFitTheEnginesEventBlock)
{
    // The event block holds p-fields up to 1998: 1993 GEN 2 values fit, one more does not.
    for (const auto& [count, fits] : { std::pair { 1993, true }, std::pair { 1994, false } })
    {
        juce::Array<double> values;
        for (int i = 0; i < count; ++i)
            values.add (i / 2000.0);

        // Emptied before the edit, so the text read back below belongs to this round alone.
        processor->drainConsoleMessages();
        const auto samples = editor().updateFunctionTable (edit (3, 2048, -2, values));
        EXPECT_EQ (samples.has_value(), fits) << count;
        // Performed after a refused edit too, so a statement queued in spite of the refusal would
        // show in the table.
        performOnePeriod();

        const auto console = processor->drainConsoleMessages();
        EXPECT_EQ (console.contains ("more than an f statement can hold"), ! fits) << console;

        const auto table = processor->getTableSamples (3);
        if (fits)
        {
            ASSERT_EQ (table.size(), 2048);
            EXPECT_FLOAT_EQ (table.samples[1992], static_cast<float> (1992 / 2000.0));
        }
        else
        {
            EXPECT_EQ (table.size(), 2048) << "the refused edit left the last table in place";
        }
    }
}

TEST_F (EditorServiceTest, TableStatementArguments)
{
    // Item n holds p-field n, with an empty item 0 in front: p1 is the table number, p3 the size,
    // p4 the GEN number. A table that does not exist gives the empty item alone.
    EXPECT_EQ (editor().readTableStatementArgs (1), juce::StringArray ({ "", "1", "0", "1024", "10", "1", "0.5" }));
    EXPECT_EQ (editor().readTableStatementArgs (3), juce::StringArray ({ "", "3", "0", "1024", "-7", "0", "1024", "0" }));
    EXPECT_EQ (editor().readTableStatementArgs (99), juce::StringArray ({ "" }));
}

TEST_F (EditorServiceTest, ChannelWritesAndFolderAndRadioGroups)
{
    editor().writeControlChannel ("level", 0.25f);
    editor().writeStringChannel ("word", "hello");
    EXPECT_EQ (channel ("level"), 0.25);
    EXPECT_EQ (stringChannel ("word"), "hello");

    editor().setLastOpenedFolder ("/tmp/samples");
    EXPECT_EQ (editor().lastOpenedFolder(), "/tmp/samples");

    // Ids count up from 100 in the order in which names are first asked for, and a known name gets
    // its old id back. JUCE takes 0 to mean no radio group.
    EXPECT_EQ (editor().radioGroupIdFor ("a"), 100);
    EXPECT_EQ (editor().radioGroupIdFor ("a"), 100);
    EXPECT_EQ (editor().radioGroupIdFor ("b"), 101);

    editor().setActivePresetName ("Warm");
    EXPECT_EQ (processor->currentPresetName, "Warm");
    EXPECT_EQ (editor().getActivePresetName(), "Warm");
}

TEST_F (EditorServiceTest, SequencerCellsAndSignalsSkipWhatIsNotThere)
{
    processor->addSequencerGrid (4, 2, "seq");
    // Column 1, row 0 exists. Row -1 and column 5 lie outside the grid, and writes there must be
    // dropped.
    editor().setSequencerGridCell (1, 0, "seq", "x");
    editor().setSequencerGridCell (1, -1, "seq", "negative");
    editor().setSequencerGridCell (5, 0, "seq", "past");
    EXPECT_EQ ((*processor->sequencerGrids[0]->columns[1])[0], "x");
    EXPECT_FALSE (processor->sequencerGrids[0]->columns[1]->contains ("negative"));

    EXPECT_EQ (editor().copySignalPoints ("aNothing", "waveform").size(), 0);
    EXPECT_EQ (editor().signalUpdateCount ("aNothing", "waveform"), 0u);
}

using FailedCompile = EditorFixture;

TEST_F (FailedCompile, StringChannelsAreNotWrittenButControlChannelsAre)
{
    loadDocument (tableDocument ("a1 undefinedopcode 1\nouts a1, a1"));
    ASSERT_NE (processor->compileResult, 0);
    // The engine object outlives the failed compile, which is why control channels can still be
    // written and read below.
    ASSERT_NE (processor->csound, nullptr);
    auto& editor = openEditor();

    editor.writeStringChannel ("word", "hello");
    editor.writeControlChannel ("level", 0.5f);
    EXPECT_EQ (stringChannel ("word"), "");
    EXPECT_EQ (channel ("level"), 0.5);
    EXPECT_TRUE (editor.readTableStatementArgs (1).isEmpty());

    // The mouse position goes to a control channel and arrives; the file's path goes to a string
    // channel and stays empty.
    editor.form.filesDropped ({ "/tmp/dropped.wav" }, 7, 8);
    EXPECT_EQ (channel ("MOUSE_X"), 7.0);
    EXPECT_EQ (stringChannel ("LAST_FILE_DROPPED"), "");
}
