/*
 * Checks what compiling a document sets up and what it leaves behind: the version line and console
 * filter, the engine parameters taken from header, form and host rate, macros, opcode folders, the
 * log file and the engine's global variables. Most tests write a small document to a temporary
 * folder, compile it and then ask the processor or its engine. Orchestra statements that run at
 * init time take effect only once a block is rendered. Some state, such as the environment and the
 * current logger, belongs to the whole process and not to one processor.
 */
#include "EngineTestSupport.h"

#include <EngineGlobals.h>
#include <MidiNoteList.h>
#include <WidgetUpdate.h>

namespace
{
    // ksmps is left out on purpose, so a case can add its own or test the default.
    const juce::String stereoHeader = "sr = 44100\nnchnls = 2\n0dbfs = 1";
    const juce::String silentInstrument = "instr 1\n outs a(0), a(0)\nendin";
}

TEST (Setup, SuccessfulCompilePrintsTheVersionLineOnce)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));

    const auto console = processor.drainConsoleMessages();
    // Equal first and last positions mean at most one occurrence. Both are -1 when the line is
    // absent, so the next check is needed as well.
    EXPECT_EQ (console.indexOf ("TAMBORN: Version:"), console.lastIndexOf ("TAMBORN: Version:"));
    EXPECT_TRUE (console.contains ("TAMBORN: Version:"));
    EXPECT_FALSE (processor.drainConsoleMessages().contains ("TAMBORN: Version:"));

    EXPECT_FALSE (processor.compile (testDataFile ("broken.csd")));
    // The version line belongs to success; a failed compile must not print it.
    EXPECT_FALSE (processor.drainConsoleMessages().contains ("TAMBORN: Version:"));
}

TEST (Setup, ConsoleDrainDropsFilteredLines)
{
    TestFolder folder;
    // Lines to keep stand before and after the filtered ones, so a filter that cut off the rest of
    // the text would be noticed.
    const auto document = folder.write ("prints.csd", makeDocument (stereoHeader,
        "instr 1\n"
        " prints \"keep this line\\n\"\n"
        " prints \"the midi channel 3 line\\n\"\n"
        " prints \"instrument 2 is muted\\n\"\n"
        " prints \"Score finished in csoundPerformKsmps() copy\\n\"\n"
        " prints \"and this one\\n\"\n"
        "endin", "i1 0 1"));

    TestProcessor processor;
    ASSERT_TRUE (processor.compile (document));
    processor.drainConsoleMessages();
    // prints runs at init time, so the lines appear only when the first period is performed.
    processor.render (64);

    const auto console = processor.drainConsoleMessages();
    EXPECT_TRUE (console.contains ("keep this line"));
    EXPECT_TRUE (console.contains ("and this one"));
    EXPECT_FALSE (console.contains ("midi channel"));
    EXPECT_FALSE (console.contains ("is muted"));
    EXPECT_FALSE (console.contains ("Score finished"));
    EXPECT_TRUE (processor.drainConsoleMessages().isEmpty());

    // A processor without an engine must answer with an empty text.
    TestProcessor empty;
    EXPECT_TRUE (empty.drainConsoleMessages().isEmpty());
}

TEST (Setup, DocumentWithoutCsoundSectionIsNotCompiled)
{
    TestFolder folder;
    const auto notCsound = folder.write ("plain.csd", "<CsInstruments>\nnchnls = 2\n</CsInstruments>\n");

    TestProcessor processor;
    // A working document comes first, so the checks below show that the refused one replaces it:
    // the result goes back to -1 and the tone stops.
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
    EXPECT_FALSE (processor.compile (notCsound));
    EXPECT_EQ (processor.compileResult, -1);
    // The refused file is still recorded as the current document.
    EXPECT_EQ (processor.compiledCsdFile, notCsound);

    const auto block = processor.render (256);
    EXPECT_EQ (block.getMagnitude (0, 0, 256), 0.0f);
}

TEST (Setup, EngineParametersFollowTheHeaderAndTheForm)
{
    TestFolder folder;
    // The columns give the header, the form line and the host's rate, then the ksmps and sr
    // expected from the engine. With latency(-1), a header ksmps of 64 still becomes 1.
    const struct { const char* description; juce::String header; juce::String form; int sampleRate; int ksmps; double sr; } cases[] = {
        { "header ksmps stands", stereoHeader + "\nksmps = 64", {}, 44100, 64, 44100.0 },
        { "no ksmps gives 32", stereoHeader, {}, 44100, 32, 44100.0 },
        { "latency -1 forces 1 over the header", stereoHeader + "\nksmps = 64", "form latency(-1)\n", 44100, 1, 44100.0 },
        { "latency -1 forces 1 without a header value", stereoHeader, "form latency(-1)\n", 44100, 1, 44100.0 },
        { "no sr takes the given rate", "nchnls = 2\n0dbfs = 1", {}, 48000, 32, 48000.0 },
        { "the given rate replaces the header's sr", stereoHeader, {}, 96000, 32, 96000.0 },
    };

    for (const auto& testCase : cases)
    {
        // The GUI section is left out altogether when a case has no form line.
        const auto gui = testCase.form.isEmpty() ? juce::String() : "<Tamborn>\n" + testCase.form + "</Tamborn>\n";
        const auto document = folder.write ("params.csd", makeDocument (testCase.header, silentInstrument, "i1 0 1", "-m0", gui));

        // A new processor for each case, so no setting is carried over from the case before.
        TestProcessor processor;
        ASSERT_TRUE (processor.compile (document, testCase.sampleRate)) << testCase.description;
        EXPECT_EQ (processor.currentKsmps(), testCase.ksmps) << testCase.description;
        EXPECT_EQ (processor.csound->GetSr(), testCase.sr) << testCase.description;
    }
}

