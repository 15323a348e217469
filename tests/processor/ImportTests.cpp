/*
 * Tests the import list of a document's form line, from text files and plants to the run file that
 * is compiled in place of the document. Documents and imports are written to a scratch folder and
 * loaded, and the checks look at the widget tree, the run file's lines or the engine's channels.
 * Some tests call preprocessCsd directly on the document's lines, which it changes in place; its
 * result tells whether a run file is needed. The last test plays audio blocks, to show that
 * relative file names in the orchestra still work when the run file lies in another folder.
 */
#include "PreprocessFixtures.h"

#include <ImportFiles.h>
#include <RunFile.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A one-line widget whose channel becomes the type name of its node, which countChannel looks
    // for.
    juce::String slider (const juce::String& channel)
    {
        return "rslider bounds(0, 0, 20, 20), channel(\"" + channel + "\")";
    }

    // Counts direct children only. A count, unlike a lookup by name, also shows a file that was
    // imported twice.
    int countChannel (const juce::ValueTree& tree, const juce::String& channel)
    {
        int count = 0;
        for (const auto& child : tree)
            count += child.getType().toString() == channel ? 1 : 0;
        return count;
    }

    // The document's lines as saved, before any preprocessing, ready to be passed to
    // preprocessCsd.
    juce::StringArray documentLines (const juce::File& document)
    {
        juce::StringArray lines;
        lines.addLines (document.loadFileAsString());
        return lines;
    }
}

TEST (ImportFiles, TextFilesFollowTheFormLineInReverseOrderAndCompileFromTheRunFile)
{
    ScratchFolder scratch;
    scratch.write ("a.txt", slider ("fromA"));
    scratch.write ("gui/b.txt", slider ("fromB"));
    const auto formLine = juce::String ("form caption(\"Synth\") size(400, 300) import(\"a.txt\", \"gui/b.txt\")");
    const auto document = scratch.write ("Synth.csd", makeDocument (formLine + "\n" + slider ("gain")));
    auto processor = loadDocument (document);

    EXPECT_EQ (countChannel (processor->widgetTree, "fromA"), 1);
    EXPECT_EQ (countChannel (processor->widgetTree, "fromB"), 1);
    EXPECT_EQ (countChannel (processor->widgetTree, "gain"), 1);

    // Stops here if no run file was made, because the checks below read its lines.
    ASSERT_NE (processor->csdFile, document);
    const auto runLines = juce::StringArray::fromLines (processor->csdFile.loadFileAsString());
    // Each import goes directly below the form line and pushes earlier ones down, so b.txt, named
    // last, comes first. An empty line follows each file's text.
    EXPECT_EQ (linesAfter (runLines, formLine, 5), textLines ({ slider ("fromB"), "", slider ("fromA"), "", slider ("gain") }));
    EXPECT_TRUE (processor->csdFile.loadFileAsString().contains ("\r\n"));
    EXPECT_EQ (processor->compileResult, 0);

    // The imported widgets' line numbers are those of the preprocessed lines.
    const auto fromB = processor->widgetTree.getChildWithName ("fromB");
    // indexOf counts from 0, and so does lineNumber. The line is looked up in the run file, as the
    // widget does not exist in the document.
    EXPECT_EQ (static_cast<int> (WidgetTree::getNumber (fromB, PropertyIds::lineNumber)), runLines.indexOf (slider ("fromB")));
}

// Covers three names that give no text: a missing file, a folder with a file's name and an empty
// name.
TEST (ImportFiles, MissingFilesAndFoldersAreSkippedButStillMakeARunFile)
{
    ScratchFolder scratch;
    scratch.folder.getChildFile ("folder.txt").createDirectory();
    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"x.txt\", \"folder.txt\", \"\")\n" + slider ("gain")));
    auto processor = loadDocument (document);

    auto lines = documentLines (document);
    const auto original = lines;
    // The result is true although no line changes: naming imports is enough to ask for a run file.
    EXPECT_TRUE (processor->preprocessCsd (lines));
    EXPECT_EQ (lines, original);

    EXPECT_NE (processor->csdFile, document);
    EXPECT_EQ (processor->compileResult, 0);

    // Without an import list the answer is false, and the document itself can be compiled.
    auto withoutImports = textLines ({ "form caption(\"x\")", slider ("gain") });
    EXPECT_FALSE (processor->preprocessCsd (withoutImports));
}

