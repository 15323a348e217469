/*
 * Checks what a processor answers before and around its first compile: the fixed values a host
 * asks for, the default settings, the plain editor, the GUI refresh dispatch and bypass. No test
 * here renders through the engine; two compile a document so that an engine exists while the
 * editor or the bypass is tested.
 */
#include "EngineTestSupport.h"

#include <CsoundPluginEditor.h>

TEST (ProcessorBasics, FreshProcessorGivesTheFixedFrameworkAnswers)
{
    TestProcessor processor;

    // The name follows the running binary's file name, so it is compared with that file and not
    // with a fixed text.
    EXPECT_EQ (processor.getName(), juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Hosts list the one program, and validators refuse a program without a name.
    EXPECT_FALSE (processor.getName().isEmpty());
    EXPECT_EQ (processor.getProgramName (0), processor.getName());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    // -1 marks a processor that has not compiled yet, and no engine object exists until then.
    EXPECT_EQ (processor.compileResult, -1);
    EXPECT_EQ (processor.csound, nullptr);
    EXPECT_EQ (processor.guiUpdateMode, 1);
    EXPECT_EQ (processor.guiRefreshRate, 128);
    EXPECT_EQ (processor.latencySetting, 32);
    EXPECT_EQ (processor.hostPosition.bpm, 120.0);
    EXPECT_EQ (processor.hostPosition.timeSigNumerator, 4);
    EXPECT_EQ (processor.hostPosition.timeSigDenominator, 4);
    EXPECT_EQ (processor.engineOutputChannels(), 2);
}

TEST (ProcessorBasics, BareEditorIsWhiteAndFourHundredByThreeHundred)
{
    TestProcessor processor;
    // The caller owns the editor while the processor only remembers it as active. The processor is
    // declared first and so outlives it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    ASSERT_NE (dynamic_cast<CsoundPluginEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 400);
    EXPECT_EQ (editor->getHeight(), 300);

    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (200, 150).getARGB(), juce::Colours::white.getARGB());

    // A reload while the editor is open leaves the framework knowing its editor.
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
    editor.reset();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST (ProcessorBasics, GuiRefreshDispatchFollowsTheUpdateMode)
{
    // Mode 0 does nothing, mode 1 pulls and calls the hook, and mode 2 adds the queue. The 7 shows
    // that a value above 2 behaves like 2.
    const struct { int mode; std::vector<std::string> calls; } cases[] = {
        { 0, {} },
        { 1, { "pull", "hook" } },
        { 2, { "pull", "hook", "queue" } },
        { 7, { "pull", "hook", "queue" } },
    };

    for (const auto& testCase : cases)
    {
        TestProcessor processor;
        processor.guiUpdateMode = testCase.mode;
        // Called directly, so the test needs no running message loop.
        processor.handleAsyncUpdate();
        EXPECT_EQ (processor.calls, testCase.calls) << "mode " << testCase.mode;
    }
}

TEST (ProcessorBasics, BypassedBlockLeavesTheHostSamples)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));

    juce::AudioBuffer<float> buffer (2, 64);

    // The channels get different values, so a cleared, swapped or rendered buffer would be
    // noticed.
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.25f), buffer.setSample (1, i, -0.5f);

    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 10), 0.25f);
    EXPECT_EQ (buffer.getSample (1, 63), -0.5f);
}

TEST (ProcessorBasics, DestroyingAnUncompiledProcessorTouchesNoEngine)
{
    auto processor = std::make_unique<TestProcessor>();
    processor->prepareToPlay (44100.0, 128);
    // With no document compiled, preparing must not make the processor look successfully compiled.
    EXPECT_NE (processor->compileResult, 0);
    // Destroyed inside the test body, so a crash in the destructor belongs to this test.
    processor.reset();
}
