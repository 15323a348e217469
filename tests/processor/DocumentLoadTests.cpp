/*
 * Loads small documents from a scratch folder through a real processor and checks what the load
 * leaves behind: the file that was compiled, the compile result, the suspended state, the widget
 * tree and the timer interval. A test writes its document before it builds the processor, because
 * the constructor already reads and compiles it. Later loads come from a direct createCsound call
 * or from timerCallback, which the tests call by hand so that ticks can be counted and no message
 * loop has to run.
 */
#include "ProcessorTestDocuments.h"

#include <RunFile.h>
#include <TambornPluginProcessor.h>
#include <WidgetTree.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace
{
    // The bus layout is a constructor argument, so it is read from the document before the
    // processor exists. A missing file still gives a layout, which lets the missing-document test
    // use this helper too.
    std::unique_ptr<TambornPluginProcessor> makeProcessor (const juce::File& document)
    {
        return std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
    }

    /** Rewrites a document with a time stamp the watch cannot have seen. */
    void editDocument (const juce::File& document, const juce::String& text)
    {
        // The text goes first, because writing the file sets its time stamp and would undo the one
        // chosen below. Five seconds ahead differs from the stamp of the load even when the edit
        // follows at once.
        document.replaceWithText (text);
        document.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5.0));
    }

    const juce::String gainSlider = "rslider bounds(10, 10, 60, 60), channel(\"gain\")";
    // Only the middle line is meant to fail; the lines around it are ordinary orchestra code.
    const juce::String brokenOrchestra = "a1 oscili 0.5, 440\nthis is no opcode\nouts a1, a1";
}

TEST (DocumentLoad, DocumentWithoutImportsIsCompiledInPlace)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"Synth\")\n" + gainSlider));
    auto processor = makeProcessor (document);

    // Equality with the document shows that no run file was made; with an import the next test
    // expects the opposite.
    EXPECT_EQ (processor->csdFile, document);
    EXPECT_EQ (processor->compileResult, 0);
    EXPECT_FALSE (processor->isSuspended());
    EXPECT_TRUE (processor->widgetTree.getChildWithName ("gain").isValid());
}

TEST (DocumentLoad, ImportFilesCompileAPrivateRunFile)
{
    ScratchFolder scratch;
    // The test does not write a.txt: the import identifier alone brings about the run file, and
    // the compile succeeds without the imported file. The $quote; marks are there to show that the
    // run file holds expanded text, checked below as a plain quoted string with a CR LF line end.
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"Synth\") import(\"a.txt\")",
                                                                    "Sname = $quote;x$quote;\na1 oscili 0.5, 440\nouts a1, a1"));
    auto processor = makeProcessor (document);
    const auto runFile = processor->csdFile;

    EXPECT_NE (runFile, document);
    EXPECT_EQ (runFile.getParentDirectory(), RunFile::privateFolder());
    EXPECT_TRUE (runFile.getFileName().startsWith ("temp_"));
    EXPECT_TRUE (runFile.getFileName().endsWith (".Synth_temp.csd"));
    EXPECT_TRUE (runFile.loadFileAsString().contains ("Sname = \"x\"\r\n"));
    EXPECT_EQ (processor->compileResult, 0);
    // Relative paths keep resolving beside the document, not in the private folder.
    EXPECT_EQ (processor->csdDirectory, scratch.folder.getFullPathName());

    // The reload is given the document, not csdFile, which by now names the run file.
    processor->createCsound (document, false);
    EXPECT_FALSE (runFile.existsAsFile()) << "a reload replaces the run file";
    const auto secondRunFile = processor->csdFile;
    EXPECT_TRUE (secondRunFile.existsAsFile());

    // secondRunFile is a juce::File held by value, so it can still be asked about the path once
    // the processor is gone.
    processor.reset();
    EXPECT_FALSE (secondRunFile.existsAsFile()) << "the processor removes its last run file";
}

