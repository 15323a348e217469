// The README's orchestra and GUI snippets, put together in one document, load, compile and
// play without a complaint, so that the README cannot drift from what works.
#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>

#include <gtest/gtest.h>

namespace
{
    /** The text of every fenced block of the README whose info string is kind. */
    juce::StringArray snippetsOf (const juce::String& readme, const juce::String& kind)
    {
        // The README is read line by line, and a block is kept only once its closing fence is met,
        // so a block left open at the end of the text is dropped.
        juce::StringArray snippets;
        juce::String current;
        auto inside = false;

        for (const auto& line : juce::StringArray::fromLines (readme))
        {
            // The whole trimmed line has to equal the fence and kind. With kind "gui", a line with
            // further words after "gui" opens nothing, and neither do blocks of other kinds.
            if (! inside && line.trim() == "```" + kind)
            {
                inside = true;
                current.clear();
            }
            else if (inside && line.trim() == "```")
            {
                inside = false;
                snippets.add (current);
            }
            else if (inside)
            {
                // Every line gets its own line break back, so a snippet that isn't empty ends in
                // one and can be joined to the next text as it is.
                current << line << "\n";
            }
        }

        return snippets;
    }
}

TEST (Readme, EveryOrchestraAndGuiSnippetWorksInADocument)
{
    const auto readme = juce::File (TAMBORN_README).loadFileAsString();
    const auto guiSnippets = snippetsOf (readme, "gui");
    const auto orchestraSnippets = snippetsOf (readme, "orchestra");
    // Without these minimums, a renamed info string would leave the lists empty and the test would
    // pass having checked nothing.
    ASSERT_GE (guiSnippets.size(), 3);
    ASSERT_GE (orchestraSnippets.size(), 2);

    // An orchestra snippet is an instrument's body unless it is a whole instrument.
    juce::String orchestra, score;
    for (int i = 0; i < orchestraSnippets.size(); ++i)
    {
        const auto& snippet = orchestraSnippets[i];
        const auto whole = snippet.trimStart().startsWith ("instr ");
        // A whole instrument keeps the number it declares; a bare body takes its position counted
        // from one. A body at index 2 becomes instr 3, while "instr 10" stays 10.
        const auto number = whole ? snippet.trimStart().fromFirstOccurrenceOf ("instr ", false, false).getIntValue() : i + 1;
        orchestra << (whole ? snippet : "instr " + juce::String (number) + "\n" + snippet + "endin\n");
        // All notes start together and last one second. The 20 blocks below cover 20 * 512 /
        // 44100, about 0.23 seconds, so no note ends early.
        score << "i" << number << " 0 1\n";
    }

    // The form line is written here, which is why the widget count at the end expects one node
    // more than the snippets have widget lines.
    const auto document = "<Tamborn>\nform caption(\"Readme\") size(800, 600)\n" + guiSnippets.joinIntoString ("")
                          + "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -+rtmidi=NULL -M0\n</CsOptions>\n"
                            "<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n" + orchestra
                          + "</CsInstruments>\n<CsScore>\n" + score + "</CsScore>\n</CsoundSynthesizer>\n";

    ScratchFolder scratch;
    const auto file = scratch.write ("Readme.csd", document);
    TambornPluginProcessor processor (file, TambornPluginProcessor::busLayoutFromCsd (file));
    processor.prepareToPlay (44100.0, 512);
    // The streamed text is evaluated only when the assertion fails, so a passing run has drained
    // nothing before the console checks below.
    ASSERT_EQ (processor.compileResult, 0) << processor.drainConsoleMessages() << document;

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.processBlock (buffer, midi);
    }

    const auto console = processor.drainConsoleMessages();
    EXPECT_FALSE (console.contains ("TAMBORN: line")) << console;
    EXPECT_FALSE (console.contains ("INIT ERROR")) << console;
    EXPECT_FALSE (console.contains ("PERF ERROR")) << console;
    EXPECT_FALSE (console.contains ("Could not find widget")) << console;

    // Every widget line made a widget.
    int widgetLines = 0;
    // The conditions bind tighter than the question mark, so each line adds one or nothing. Blank
    // lines and lines starting with a brace add nothing: a widget line, "{", a second widget line
    // and "}" give 2.
    for (const auto& snippet : guiSnippets)
        for (const auto& line : juce::StringArray::fromLines (snippet))
            widgetLines += line.trim().isNotEmpty() && ! line.trim().startsWithChar ('{') && ! line.trim().startsWithChar ('}') ? 1 : 0;
    // Only direct children are counted, so widgets written inside braces must also sit directly
    // under the root.
    EXPECT_EQ (processor.widgetTree.getNumChildren(), widgetLines + 1) << document;
}

// A whole document of the README, saved as it stands, loads, compiles and plays the host's
// MIDI note through its widget's value, once and again after a second load.
TEST (Readme, EveryWholeDocumentPlaysTheHostsNotes)
{
    const auto documents = snippetsOf (juce::File (TAMBORN_README).loadFileAsString(), "csd");
    ASSERT_GE (documents.size(), 1);

    for (const auto& document : documents)
    {
        ScratchFolder scratch;
        const auto file = scratch.write ("First.csd", document);
        TambornPluginProcessor processor (file, TambornPluginProcessor::busLayoutFromCsd (file));

        // Round 1 plays what the constructor loaded; round 2 loads the same file again into the
        // same processor.
        for (const auto round : { 1, 2 })
        {
            SCOPED_TRACE (round);
            if (round == 2)
                processor.createCsound (file, false);

            processor.prepareToPlay (48000.0, 256);
            ASSERT_EQ (processor.compileResult, 0) << processor.drainConsoleMessages() << document;

            juce::AudioBuffer<float> buffer (2, 256);
            float peak = 0.0f;
            for (int block = 0; block < 40; ++block)
            {
                juce::MidiBuffer midi;
                // The note comes once, at the first sample of the first block, and is never
                // released, so it can sound through all 40 blocks (about 0.21 seconds).
                if (block == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 69, static_cast<juce::uint8> (100)), 0);
                // The buffer is input as well as output: uncleared, it would hand the last block's
                // sound back to the processor.
                buffer.clear();
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
                peak = juce::jmax (peak, buffer.getMagnitude (0, 0, buffer.getNumSamples()));
            }
            EXPECT_GT (peak, 0.05f) << document;

            const auto console = processor.drainConsoleMessages();
            EXPECT_FALSE (console.contains ("TAMBORN: line")) << console;
            EXPECT_FALSE (console.contains ("TAMBORN: the document")) << console;
            EXPECT_FALSE (console.contains ("INIT ERROR")) << console;
            EXPECT_FALSE (console.contains ("PERF ERROR")) << console;
        }

        // The form and every widget line of the GUI section made a node.
        const auto guiLines = juce::StringArray::fromLines (document.fromFirstOccurrenceOf ("<Tamborn>\n", false, false)
                                                                .upToFirstOccurrenceOf ("</Tamborn>", false, false).trim());
        // The trim removes the line breaks at both ends, which would otherwise count as lines. The
        // form is one of the lines here, so nothing is added.
        EXPECT_EQ (processor.widgetTree.getNumChildren(), guiLines.size()) << document;
        EXPECT_GT (processor.parameters.size(), 0);
    }
}
