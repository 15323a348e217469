// The console tail and the processor's own drain of the engine's messages into it.
#include "EngineTestSupport.h"

#include "../processor/MessageLoop.h"

#include <unistd.h>

#include <fstream>

namespace
{
    /** Keeps what is logged instead of writing it to the test's output. */
    struct CollectingLogger : public juce::Logger
    {
        void logMessage (const juce::String& message) override { logged += message; }

        juce::String logged;
    };

    // The first two fields of statm are the total and the resident size in pages, so the second is
    // multiplied by the page size: 2500 pages of 4096 bytes are 10,240,000 bytes. If the file
    // cannot be read, the result is 0.
    size_t residentBytes()
    {
        std::ifstream statm ("/proc/self/statm");
        size_t pages = 0, resident = 0;
        statm >> pages >> resident;
        return resident * static_cast<size_t> (sysconf (_SC_PAGESIZE));
    }

    // Renders in blocks of 512 and shortens the last one so that the total is exact. Half a second
    // at 48000 is 24000 samples: 46 full blocks and one of 448.
    void renderSeconds (TestProcessor& processor, double seconds, int sampleRate = 48000)
    {
        const auto total = static_cast<int> (seconds * sampleRate);

        for (int done = 0; done < total; done += 512)
            processor.render (juce::jmin (512, total - done));
    }
}

TEST (ConsoleTail, KeepsTheLatestWholeLinesWithinItsCapacity)
{
    ConsoleTail tail (64);
    juce::uint64 position = 0;

    // The twenty lines take 9 * 7 + 11 * 8 = 151 bytes, so the older ones must be dropped to stay
    // within 64.
    for (int line = 1; line <= 20; ++line)
        tail.append ("line " + juce::String (line) + "\n");

    EXPECT_LE (tail.getSizeInBytes(), 64u);
    EXPECT_TRUE (tail.getText().endsWith ("line 19\nline 20\n")) << tail.getText();
    EXPECT_TRUE (tail.getText().startsWith ("line ")) << tail.getText();

    // A reader whose text was dropped gets everything that is kept, then only what is new.
    EXPECT_EQ (tail.getTextSince (position, position), tail.getText());
    EXPECT_EQ (position, tail.getEndPosition());
    EXPECT_TRUE (tail.getTextSince (position, position).isEmpty());
    tail.append ("line 21\n");
    EXPECT_EQ (tail.getTextSince (position, position), "line 21\n");
}

TEST (ConsoleTail, CutsALineLongerThanItselfAtACharacterBoundary)
{
    ConsoleTail tail (7);
    // Five two-byte characters make 10 bytes. Seven bytes would split the fourth character, so
    // three of them, 6 bytes, remain.
    tail.append (juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));

    EXPECT_LE (tail.getSizeInBytes(), 7u);
    EXPECT_EQ (tail.getText(), juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9"));
}

TEST (ConsoleDrain, MemoryStaysFlatOverAMinuteOfAnOrchestraPrintingEveryControlPeriod)
{
    TestFolder folder;
    const auto document = folder.write ("printer.csd", makeDocument (
        "sr = 48000\nksmps = 32\nnchnls = 2\n0dbfs = 1",
        "instr 1\nkcount init 0\nkcount += 1\n"
        "printf \"control period %d, and enough text behind it to make a line of a hundred bytes or so\\n\", kcount, kcount\n"
        "endin",
        "i1 0 3600"));

    TestProcessor processor (document);
    ASSERT_TRUE (processor.compile (document, 48000));

    CollectingLogger logger;
    // JUCE does not own the logger, so it has to be reset before this local object goes away. A
    // fatal assertion in between would return early and leave a dangling pointer.
    juce::Logger::setCurrentLogger (&logger);

    // Faster than real time; the message thread gets its turn between the seconds rendered.
    size_t afterWarmUp = 0;

    for (int halfSecond = 1; halfSecond <= 120; ++halfSecond)
    {
        renderSeconds (processor, 0.5);
        runMessageLoopFor (25);

        // The baseline is taken after ten seconds, so that one-off allocations and the filling of
        // the tail do not count as growth.
        if (halfSecond == 20)
            afterWarmUp = residentBytes();

        // Emptied each round, otherwise the collected text itself would show up as growing memory.
        logger.logged.clear();
    }

    const auto growth = static_cast<double> (residentBytes()) - static_cast<double> (afterWarmUp);
    // Gives the message thread time to drain what the last block printed before the tail is
    // checked.
    runMessageLoopFor (150);
    juce::Logger::setCurrentLogger (nullptr);

   #if defined (__has_feature)
    #if __has_feature (address_sanitizer)
     #define TAMBORN_FREED_MEMORY_HELD_BACK 1
    #endif
   #endif
   #ifndef TAMBORN_FREED_MEMORY_HELD_BACK
    // AddressSanitizer keeps freed blocks in quarantine, so there resident memory grows
    // without a leak; its own leak check counts instead.
    EXPECT_LT (growth, 3.0e6);
   #else
    juce::ignoreUnused (growth);
   #endif
    EXPECT_LE (processor.consoleTail.getSizeInBytes(), ConsoleTail::defaultCapacity);
    // The upper limit alone would also hold for an empty tail; this shows that text really
    // arrived.
    EXPECT_GT (processor.consoleTail.getSizeInBytes(), ConsoleTail::defaultCapacity / 2);
    // 60 seconds at 48000 / 32 = 1500 control periods each make 90000, so the very last message
    // must have come through.
    EXPECT_TRUE (processor.consoleTail.getText().endsWith ("control period 90000, and enough text behind it to make a line of a hundred bytes or so\n"))
        << processor.consoleTail.getText().getLastCharacters (200);
}

TEST (ConsoleDrain, SaysOnceThatThePerformanceEndedUntilTheNextCompile)
{
    TestFolder folder;
    const auto document = folder.write ("short.csd", makeDocument ("sr = 48000\nksmps = 32\nnchnls = 2\n0dbfs = 1",
                                                                   "instr 1\na1 oscili 0.5, 440\nouts a1, a1\nendin",
                                                                   "i1 0 0.1"));
    const auto ended = "TAMBORN: The performance has ended";

    TestProcessor processor (document);

    for (int compile = 0; compile < 2; ++compile)
    {
        SCOPED_TRACE (compile);
        ASSERT_TRUE (processor.compile (document, 48000));
        EXPECT_FALSE (processor.isSuspended());
        // The note lasts 0.1 s, or 4800 samples, so these 2048 lie within it and reach nearly the
        // full amplitude of 0.5.
        EXPECT_GT (processor.render (2048).getMagnitude (0, 0, 2048), 0.4f);

        renderSeconds (processor, 0.5);
        runMessageLoopFor (250);
        // Renders and drains once more after the end, which would bring a second message if it
        // were repeated per block.
        renderSeconds (processor, 0.5);
        runMessageLoopFor (250);

        // The tail keeps its text across compiles, so the count is 1 after the first round and 2
        // after the second.
        EXPECT_EQ (occurrences (processor.consoleTail.getText(), ended), compile + 1) << processor.consoleTail.getText();
        EXPECT_TRUE (processor.isSuspended());
        EXPECT_EQ (processor.render (4096).getMagnitude (0, 4096), 0.0f);
    }
}