TEST (DocumentLoad, MissingDocumentLeavesAnEmptySilentProcessor)
{
    ScratchFolder scratch;
    auto processor = makeProcessor (scratch.folder.getChildFile ("Missing.csd"));
    // Nothing was compiled, so compileResult is -1 rather than a result of 0 or an empty success.
    EXPECT_EQ (processor->widgetTree.getNumChildren(), 0);
    EXPECT_EQ (processor->compileResult, -1);

    // A folder is no document either.
    scratch.folder.getChildFile ("Folder.csd").createDirectory();
    processor->createCsound (scratch.folder.getChildFile ("Folder.csd"), false);
    EXPECT_EQ (processor->widgetTree.getNumChildren(), 0);
}

TEST (DocumentLoad, BrokenDocumentSuspendsUntilACompileSucceeds)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument (gainSlider, brokenOrchestra));
    // The constructor does not throw on a failed compile; the failure shows only in compileResult
    // and the suspended state.
    auto processor = makeProcessor (document);

    EXPECT_NE (processor->compileResult, 0);
    EXPECT_TRUE (processor->isSuspended());
    EXPECT_TRUE (processor->widgetTree.getChildWithName ("gain").isValid()) << "the GUI section is parsed all the same";

    editDocument (document, makeDocument (gainSlider));
    // The document has no autoUpdate, so the reload is asked for directly instead of through the
    // timer.
    processor->createCsound (document, false);
    EXPECT_EQ (processor->compileResult, 0);
    EXPECT_FALSE (processor->isSuspended());
}

TEST (DocumentLoad, LiveReloadWatchesTheDocument)
{
    ScratchFolder scratch;
    const auto withUpdates = scratch.write ("Synth.csd", makeDocument ("form caption(\"One\") autoUpdate()"));
    auto processor = makeProcessor (withUpdates);
    EXPECT_EQ (processor->pluginName, "One");

    // The first tick already looks at the file, and the next look comes 501 ticks later. With this
    // call as tick 1, the 500 ticks of the loop below are ticks 2 to 501 and see nothing; the
    // single call after it is tick 502 and reloads.
    processor->timerCallback();
    EXPECT_EQ (processor->pluginName, "One") << "an unchanged document is not reloaded";

    editDocument (withUpdates, makeDocument ("form caption(\"Two\") autoUpdate()\n" + gainSlider));
    for (int tick = 1; tick <= 500; ++tick)
        processor->timerCallback();
    EXPECT_EQ (processor->pluginName, "One") << "the watch looks only every 501 ticks";

    processor->timerCallback();
    EXPECT_EQ (processor->pluginName, "Two");
    EXPECT_TRUE (processor->widgetTree.getChildWithName ("gain").isValid());
}

// The watch compares write times finer than whole seconds: a second edit saved within the
// same second as the first is seen too.
TEST (DocumentLoad, LiveReloadSeesEditsWithinOneSecond)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"One\") autoUpdate()"));
    const auto path = document.getFullPathName().toStdString();
    // Taken before the load, so that the stamps set below are exactly 300 ms and 600 ms after the
    // one the processor saw.
    const auto loadTime = std::filesystem::last_write_time (path);
    auto processor = makeProcessor (document);

    const juce::String captions[] = { "Two", "Three" };
    for (int i = 0; i < 2; ++i)
    {
        // Write first, stamp second: the write would otherwise replace the chosen time with the
        // current one.
        document.replaceWithText (makeDocument ("form caption(\"" + captions[i] + "\") autoUpdate()"));
        std::filesystem::last_write_time (path, loadTime + std::chrono::milliseconds (300 * (i + 1)));

        // These are 501 ticks, a full period of the watch, so one look falls into each round.
        for (int tick = 0; tick <= 500; ++tick)
            processor->timerCallback();
        EXPECT_EQ (processor->pluginName, captions[i]);
    }
}

TEST (DocumentLoad, NoLiveReloadWithoutAutoUpdate)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"One\")"));
    auto processor = makeProcessor (document);

    editDocument (document, makeDocument ("form caption(\"Two\")"));
    // One tick is enough here, since a watch that was on would look on its first tick.
    processor->timerCallback();
    EXPECT_EQ (processor->pluginName, "One");
}

