/*
 * Checks the data the processor holds for drawing widgets: display windows, function tables,
 * sequencer grids and string channels. Display records are made and updated through the engine's
 * graph hooks, driven once by a rendering orchestra and once by calling the hooks directly.
 * Records and grids outlive a recompile or a rebuilt widget, so lookups must return the existing
 * object. Table samples and channel strings are read from the engine on request and come back
 * empty while nothing is compiled.
 */
#include "EngineTestSupport.h"

#include <cwindow.h>

#include <cstring>
#include <iterator>

TEST (DisplayData, DisplayOpcodeFillsABufferAndCountsItsUpdates)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("display.csd")));
    // Compiling alone makes no record; it exists only once the orchestra has been rendered.
    EXPECT_EQ (processor.getGraphDisplayBuffer ("aOut", "waveform"), nullptr);

    processor.render (4096);

    auto* buffer = processor.getGraphDisplayBuffer ("aOut", "waveform");
    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (buffer->variableName, "aOut");
    EXPECT_GT (buffer->points.size(), 0);
    // The waveform and lissajous kinds share one record, while a request for a spectroscope must
    // not be given it.
    EXPECT_EQ (processor.getGraphDisplayBuffer ("aOut", "lissajous"), buffer);
    EXPECT_EQ (processor.getGraphDisplayBuffer ("aOut", "spectroscope"), nullptr);
    EXPECT_EQ (processor.getGraphDisplayBuffer ("aNothing", {}), nullptr);
    EXPECT_EQ (processor.getGraphDisplayBuffer ("aOu", {}), nullptr) << "names match whole";
    EXPECT_EQ (processor.getGraphDisplayBuffer ("", "waveform"), buffer) << "no name takes the first window";

    const auto updates = buffer->updates.load();
    EXPECT_GT (updates, 0u);
    processor.render (4096);
    // The counter rises with further drawing, so a reader can tell new data from old by comparing
    // it with the last value seen.
    EXPECT_GT (buffer->updates.load(), updates);

    // A recompile keeps the record; the new instance's window with the same caption reuses it.
    const auto buffers = processor.graphDisplayBuffers.size();
    const auto before = buffer->updates.load();
    ASSERT_TRUE (processor.compile (testDataFile ("display.csd")));
    processor.render (4096);
    EXPECT_EQ (processor.graphDisplayBuffers.size(), buffers);
    // The pointer taken before the recompile is still used here, so the record must stay at its
    // address and go on counting.
    EXPECT_GT (buffer->updates.load(), before);
}

TEST (DisplayData, GraphHooksNameTheVariableFromTheCaptionAndFindWindowsById)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
    auto* engine = processor.csound->GetCsound();

    // The name runs from behind "signal " to the next comma or colon. Without that word it starts
    // at index 6, which equals -1, a failed search, plus the seven characters of "signal ": "no
    // such word:x" gives "h word".
    const struct { const char* caption; const char* variable; } cases[] = {
        { "instr 1, signal aOut:", "aOut" },
        { "instr 2, signal aIn, 1024 point fft", "aIn" },
        { "instr 2, signal aIn2, 1024 point fft", "aIn2" },
        // Without "signal " the name starts at the caption's seventh character.
        { "no such word:x", "h word" },
        { "instr 3, signal ,x", "" },
    };

    MYFLT data[4] { 0.25, 0.5, 0.75, 1.0 };
    uintptr_t ids[std::size (cases)] {};

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        WINDAT window {};
        // The struct is zeroed and one byte is left out of the copy, so the caption stays
        // terminated even if it fills the field.
        std::strncpy (window.caption, cases[i].caption, sizeof (window.caption) - 1);
        window.npts = 4;
        window.fdata = data;
        CsoundPluginProcessor::makeGraphCallback (engine, &window, "");
        ASSERT_NE (window.windid, 0u) << cases[i].caption;
        ids[i] = window.windid;

        auto* buffer = processor.graphDisplayBuffers.findById (window.windid);
        ASSERT_NE (buffer, nullptr) << cases[i].caption;
        EXPECT_EQ (buffer->variableName, cases[i].variable) << cases[i].caption;
        EXPECT_EQ (buffer->caption, cases[i].caption);

        // Changed between making and drawing the window, so the check below shows that drawing
        // copies the current samples. The count of 1 shows that making the window is not counted
        // as an update.
        data[0] = static_cast<MYFLT> (i);
        CsoundPluginProcessor::drawGraphCallback (engine, &window);
        EXPECT_EQ (buffer->updates.load(), 1u);
        EXPECT_EQ (buffer->points.samples[0], static_cast<float> (i));

        // A window made again with a caption seen before gets that window's id.
        WINDAT again {};
        std::strncpy (again.caption, cases[i].caption, sizeof (again.caption) - 1);
        again.npts = 4;
        CsoundPluginProcessor::makeGraphCallback (engine, &again, "");
        EXPECT_EQ (again.windid, window.windid);
    }

    // "aIn" is the beginning of "aIn2", so matching by prefix would mix up the two windows.
    EXPECT_NE (ids[1], ids[2]);
    EXPECT_EQ (processor.getGraphDisplayBuffer ("aIn", "spectrum")->windowId, static_cast<int> (ids[1]));
    EXPECT_EQ (processor.getGraphDisplayBuffer ("aIn2", "spectrum")->windowId, static_cast<int> (ids[2]));

    // Function-table windows are not collected, and their draws change nothing.
    const auto count = processor.graphDisplayBuffers.size();
    WINDAT table {};
    std::strncpy (table.caption, "ftable 1:", sizeof (table.caption) - 1);
    CsoundPluginProcessor::makeGraphCallback (engine, &table, "");
    CsoundPluginProcessor::drawGraphCallback (engine, &table);
    EXPECT_EQ (table.windid, 0u);
    EXPECT_EQ (processor.graphDisplayBuffers.size(), count);
}

