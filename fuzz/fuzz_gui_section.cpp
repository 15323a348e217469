// A document's GUI section through the steps of a load: form size, macros, import files
// (text or plants), plant expansion, the widget parse, the run file's text, the host
// parameters and the widget channels. Only the orchestra compile is left out.
//
// The input is the document, then up to two import files, each after a line "%%":
// the first is written as "a.txt", the second as "gui/b.plant", beside the document.
#include "ProcessorFuzzing.h"

#include <DocumentText.h>
#include <RunFile.h>

namespace
{
    TambornPluginProcessor* channelWriter = nullptr;
    int inputsSinceReload = 0;

    void writeFile (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = ProcessorFuzzing::scratchFolder().getChildFile (relativePath);
        if (text.isEmpty())
            file.deleteFile();
        else
            file.replaceWithText (text);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    ProcessorFuzzing::initialise();
    ProcessorFuzzing::scratchFolder().getChildFile ("gui").createDirectory();

    // The compiled engine that takes the parsed widgets' channels.
    const auto engineDocument = ProcessorFuzzing::scratchFolder().getChildFile ("Engine.csd");
    engineDocument.replaceWithText (ProcessorFuzzing::makeDocument ("form caption(\"Engine\")", "outs a(0), a(0)"));
    channelWriter = ProcessorFuzzing::makeCompiledProcessor (engineDocument, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = decodeDocumentText (data, size);
    const auto first = text.indexOf ("\n%%\n");
    // The newline that ends one separator may begin the next: an import file may be empty.
    const auto second = first >= 0 ? text.indexOf (first + 3, "\n%%\n") : -1;

    const auto documentText = first >= 0 ? text.substring (0, first) : text;
    const auto importA = first >= 0 ? text.substring (first + 4, second >= 0 ? second : text.length()) : juce::String();
    const auto importB = second >= 0 ? text.substring (second + 4) : juce::String();

    writeFile ("a.txt", importA);
    writeFile ("gui/b.plant", importB);

    const auto document = ProcessorFuzzing::scratchFolder().getChildFile ("Synth.csd");
    document.replaceWithText (documentText);

    {
        // Without a document to compile the processor is cheap to make; it is pointed at the
        // document afterwards, as a load does, and then reads it the way createCsound does.
        const auto none = ProcessorFuzzing::scratchFolder().getChildFile ("None.csd");
        TambornPluginProcessor processor (none, TambornPluginProcessor::busLayoutFromCsd (none));
        processor.documentFile = document;
        processor.csdFile = document;
        // Scripts that print or loop without end are stopped soon: an input stays well inside
        // the fuzzer's time limit even when many instances expand the plant.
        processor.plantScriptLimits = { 0.25, 32 };

        juce::StringArray lines;
        lines.addLines (loadDocumentText (document));
        processor.readFormSize (lines);

        if (processor.preprocessCsd (lines))
            RunFile::textFromLines (lines);

        processor.parseGuiSection (lines);
        processor.buildHostParameters();
        ProcessorFuzzing::silenceLog();

        channelWriter->initAllCsoundChannels (processor.widgetTree);
    }

    // Every channel name the inputs make stays in the engine; a reload, as live updates do
    // it, starts a fresh one.
    if (++inputsSinceReload == 256)
    {
        inputsSinceReload = 0;
        channelWriter->createCsound (channelWriter->documentFile, false);
    }

    ProcessorFuzzing::endInput();
    return 0;
}