TEST (Setup, GuiSectionMacrosReachTheOrchestra)
{
    TestFolder folder;
    const auto document = folder.write ("macro.csd", makeDocument (stereoHeader,
        "instr 1\n chnset $SPEED, \"speed\"\n chnset $LABEL, \"label\"\nendin", "i1 0 1", "-m0",
        "<Tamborn>\n#define SPEED 0.5\n#define LABEL \"slow\"\n</Tamborn>\n"));

    TestProcessor processor;
    ASSERT_TRUE (processor.compile (document));
    // The chnset lines run at init time, so a block has to be rendered before the channels hold
    // anything.
    processor.render (64);

    // The engine takes a macro's body between its quotes as the text of a string.
    EXPECT_EQ (processor.stringChannel ("speed"), juce::String ("0.5"));
    // The quotes are part of the macro's body, so the channel holds six characters.
    EXPECT_EQ (processor.stringChannel ("label").toStdString(), "\"slow\"");
}

TEST (Setup, NchnlsIBeforeNchnlsSetsTheEngineChannelCount)
{
    TestFolder folder;
    const auto document = folder.write ("inputs.csd", makeDocument ("sr = 44100\nnchnls_i = 1\nnchnls = 2\n0dbfs = 1",
                                                                    "instr 1\n out oscili:a(0.5, 440)\nendin", "i1 0 10"));
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (document));
    // The count of 1 comes from the nchnls_i line, although nchnls says 2.
    EXPECT_EQ (processor.engineOutputChannels(), 1);

    const auto block = processor.render (256);
    EXPECT_GT (block.getMagnitude (0, 0, 256), 0.1f);
    EXPECT_EQ (block.getMagnitude (1, 0, 256), 0.0f);
}

TEST (Setup, OpcodeFoldersResolveAgainstTheDocumentFolder)
{
    TestFolder folder;
    const auto copyFolder = folder.folder.getChildFile ("copy");
    copyFolder.createDirectory();

    // A preprocessed copy elsewhere must not move the document's relative folders.
    const auto runFile = copyFolder.getChildFile ("run.csd");
    runFile.replaceWithText (makeDocument (stereoHeader, silentInstrument, "i1 0 1", "-m0",
                                           "<Tamborn>\nform opcode6Dir64(\"plugins64\")\n</Tamborn>\n"));

    TestProcessor processor;
    // The run file and the document's folder are passed separately. plugins64 must resolve
    // directly below the document's folder, not below its copy subfolder, where the run file lies.
    ASSERT_TRUE (processor.SetupAndCompile (runFile, folder.folder.getFullPathName(), 44100));
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("OPCODE6DIR64", {}),
               folder.folder.getChildFile ("plugins64").getFullPathName());
    EXPECT_EQ (processor.csdDirectory, folder.folder.getFullPathName());
    // The variable belongs to the whole process, so it is removed before later tests could see it.
    unsetenv ("OPCODE6DIR64");
}

TEST (Setup, SetupDetachesTheLogFile)
{
    TestFolder folder;
    const auto document = folder.write ("logged.csd", makeDocument (stereoHeader, silentInstrument, "i1 0 1"));

    TestProcessor processor;
    // Opens the log next to the document, named after it with _Log.txt, and makes it JUCE's
    // current logger for the whole process.
    processor.openLogFile (document.getFullPathName());
    EXPECT_NE (juce::Logger::getCurrentLogger(), nullptr);
    EXPECT_TRUE (folder.folder.getChildFile ("logged_Log.txt").existsAsFile());

    ASSERT_TRUE (processor.compile (document));
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}

TEST (Setup, EveryRecompileStartsWithoutTheOpcodesGlobals)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
    // This handle belongs to the current instance, so it is not used after the recompile; the
    // checks fetch a fresh one.
    auto* engine = processor.csound->GetCsound();

    // What the opcodes would make while running.
    EngineGlobals::getOrCreate<WidgetUpdateQueue> (engine, EngineGlobals::widgetUpdates)->append ({});
    EngineGlobals::getOrCreate<MidiNoteList> (engine, EngineGlobals::midiNotes);
    processor.initAllCsoundChannels (juce::ValueTree ("TambornWidgetData"));

    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
    auto* fresh = processor.csound->GetCsound();
    // Queried directly, because getOrCreate would make the missing variable and hide the result.
    EXPECT_EQ (csoundQueryGlobalVariable (fresh, EngineGlobals::widgetUpdates), nullptr);
    EXPECT_EQ (csoundQueryGlobalVariable (fresh, EngineGlobals::midiNotes), nullptr);
    EXPECT_EQ (csoundQueryGlobalVariable (fresh, EngineGlobals::internalState), nullptr);
    EXPECT_EQ (csoundQueryGlobalVariable (fresh, EngineGlobals::widgetTree), nullptr);
}
