// Inputs the fuzz targets found faulty, each reduced to what shows the fault.
#include "StateTestProcessor.h"

#include <NumberBounds.h>

namespace
{
    class Regression : public ProcessorWithDocument
    {
    };

    /** Shows how many MIDI events wait for the engine's next read. */
    struct MidiQueueProcessor : public TambornPluginProcessor
    {
        using TambornPluginProcessor::TambornPluginProcessor;

        int waitingMidiEvents() const    { return midiInputBuffer.getNumEvents(); }
    };

    /** Peak of blocks of 64 samples, each with a note-on and a controller move. */
    float renderWithMidi (MidiQueueProcessor& processor, int numBlocks, int& mostWaiting)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        float peak = 0.0f;

        for (int block = 0; block < numBlocks; ++block)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, 0.8f), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 10);
            buffer.clear();
            processor.processBlock (buffer, midi);

            peak = juce::jmax (peak, buffer.getMagnitude (0, 0, 64));
            mostWaiting = juce::jmax (mostWaiting, processor.waitingMidiEvents());
        }

        return peak;
    }
}

TEST_F (Regression, FormNumbersOutsideTheIntRangeAreClamped)
{
    // Read as floats they are infinite; cast to int unchecked they were undefined (and on
    // x86 all came out as the lowest int).
    load ("form caption(\"Huge\") size(1e40, -1e40), guiRefresh(1e40), logger(1e40), latency(1e40)");

    // The form's width is then held to the largest form as well; the other numbers are held
    // within the bounds of every widget number.
    EXPECT_EQ (processor->screenWidth, TambornPluginProcessor::largestFormSide);
    EXPECT_EQ (processor->screenHeight, 0);
    EXPECT_EQ (static_cast<int> (processor->guiRefreshRate), static_cast<int> (NumberBounds::largestMagnitude));
    EXPECT_EQ (processor->latencySetting, static_cast<int> (NumberBounds::largestMagnitude));
    EXPECT_EQ (processor->macroText["$SCREEN_WIDTH"].toString(), juce::String (TambornPluginProcessor::largestFormSide));
}

TEST_F (Regression, MidiForAnOrchestraWithoutMidiInputIsNotKeptForever)
{
    // Without -M the engine never reads MIDI: every event a host sent used to stay queued,
    // growing the queue (and its cost per event) for as long as the plug-in played.
    struct Case
    {
        const char* options;
        bool readsMidi;
    };

    const Case cases[] = { { "-n -d", false }, { "-n -d -+rtmidi=NULL -M0", true } };

    for (const auto& testCase : cases)
    {
        auto text = makeDocument ("form caption(\"Midi\")", "a1 oscili 0.3 * p5, p4\nouts a1, a1");
        text = text.replace ("-n -d", testCase.options)
                   .replace ("<CsInstruments>\n", "<CsInstruments>\nmassign 0, 1\n")
                   .replace ("i1 0 3600", "f0 3600");
        text = text.replace ("<CsOptions>\n" + juce::String (testCase.options),
                             "<CsOptions>\n" + juce::String (testCase.options) + " --midi-key-cps=4 --midi-velocity-amp=5");
        const auto file = scratch.write ("Midi.csd", text);

        MidiQueueProcessor midiProcessor (file, TambornPluginProcessor::busLayoutFromCsd (file));
        ASSERT_EQ (midiProcessor.compileResult, 0) << testCase.options;
        midiProcessor.prepareToPlay (44100.0, 64);

        int mostWaiting = 0;
        const auto peak = renderWithMidi (midiProcessor, 500, mostWaiting);

        EXPECT_LE (mostWaiting, 2) << testCase.options;
        EXPECT_EQ (peak > 0.01f, testCase.readsMidi) << testCase.options << ": peak " << peak;
    }
}