TEST (DisplayData, TableSamplesCopyTheEnginesTable)
{
    TestProcessor processor;
    // Without an engine the answer is an empty set of samples.
    EXPECT_EQ (processor.getTableSamples (8).size(), 0);

    ASSERT_TRUE (processor.compile (testDataFile ("display.csd")));
    const auto table = processor.getTableSamples (8);
    ASSERT_EQ (table.size(), 8);

    // Table 8 of the document holds the numbers 1 to 8.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (table.samples[i], static_cast<float> (i + 1));

    // A table number that does not exist gives an empty result too.
    EXPECT_EQ (processor.getTableSamples (99).size(), 0);

    // A copy is independent of its source.
    auto copy = table;
    copy.samples.set (0, 42.0f);
    EXPECT_EQ (table.samples[0], 1.0f);
}

TEST (DisplayData, SequencerGridsKeepCellsPerChannel)
{
    TestProcessor processor;
    processor.addSequencerGrid (4, 16, "seq");
    ASSERT_EQ (processor.numSequencerGrids, 1);

    // The first argument is the number of rows and the second the number of columns. Cells are
    // kept by column: 16 string arrays of 4 blanks each.
    auto& grid = *processor.sequencerGrids[0];
    ASSERT_EQ (grid.columns.size(), 16);

    for (auto* column : grid.columns)
        EXPECT_EQ (*column, juce::StringArray ({ " ", " ", " ", " " }));

    // The arguments are column, then row, so the cell is row 2 of column 3.
    processor.setSequencerGridCell (3, 2, "seq", "6");
    EXPECT_EQ ((*grid.columns[3])[2], "6");
    EXPECT_EQ ((*grid.columns[3])[1], " ");

    // A column past the last index of 15, a negative row and an unknown channel are ignored.
    processor.setSequencerGridCell (16, 0, "seq", "x");
    processor.setSequencerGridCell (0, -1, "seq", "x");
    processor.setSequencerGridCell (0, 0, "other", "x");
    EXPECT_EQ ((*grid.columns[0])[0], " ");

    // A row beyond the end is not ignored: the text is appended to the column, so it lands at
    // index 4 and not 7.
    processor.setSequencerGridCell (0, 7, "seq", "tail");
    EXPECT_EQ (grid.columns[0]->size(), 5);
    EXPECT_EQ ((*grid.columns[0])[4], "tail");

    // The widget built again, as when the editor reopens, gets its grid back.
    processor.addSequencerGrid (4, 16, "seq");
    EXPECT_EQ (processor.numSequencerGrids, 1);
    // The "6" written earlier is still there, so adding the same channel again neither clears nor
    // duplicates the grid.
    EXPECT_EQ ((*processor.sequencerGrids[0]->columns[3])[2], "6");

    processor.addSequencerGrid (2, 3, "drums");
    EXPECT_EQ (processor.numSequencerGrids, 2);
    EXPECT_EQ (processor.sequencerGrids[1]->columns.size(), 3);
}

TEST (DisplayData, StringChannelReadsStopAt4095Bytes)
{
    TestProcessor processor;
    EXPECT_TRUE (processor.readStringChannel ("text").isEmpty());
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));

    // In the last case 4094 single bytes and one two-byte character come to 4096. Stopping at 4095
    // would split that character, so 4094 bytes remain.
    const struct { juce::String text; int expectedBytes; } cases[] = {
        { "short", 5 },
        { juce::String::repeatedString ("a", 4095), 4095 },
        { juce::String::repeatedString ("b", 5000), 4095 },
        // A cut inside a two-byte character drops the whole character.
        { juce::String::repeatedString ("c", 4094) + juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) + "dd", 4094 },
    };

    for (const auto& testCase : cases)
    {
        processor.csound->SetStringChannel ("text", const_cast<char*> (testCase.text.toRawUTF8()));
        const auto read = processor.readStringChannel ("text");
        EXPECT_EQ (static_cast<int> (read.getNumBytesAsUTF8()), testCase.expectedBytes);
        // Whatever the cut, the result must be an unaltered beginning of the text that was set.
        EXPECT_TRUE (testCase.text.startsWith (read));
    }
}