// The files form loops: self.txt imports itself, and a.txt and b.txt import each other. Without a
// record of the files already read, following them would never end.
TEST (ImportFiles, NestedImportsAreFollowedAndRepeatsAreReadOnce)
{
    ScratchFolder scratch;
    scratch.write ("self.txt", "form import(\"self.txt\")\n" + slider ("self"));
    scratch.write ("a.txt", "form import(\"b.txt\")\n" + slider ("a"));
    // Makes the folder sub exist, so that sub/../a.txt is a real path to a.txt. This b.txt itself
    // is not imported.
    scratch.write ("sub/b.txt", "x");
    scratch.write ("b.txt", "form import(\"a.txt\", \"sub/../a.txt\", \"c.txt\")\n" + slider ("b"));
    scratch.write ("c.txt", slider ("c"));
    // a.txt is named here in two spellings and in b.txt in two more places, so repeats have to be
    // recognised by the file and not by the text of the name.
    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"self.txt\", \"a.txt\", \"./a.txt\")"));

    auto processor = loadDocument (document);

    for (const auto* channel : { "self", "a", "b", "c" })
        EXPECT_EQ (countChannel (processor->widgetTree, channel), 1) << channel;
    EXPECT_EQ (processor->compileResult, 0);
}

TEST (ImportFiles, NamesResolveBesideTheDocumentAfterARunFileWasCompiled)
{
    ScratchFolder scratch;
    scratch.write ("a.txt", slider ("fromA"));
    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"a.txt\")"));
    auto processor = loadDocument (document);
    // The test depends on the run file lying elsewhere: names resolved beside it would not find
    // a.txt.
    ASSERT_NE (processor->csdFile.getParentDirectory(), scratch.folder);

    auto lines = documentLines (document);
    processor->preprocessCsd (lines);
    EXPECT_TRUE (lines.contains (slider ("fromA")));

    // A reload reads the imports again, also with the run file as the last compile.
    processor->createCsound (processor->documentFile, false);
    // One and not two: the reload replaces the widgets of the first load instead of adding to
    // them.
    EXPECT_EQ (countChannel (processor->widgetTree, "fromA"), 1);
}

TEST (ImportFiles, FilesThatAreNoXmlAreImportedAsText)
{
    ScratchFolder scratch;
    // Copied beside the document, since that is where import names are looked up.
    preprocessFixture ("notaplant.txt").copyFileTo (scratch.folder.getChildFile ("notaplant.txt"));
    const auto document = scratch.write ("Synth.csd", makeDocument ("form import(\"notaplant.txt\")"));
    auto processor = loadDocument (document);

    // A file that does not parse as XML makes no plant, and its widget lines go into the tree like
    // those of a text file.
    EXPECT_TRUE (processor->plants.isEmpty());
    EXPECT_EQ (countChannel (processor->widgetTree, "outside"), 1);
}

// Code inside a plant may hold characters that XML reserves. Escaping touches only the lines
// between an opening and a closing code tag that each have a line to themselves.
TEST (ImportFiles, CodeBlocksAreEscapedBetweenTheirTagLines)
{
    ScratchFolder scratch;
    struct Case
    {
        const char* text;
        const char* escaped;
    };

    // In the first case quotation marks become $quote; while the other reserved characters become
    // ordinary XML entities. The tag lines stay as they are.
    const Case cases[] = {
        { "<plant>\n<csoundcode>\nif a < b && c > d then\nS = \"it's\"\n</csoundcode>\n</plant>",
          "<plant>\n<csoundcode>\nif a &lt; b &amp;&amp; c &gt; d then\nS = $quote;it&apos;s$quote;\n</csoundcode>\n</plant>" },
        { "<tamborncodescript>\nif (1 < 2) x();\n</tamborncodescript>",
          "<tamborncodescript>\nif (1 &lt; 2) x();\n</tamborncodescript>" },
        // Tags sharing a line with other text open nothing.
        { "<csoundcode> a < b\nc < d\n</csoundcode>", "<csoundcode> a < b\nc < d\n</csoundcode>" },
        // An indented closing tag closes nothing: all but the last line are escaped.
        { "<csoundcode>\na < b\n  </csoundcode>\n<x>\n</plant>", "<csoundcode>\na &lt; b\n  &lt;/csoundcode&gt;\n&lt;x&gt;\n</plant>" },
        { "a < b", "a < b" },
    };

    for (const auto& testCase : cases)
    {
        // Each round overwrites the same file, because the function takes a file and not a text.
        const auto file = scratch.write ("plant.xml", testCase.text);
        EXPECT_EQ (escapeCodeBlocksForXml (file), juce::String (testCase.escaped)) << testCase.text;
    }

    // A missing file gives an empty text rather than an error.
    EXPECT_EQ (escapeCodeBlocksForXml (scratch.folder.getChildFile ("missing.xml")), juce::String());
}