TEST_F (Regression, MacroTextIsNotExpandedAgain)
{
    // Each reference used to be replaced in the whole line, macro text included, so a macro
    // naming itself doubled the line for every further reference, and so did a chain of
    // macros each naming the next: a few lines of a document took all memory.
    load ("form caption(\"Macros\")");

    processor->collectMacros ({ "#define A $A$A" });
    const auto body = processor->macroText["$A"].toString();
    ASSERT_EQ (body, "  $A$A ");

    juce::StringArray selfReferences, selfBodies;
    for (int i = 0; i < 12; ++i)
    {
        selfReferences.add ("$A");
        selfBodies.add (body);
    }

    auto line = "rslider " + selfReferences.joinIntoString (" ");
    processor->expandMacros (line);
    EXPECT_EQ (line, "rslider " + selfBodies.joinIntoString (" "));

    // A names B twice, B names C twice, and so on.
    const juce::String names ("ABCDEFGHIJKL");
    juce::StringArray definitions, references, bodies;
    for (int i = 0; i < names.length(); ++i)
    {
        const auto next = i + 1 < names.length() ? "$" + names.substring (i + 1, i + 2) : juce::String ("end");
        definitions.add ("#define " + names.substring (i, i + 1) + " " + next + next);
        references.add ("$" + names.substring (i, i + 1));
    }

    processor->collectMacros (definitions);
    for (const auto& reference : references)
        bodies.add (processor->macroText[juce::Identifier (reference)].toString());

    line = references.joinIntoString (" ");
    processor->expandMacros (line);
    EXPECT_EQ (line, bodies.joinIntoString (" "));
}

TEST_F (Regression, DeeplyNestedStatesAndPresetsAreIgnoredWithoutACrash)
{
    // Copying and writing JSON recurses once per level: 200000 levels of brackets, read as
    // a host state or a preset file, overflowed the stack.
    load ("form caption(\"Deep\")\nrslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)");
    const std::string deep = std::string (200000, '[') + std::string (200000, ']');
    const auto gainOf = [this] { return WidgetTree::getNumber (widget ("gain"), PropertyIds::value); };

    const auto state = "{\"daw state\": {\"gain\": 0.25, \"deep\": " + deep + "}}";
    restoreState (*processor, state);
    EXPECT_EQ (gainOf(), 1.0f);
    EXPECT_TRUE (processor->storedState.is_null());

    const auto presetFile = scratch.write ("Deep.snaps", "{\"Lead\": {\"gain\": 0.25, \"deep\": " + deep + "}}");
    processor->loadPreset ("Lead", presetFile.getFullPathName());
    EXPECT_EQ (gainOf(), 1.0f);

    const auto fileBefore = presetFile.loadFileAsString();
    EXPECT_TRUE (processor->storePreset ("Lead", presetFile.getFullPathName(), false).isEmpty());
    EXPECT_EQ (presetFile.loadFileAsString(), fileBefore);

    // Nesting as deep as a hand-made state may hold is still read.
    const std::string nested = std::string (20, '[') + "1" + std::string (20, ']');
    const auto usual = "{\"daw state\": {\"gain\": 0.25, \"extra\": " + nested + "}}";
    restoreState (*processor, usual);
    EXPECT_EQ (gainOf(), 0.25f);
    EXPECT_TRUE (processor->storedState.is_object());
}

TEST (ImportRegression, DeeplyNestedImportFileIsNoPlantAndNoCrash)
{
    // The XML parser recursed once per element: an import file of 100000 nested tags
    // overflowed the stack while the document loaded.
    ScratchFolder scratch;
    scratch.write ("deep.xml", "<plant><name>deep</name>" + juce::String::repeatedString ("<a>", 100000)
                                   + juce::String::repeatedString ("</a>", 100000) + "</plant>");
    scratch.write ("flat.xml", "<!-- <a><a><a> -->\n<plant><namespace>n</namespace><name>flat</name><tamborncode>\n"
                               "button bounds(0, 0, 10, 10), channel(\"b\")\n</tamborncode><x/><x a=\"1\"/></plant>");

    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"deep.xml\", \"flat.xml\")\n"
                                                                    "rslider bounds(0, 0, 20, 20), channel(\"gain\")"));
    TambornPluginProcessor processor (document, TambornPluginProcessor::busLayoutFromCsd (document));

    ASSERT_EQ (processor.plants.size(), 1);
    EXPECT_EQ (processor.plants[0].name, "flat");
    EXPECT_TRUE (processor.widgetTree.getChildWithName ("gain").isValid());
    EXPECT_EQ (processor.compileResult, 0);
}
