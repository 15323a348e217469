// Text nested deep enough to overflow a recursive parser, in the files and strings a
// document hands the processor. Each load runs in a child process: on a crash the test fails.
#include "../ChildProcess.h"
#include "StateTestProcessor.h"

// Each opening tag hides a "/>" in a quoted value, a comment or CDATA. A depth count that took it
// for the end of an element would go up and down again at each tag and see 40000 levels as flat.
TEST (DeepText, PlantFilesNestedPastTheBoundAreNoPlantWhateverTheirTagsHold)
{
    constexpr int depth = 40000;
    const struct { const char* what; juce::String open, close; } files[] {
        { "a \"/>\" in double quotes", "<a x=\"/>\">", "</a>" },
        { "a \"/>\" in single quotes", "<a x='/>'>", "</a>" },
        { "a \">\" and a \"/>\" in quotes", "<a x=\"a>b\" y='/>'>", "</a>" },
        { "a comment and CDATA beside each tag", "<a><!-- /> --><![CDATA[</a>]]>", "</a>" },
    };

    for (const auto& file : files)
    {
        ScratchFolder scratch;
        scratch.write ("deep.xml", "<plant><name>deep</name>" + juce::String::repeatedString (file.open, depth)
                                       + juce::String::repeatedString (file.close, depth) + "</plant>");
        // The second file is shallow but has a "/>" in a quoted value as well. It must load even
        // though the refused file is imported before it.
        scratch.write ("flat.xml", "<plant><namespace>n</namespace><name>flat</name><tamborncode>\n"
                                   "button bounds(0, 0, 10, 10), channel(\"b\")\n</tamborncode><x q=\"/>\"/></plant>");
        const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"deep.xml\", \"flat.xml\")\n"
                                                                        "rslider bounds(0, 0, 20, 20), channel(\"gain\")"));

        const auto loads = [&document]
        {
            TambornPluginProcessor processor (document, TambornPluginProcessor::busLayoutFromCsd (document));
            // The size is tested first, so plants[0] is read only when it exists. The widget and
            // the compile result show that the rest of the document loaded as usual.
            return processor.plants.size() == 1 && processor.plants[0].name == "flat"
                && processor.widgetTree.getChildWithName ("gain").isValid() && processor.compileResult == 0;
        };

        EXPECT_TRUE (holdsInChildProcess (loads, 120)) << file.what;
    }

    // Files nested as deep as the bound still load, with a "/>" in their values.
    ScratchFolder scratch;
    // Here "/>" sits in each of 250 nested tags. A count that misread the quoted text in the other
    // direction, or a bound set too low, would refuse this file.
    scratch.write ("nested.xml", "<plant><name>nested</name>" + juce::String::repeatedString ("<a x=\"/>\">", 250)
                                     + juce::String::repeatedString ("</a>", 250) + "<tamborncode>\n"
                                     "button bounds(0, 0, 10, 10), channel(\"b\")\n</tamborncode></plant>");
    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"nested.xml\")"));
    TambornPluginProcessor processor (document, TambornPluginProcessor::busLayoutFromCsd (document));
    // Must stop the test on failure, because the next line reads the first plant.
    ASSERT_EQ (processor.plants.size(), 1);
    EXPECT_EQ (processor.plants[0].name, "nested");
}

namespace
{
    /** An instrument that builds count opening and closing brackets by doubling, then
        writes them into the orchestra's state in mode. */
    juce::String writesBracketsOf (int doublings, const juce::String& open, const juce::String& close, int mode)
    {
        // Each round joins a string to itself, so n rounds give 2^n copies: two rounds turn "["
        // into "[[[[". The long text is thus built in 17 rounds and stays out of the document.
        // Quotes in open and close must already be escaped for a Csound string. The turnoff ends
        // the instance in its first period.
        return "S_open = \"" + open + "\"\nS_close = \"" + close + "\"\ni_round = 0\n"
               "while i_round < " + juce::String (doublings) + " do\n"
               "  S_wider strcat S_open, S_open\n  S_open = S_wider\n"
               "  S_wider strcat S_close, S_close\n  S_close = S_wider\n"
               "  i_round += 1\nod\n"
               "S_deep strcat S_open, S_close\n"
               "tambornWriteStateData " + juce::String (mode) + ", S_deep\n"
               "turnoff\n";
    }
}

TEST (DeepText, StateDataNestedPastTheBoundIsRefusedWithOneLineAndTheStateKept)
{
    // 2^17 = 131072 levels of arrays, and as deep in objects inside an object to merge.
    const struct { const char* what; juce::String body; } writes[] {
        { "arrays, replacing", writesBracketsOf (17, "[", "]", 0) },
        { "objects, merging", writesBracketsOf (17, "{\\\"k\\\":[", "]}", 1) },
    };

    for (const auto& write : writes)
    {
        ScratchFolder scratch;
        // The small object is written first, in mode 0, so there is a known state that the refused
        // write could damage.
        const auto document = scratch.write ("Synth.csd",
            makeDocument ("form size(100, 100)", "tambornWriteStateData 0, \"{\\\"kept\\\": 2.5}\"\n" + write.body));

        const auto survives = [&document]
        {
            TambornPluginProcessor processor (document, TambornPluginProcessor::busLayoutFromCsd (document));
            processor.prepareToPlay (48000.0, 512);
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;

            // The instrument does its work when the first blocks run. The further blocks show that
            // the engine keeps going after the refusal.
            for (int block = 0; block < 8; ++block)
            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            // The lines are counted, not just searched for, since the refusal must be reported
            // once and not again in later blocks.
            juce::StringArray refusals;
            for (const auto& line : juce::StringArray::fromLines (processor.drainConsoleMessages()))
                if (line.contains ("nests deeper than 100 levels"))
                    refusals.add (line);

            // The host can still save the state, which holds what was there before.
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            const auto* kept = EngineGlobals::find<InternalStateData> (processor.csound->GetCsound(), EngineGlobals::internalState);
            // The text comes back without the space it was written with, so it is compared in its
            // compact form. The null check comes before getText, and the saved block must hold the
            // key too.
            return refusals.size() == 1 && kept != nullptr && kept->getText() == R"({"kept":2.5})"
                && state.toString().contains ("kept");
        };

        EXPECT_TRUE (holdsInChildProcess (survives, 120)) << write.what;
    }
}
