// Engine messages of any length reach the console through the real processor, and the
// process goes on. Each case runs in a child process, so that a message that ends the
// process fails the test instead of ending the test program.
#include "../BoundedChild.h"
#include "EngineTestSupport.h"

#include <EngineMessages.h>

namespace
{
    const juce::String header = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1";
    const juce::String block = juce::String::repeatedString ("0123456789", 100);

    /** An instrument that puts a text of blocks × 1000 digits, built up at its start. */
    juce::String puttingInstrument (int blocks)
    {
        return "instr 1\niCount = 0\nSText = \"\"\nwhile iCount < " + juce::String (blocks) + " do\n"
               "SText strcat SText, \"" + block + "\"\niCount += 1\nod\nputs SText, 1\nprints \"after\\n\"\n"
               "a1 oscili 0.1, 440\nouts a1, a1\nendin";
    }

    void renderAndDrain (TestProcessor& processor, juce::String& console)
    {
        for (int i = 0; i < 20; ++i)
            processor.render (512);
        console += processor.drainConsoleMessages();
    }
}

TEST (LongEngineMessages, APutOfAnyLengthReachesTheConsoleWholeOrCutWithANote)
{
    inBoundedChild ([]
    {
        for (const auto blocks : { 1, 16, 100 })
        {
            SCOPED_TRACE (juce::String (blocks) + " KB");
            TestFolder folder;
            const auto document = folder.write ("long.csd", makeDocument (header, puttingInstrument (blocks), "i1 0 60"));
            TestProcessor processor (document);
            ASSERT_TRUE (processor.compile (document));

            juce::String console;
            renderAndDrain (processor, console);
            const auto text = juce::String::repeatedString (block, blocks);
            const auto whole = (size_t) text.length() <= EngineMessages::maximumMessageBytes;

            EXPECT_EQ (console.contains (text), whole);
            EXPECT_EQ (console.contains ("the message above was cut"), ! whole);
            if (! whole)
            {
                EXPECT_TRUE (console.contains (text.substring (0, (int) EngineMessages::maximumMessageBytes)));
            }

            // The performance goes on: the instrument's next message and its sound follow.
            EXPECT_TRUE (console.contains ("after"));
            processor.render (512);
            EXPECT_GT (processor.render (512).getMagnitude (0, 512), 0.05f);
        }
    });
}

TEST (LongEngineMessages, AnErrorQuotingALongMacroReachesTheConsole)
{
    inBoundedChild ([]
    {
        const auto body = juce::String::repeatedString ("abcdefghij", 2000);
        TestFolder folder;
        const auto document = folder.write ("macro.csd", makeDocument (header + "\n#define LONG #" + body + "#",
                                                                      "instr 1\niValue = $LONG\nendin", "i1 0 1"));
        TestProcessor processor (document);
        EXPECT_FALSE (processor.compile (document));

        juce::String console;
        renderAndDrain (processor, console);
        EXPECT_TRUE (console.contains ("Variable '" + body)) << console.getLastCharacters (300);

        // The same processor compiles a sound document afterwards.
        const auto next = folder.write ("next.csd", makeDocument (header, puttingInstrument (1), "i1 0 60"));
        EXPECT_TRUE (processor.compile (next));
        renderAndDrain (processor, console);
        EXPECT_TRUE (console.contains (block));
    });
}
