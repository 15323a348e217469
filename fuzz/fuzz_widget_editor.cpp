// Whole widget lines as the GUI section of a processor compiled once: parsed into its widget
// tree, then the editor built and painted, four blocks rendered and the due messages run,
// the editor painted again and closed.
#include "ProcessorFuzzing.h"

#include <DocumentText.h>
#include <PluginHooks.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
    constexpr int blockSize = 64;
    TambornPluginProcessor* processor = nullptr;
    juce::File document;
    int inputsSinceReload = 0;

    const juce::String formLine { "form caption(\"Fuzz\") size(400, 300)" };

    /** What a paint of the editor draws, within the size of the fixed form: a form line of
        the input may make the editor as large as the largest form. */
    void paint (juce::Component& editor)
    {
        editor.createComponentSnapshot (editor.getLocalBounds().getIntersection ({ 0, 0, 400, 300 }), true, 1.0f);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    ProcessorFuzzing::initialise();
    installPluginHooks();
    document = ProcessorFuzzing::scratchFolder().getChildFile ("Editor.csd");
    document.replaceWithText (ProcessorFuzzing::makeDocument (formLine, "a1 oscili 0.1, 440\nouts a1, a1"));
    processor = ProcessorFuzzing::makeCompiledProcessor (document, blockSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto section = "<Tamborn>\n" + formLine + "\n" + decodeDocumentText (data, size) + "\n</Tamborn>";
    processor->parseGuiSection (juce::StringArray::fromLines (section));
    processor->initAllCsoundChannels (processor->widgetTree);
    ProcessorFuzzing::silenceLog();

    if (std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditorIfNeeded() })
    {
        paint (*editor);
        ProcessorFuzzing::renderBlocks (*processor, blockSize, 4);
        ProcessorFuzzing::drainMessages();
        paint (*editor);
    }

    // Every channel name the inputs make stays in the engine; a reload starts a fresh one.
    if (++inputsSinceReload == 256)
    {
        inputsSinceReload = 0;
        processor->createCsound (document, false);
    }

    ProcessorFuzzing::endInput();
    return 0;
}