TEST (DocumentLoad, LiveReloadWithImportsSeesDocumentEdits)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument ("form caption(\"One\") autoUpdate() import(\"a.txt\")"));
    auto processor = makeProcessor (document);

    // The processor runs a private copy here, so an edit of the document is seen only if the watch
    // follows the document and not csdFile.
    editDocument (document, makeDocument ("form caption(\"Two\") autoUpdate() import(\"a.txt\")"));
    processor->timerCallback();
    EXPECT_EQ (processor->pluginName, "Two");
}

TEST (DocumentLoad, DestructionEmptiesTheSharedTree)
{
    ScratchFolder scratch;
    const auto document = scratch.write ("Synth.csd", makeDocument (gainSlider));
    auto processor = makeProcessor (document);
    // A ValueTree copy refers to the same node, so this handle keeps the node alive after the
    // processor and shows what the destructor did to it.
    auto shared = processor->widgetTree;
    ASSERT_GT (shared.getNumChildren(), 0);

    processor.reset();
    EXPECT_EQ (shared.getNumChildren(), 0);
}

TEST (DocumentLoad, DocumentBytesThatAreNotUtf8LoadAsLatin1Text)
{
    // A document saved in a single-byte code page: its GUI texts hold bytes that are not
    // valid UTF-8, which the framework's strings must never be given raw.
    ScratchFolder scratch;
    const auto text = makeDocument ("form caption(\"Synth\")\nlabel bounds(0, 0, 50, 20) channel(\"name\") text(\"Caf@\")");
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // indexOf counts characters, which equals the byte offset while the text before the match is
    // ASCII. The added 3 steps over "Caf" to the "@", a one-byte place holder, so the overwrite
    // moves no other byte.
    const auto at = juce::String (static_cast<const char*> (bytes.getData()), bytes.getSize()).indexOf ("Caf@") + 3;
    static_cast<char*> (bytes.getData())[at] = static_cast<char> (0xe9);
    const auto document = scratch.folder.getChildFile ("Synth.csd");
    // Written as raw bytes, because writing it as text would encode it as UTF-8 and lose the
    // single byte 0xe9.
    ASSERT_TRUE (document.replaceWithData (bytes.getData(), bytes.getSize()));

    auto processor = makeProcessor (document);

    EXPECT_EQ (processor->compileResult, 0);
    const auto label = processor->widgetTree.getChildWithName ("name");
    ASSERT_TRUE (label.isValid());
    // Byte 0xe9 is U+00E9 in Latin-1, which is the pair c3 a9 in UTF-8.
    EXPECT_EQ (WidgetTree::getString (label, PropertyIds::text), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
}

// The instance's one timer ticks every 20 ms only for a live-reload watch or the queue mode;
// otherwise as slowly as its GUI refresh allows, in steps that divide the 100 ms of the
// console drain.
TEST (DocumentLoad, TheTimerTicksOnlyAsOftenAsItsWorkNeeds)
{
    // At 44100 Hz, 256 periods of 32 samples last about 186 ms and 8 periods about 6 ms. The
    // expected intervals fit into the console's 100 ms as 3 ticks of 33 ms, 2 of 50 ms or 5 of 20
    // ms.
    const struct { const char* form; int intervalMs; } cases[] {
        { "form caption(\"S\")", 33 },                    // refreshes every 130 periods of 32 samples: 94 ms
        { "form caption(\"S\") guiRefresh(256)", 50 },
        { "form caption(\"S\") guiRefresh(8)", 20 },      // faster than any tick: the refresh polls itself
        { "form caption(\"S\") guiMode(\"queue\")", 20 },
        { "form caption(\"S\") autoUpdate()", 20 },
    };

    for (const auto& testCase : cases)
    {
        ScratchFolder scratch;
        const auto document = scratch.write ("Synth.csd", makeDocument (testCase.form));
        auto processor = makeProcessor (document);
        // The length of a refresh in milliseconds depends on the sample rate, so the interval is
        // read only after the rate is known and one tick has run.
        processor->prepareToPlay (44100.0, 512);
        processor->timerCallback();
        EXPECT_EQ (processor->getTimerInterval(), testCase.intervalMs) << testCase.form;
    }
}