TEST (ImportFiles, TheOrchestraReadsItsOwnFilesBesideTheDocument)
{
    // The document reads a sound file twice and an include by relative names; a
    // plant's orchestra code reads the sound file too.
    // At 48 kHz the host's preparation compiles the run file once more.
    const struct { const char* folder; const char* imports; double rate; bool found; } cases[] {
        { "plain", "", 44100.0, true },
        { "plain", " import(\"more.txt\")", 44100.0, true },
        { "plain", " import(\"more.txt\")", 48000.0, true },
        { "plain", " import(\"reader.xml\")", 48000.0, true },
        { "with space", " import(\"more.txt\")", 44100.0, true },
        { "with:colon", " import(\"more.txt\")", 44100.0, false },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (juce::String (each.folder) + each.imports + " " + juce::String (each.rate));
        ScratchFolder scratch;
        const auto folder = juce::String (each.folder) + "/";
        {
            // The empty write creates the folder and the file for the stream to open. The block
            // ends the writer's life, which completes the WAV header and closes the file before
            // the orchestra reads it.
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
                new juce::FileOutputStream (scratch.write (folder + "tone.wav", "")), 44100.0, 1, 16, {}, 0));
            ASSERT_NE (writer, nullptr);
            // 4410 samples are 0.1 seconds at 44100 Hz, and the length that the table has to
            // report below.
            juce::AudioBuffer<float> tone (1, 4410);
            for (int i = 0; i < tone.getNumSamples(); ++i)
                tone.setSample (0, i, 0.5f * std::sin (static_cast<float> (i) * 0.06f));
            writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
        }
        scratch.write (folder + "defs.inc", "giIncluded = 7\n");
        scratch.write (folder + "more.txt", slider ("extra"));
        // A plant whose instr 3 plays the same sound file. The score starts instr 3 in each case,
        // but only this import defines it.
        scratch.write (folder + "reader.xml", "<plant>\n<namespace>tb</namespace>\n<name>reader</name>\n<tamborncode>\n"
                                              "label bounds(0, 0, 10, 10), text(\"r\")\n</tamborncode>\n<csoundcode>\n"
                                              "instr 3\na1 diskin2 \"tone.wav\", 1\nchnset rms(a1), \"plantLevel\"\nendin\n"
                                              "</csoundcode>\n</plant>");
        // Csound's preprocessor leaks its scanner on an include it cannot find, so the
        // folder it cannot search for files gets no include.
        const juce::String include = each.found ? "#include \"defs.inc\"\n" : "";
        // The table is made with size 0, so Csound takes its length from the sound file; a wrong
        // length would show that the file was not read.
        const auto document = scratch.write (
            folder + "Synth.csd",
            "<Tamborn>\nform size(400, 300)" + juce::String (each.imports) + "\n</Tamborn>\n"
            "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
            "ksmps = 32\nnchnls = 2\n0dbfs = 1\n" + include +
            "giTone ftgen 5, 0, 0, 1, \"tone.wav\", 0, 0, 1\n"
            "instr 1\nchnset ftlen(giTone), \"length\"\nchnset giIncluded, \"included\"\n"
            "a1 diskin2 \"tone.wav\", 1\nchnset rms(a1), \"level\"\n"
            "endin\n"
            "</CsInstruments>\n<CsScore>\ni1 0 3600\ni3 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");

        auto processor = loadDocument (document);
        // A run file is made only when there are imports; the plain case compiles the document
        // itself.
        EXPECT_EQ (processor->csdFile != document, juce::String (each.imports).isNotEmpty());
        const auto console = processor->drainConsoleMessages();

        // Here the console message is the whole expectation, as the orchestra cannot find its
        // files from such a folder.
        if (! each.found)
        {
            EXPECT_TRUE (console.contains ("has a ':' or ';' in its path")) << console;
            continue;
        }

        ASSERT_EQ (processor->compileResult, 0) << console;
        // The compile is checked before and after this call, because the new rate of 48000 makes
        // the engine compile again and look up the files a second time.
        processor->prepareToPlay (each.rate, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // Four blocks are 2048 samples, which is less than the tone's 4410, so it is still
        // sounding when the levels are read.
        for (int block = 0; block < 4; ++block)
            processor->processBlock (buffer, midi);

        ASSERT_EQ (processor->compileResult, 0) << processor->drainConsoleMessages();
        auto& engine = *processor->csound;
        EXPECT_EQ (engine.GetChannel ("length"), 4410.0);
        EXPECT_EQ (engine.GetChannel ("included"), 7.0);
        // A sine of amplitude 0.5 has an rms of about 0.35, well above 0.1, while an unread file
        // would leave the level at 0.
        EXPECT_GT (engine.GetChannel ("level"), 0.1);
        if (juce::String (each.imports).contains ("reader"))
        {
            EXPECT_GT (engine.GetChannel ("plantLevel"), 0.1);
        }
    }
}
