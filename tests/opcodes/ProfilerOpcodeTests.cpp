/*
 * Times named pieces of orchestra code in groups and checks the averages and the printed lines.
 * Most tests run a small instrument through OrchestraRun, then read its channels or filter its
 * console text by group name; the last one fills a timer map by hand, so its numbers are exact.
 * Measured times vary from run to run, so the orchestra tests check bounds and layout rather than
 * values.
 */
#include "FileOpcodeTestSupport.h"

#include <EngineGlobals.h>
#include <InternalStateData.h>
#include <ProfilerOpcodes.h>

#include <regex>

namespace
{
    /** The printed lines of group in the console text. */
    std::vector<std::string> printedLines (const juce::String& console, const juce::String& group)
    {
        // The separator is part of the prefix, so a group whose name merely begins with the same
        // letters is not taken in.
        std::vector<std::string> lines;

        for (const auto& line : juce::StringArray::fromLines (console))
            if (line.startsWith (group + " | "))
                lines.push_back (line.toStdString());

        return lines;
    }
}

TEST (ProfilerOpcodes, StopOutputsTheAverageOverMeasurementsPlusOne)
{
    // The output for the timer that was never started begins at -1, so reading -1 at the end shows
    // that the opcode left it alone and that the lines after it still ran.
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornProfilerStart \"group\", \"work\"\n"
                           "  kperiod init 0\n"
                           "  kperiod += 1\n"
                           "  kaverage tambornProfilerStop \"group\", \"work\"\n"
                           "  kunknown init -1\n"
                           "  kunknown tambornProfilerStop \"group\", \"neverStarted\"\n"
                           "  chnset kaverage, \"average\"\n"
                           "  chnset kunknown, \"unknown\"\n"
                           "  chnset kperiod, \"periods\"\n"
                           "endin\n", 20));

    EXPECT_EQ (run.processor.channel ("periods"), 20.0);
    EXPECT_GE (run.processor.channel ("average"), 0.0);
    // Each measurement spans one line of work: far below a millisecond.
    EXPECT_LT (run.processor.channel ("average"), 1000.0);
    EXPECT_EQ (run.processor.channel ("unknown"), -1.0);
}

TEST (ProfilerOpcodes, PrintListsTimersInNameOrderWhenTheTriggerTruncatesToOne)
{
    // The trigger runs through 1.9, 2, 0.5 and 1 in four periods. Truncated, these are 1, 2, 0 and
    // 1, so only the first and the last period print. The timers start in the order zeta, Alpha,
    // beta, which differs from the expected listing.
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornProfilerStart \"timing\", \"zeta\"\n"
                           "  tambornProfilerStart \"timing\", \"Alpha\"\n"
                           "  tambornProfilerStart \"timing\", \"beta\"\n"
                           "  kzeta tambornProfilerStop \"timing\", \"zeta\"\n"
                           "  kalpha tambornProfilerStop \"timing\", \"Alpha\"\n"
                           "  kbeta tambornProfilerStop \"timing\", \"beta\"\n"
                           "  kperiod init 0\n"
                           "  kperiod += 1\n"
                           "  ktrigger = kperiod == 1 ? 1.9 : (kperiod == 2 ? 2 : (kperiod == 3 ? 0.5 : 1))\n"
                           "  tambornProfilerPrint \"timing\", ktrigger\n"
                           "endin\n", 4));

    const auto lines = printedLines (run.console, "timing");
    ASSERT_EQ (lines.size(), 2u);

    // Up to nine spaces may precede the digits, since at least one digit stands before the point.
    // In the position check below, 6 is the length of "Alpha:" and 10 the padded width, which
    // holds as long as the average itself needs no more than ten characters.
    const std::regex form (R"(timing \| Alpha: {0,9}\d+\.\d{4}\t\tbeta: {0,9}\d+\.\d{4}\t\tzeta: {0,9}\d+\.\d{4}\t\t)");

    for (const auto& line : lines)
    {
        EXPECT_TRUE (std::regex_match (line, form)) << line;
        // Every average is padded to at least ten characters.
        EXPECT_EQ (line.find ("Alpha:") + 6 + 10, line.find ("\t\tbeta:"));
    }
}

TEST (ProfilerOpcodes, GroupsNeverTouchOtherEngineVariables)
{
    // Zero periods are played at first, so the state can be given a known text before the profiler
    // opcodes run under the group name "tambornData".
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornProfilerStart \"tambornData\", \"t\"\n"
                           "  kaverage tambornProfilerStop \"tambornData\", \"t\"\n"
                           "  tambornProfilerPrint \"tambornData\", 1\n"
                           "endin\n", 0));

    // The host's first period creates the internal state before the note starts.
    run.processor.initAllCsoundChannels (juce::ValueTree ("TambornWidgetData"));
    auto* state = EngineGlobals::find<InternalStateData> (run.processor.csound->GetCsound(), EngineGlobals::internalState);
    ASSERT_NE (state, nullptr);
    state->setText (R"({"kept":1})");

    // The trigger is a constant 1, so three periods must print at least three lines for the group,
    // while the state's text stays as set.
    run.processor.render (3 * OrchestraRun::ksmps);
    run.console += run.processor.drainConsoleMessages();

    EXPECT_EQ (state->getText(), R"({"kept":1})");
    EXPECT_GE (printedLines (run.console, "tambornData").size(), 3u);
}

TEST (ProfilerOpcodes, AGroupNobodyStartedPrintsNothing)
{
    // Neither opcode may create the group it asks for: a group made on the way would show up as a
    // line beginning with "nobody | ".
    OrchestraRun run;
    ASSERT_TRUE (run.play ("instr 1\n"
                           "  tambornProfilerPrint \"nobody\", 1\n"
                           "  kaverage tambornProfilerStop \"nobody\", \"t\"\n"
                           "endin\n", 4));

    EXPECT_TRUE (printedLines (run.console, "nobody").empty());
}

TEST (ProfilerOpcodes, AveragesCountFromOneAndPrintPaddedToTenCharacters)
{
    // The timers go in as b, a, c and must print as a, b, c. The first field is the total and the
    // second the divisor: 250 / 2 gives 125 and 7 / 2 gives 3.5.
    ProfilerTimerMap timers;
    timers["b"] = { 250.0, 2, 0 };
    timers["a"] = { 7.0, 2, 0 };
    timers["c"] = { 123456.0, 1, 0 };

    // A fresh timer already counts 1, so average() has a divisor other than zero before anything
    // was measured.
    EXPECT_EQ (ProfilerTimer().count, 1);
    EXPECT_EQ (timers["b"].average(), 125.0);
    // "3.5000" has six characters and gets four spaces, "125.0000" has eight and gets two.
    // "123456.0000" has eleven, so it is printed whole without padding: ten is a minimum width,
    // not a limit.
    EXPECT_EQ (ProfilerGroups::describe ("g", timers), "g | a:    3.5000\t\tb:  125.0000\t\tc:123456.0000\t\t");
}
