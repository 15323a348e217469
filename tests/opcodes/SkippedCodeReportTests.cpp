// A k-rate failure that ends no note skips the rest of the instrument's k-code in every period;
// the console says so once per note.
#include "FileOpcodeTestSupport.h"

TEST (SkippedCodeReports, OneLinePerNoteNamesTheOpcodeAndTheReason)
{
    const struct { const char* line; const char* report; } cases[] = {
        { "tambornProfilerPrint \"nobody\", 1", "tambornProfilerPrint: there is no profiler group \"nobody\"" },
        { "kaverage tambornProfilerStop \"nobody\", \"t\"", "tambornProfilerStop: there is no profiler group \"nobody\"" },
        { "Sname = \"\"\n  kok tambornChannelStateSave Sname", "tambornChannelStateSave: the file name is empty" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        OrchestraRun run;
        ASSERT_TRUE (run.play ("instr 1\n  " + juce::String (c.line) + "\n  kreached init 0\n  kreached += 1\n  chnset kreached, \"reached\"\nendin\n", 40,
                               "i1 0 0.01\ni1 0.02 0.01"));

        EXPECT_EQ (occurrences (run.console, c.report), 2) << run.console;
        EXPECT_EQ (run.processor.channel ("reached"), 0.0);
    }
}
