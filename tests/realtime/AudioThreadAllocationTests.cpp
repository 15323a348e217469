// The audio callback after prepareToPlay, under a counter of the heap allocations that the
// rendering thread makes: a steady document with widgets, a moving play head and GUI
// refreshes asked for many times a second.
#include "CountingAllocator.h"

#include <MessageLoop.h>
#include <ProcessorTestDocuments.h>
#include <TambornPluginEditor.h>
#include <TambornPluginProcessor.h>
#include <TambornSignalDisplay.h>

#include <gtest/gtest.h>

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 44100.0;

    /** Answers as a host's wrapper does: a position built afresh on every call, which moves
        on by one block each time the host calls advance(). */
    class MovingPlayHead : public juce::AudioPlayHead
    {
    public:
        // Asking doesn't move the position, so repeated calls within a block agree. Quarter notes
        // are seconds times 128 / 60: after 44100 samples the position is about 2.13.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (128.0);
            info.setTimeSignature (TimeSignature { 3, 4 });
            info.setTimeInSamples (samples);
            info.setTimeInSeconds (static_cast<double> (samples) / sampleRate);
            info.setPpqPosition (static_cast<double> (samples) / sampleRate * 128.0 / 60.0);
            info.setPpqPositionOfLastBarStart (0.0);
            info.setIsPlaying (true);
            return info;
        }

        // The test calls this between blocks, so that each block starts where the previous one
        // ended.
        void advance()      { samples += blockSize; }

    private:
        juce::int64 samples = 0;
    };

    // The block size of the engine is set by replacing text in the finished document, so this
    // relies on makeDocument writing exactly "ksmps = 32". With any other spelling the replacement
    // would silently do nothing.
    juce::String steadyDocument (int ksmps)
    {
        return makeDocument ("form caption(\"Steady\") size(400, 300) guiRefresh(4)\n"
                             "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 1)\n"
                             "hslider bounds(10, 80, 200, 20), channel(\"cutoff\"), range(100, 5000, 1200)\n"
                             "checkbox bounds(10, 110, 20, 20), channel(\"on\"), value(1)",
                             "kgain chnget \"gain\"\nkcut chnget \"cutoff\"\nkbpm chnget \"HOST_BPM\"\n"
                             "a1 vco2 0.2 * kgain, 110 + kbpm\na2 moogladder a1, kcut, 0.3\nouts a2, a2")
            .replace ("ksmps = 32", "ksmps = " + juce::String (ksmps));
    }
}

TEST (AudioThreadAllocation, SteadyDocumentRendersWithoutHeapAllocation)
{
    // With 512 frames a block holds 512 control periods at ksmps 1 and 16 at ksmps 32, so the work
    // done per period is tested at two very different rates.
    for (const auto ksmps : { 1, 32 })
    {
        ScratchFolder scratch;
        const auto document = scratch.write ("Steady.csd", steadyDocument (ksmps));
        TambornPluginProcessor processor (document, TambornPluginProcessor::busLayoutFromCsd (document));
        ASSERT_EQ (processor.compileResult, 0);

        MovingPlayHead playHead;
        // The processor keeps a pointer to this local object, which is destroyed before the
        // processor. That is why the pointer is cleared at the end of the loop body.
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::int64_t allocations = 0;
        int refreshes = 0;

        // Three seconds of audio; the message thread runs its timers between the blocks.
        for (int block = 0; block < static_cast<int> (3.0 * sampleRate) / blockSize; ++block)
        {
            {
                // The scope holds the callback alone, so what the message loop allocates between
                // blocks isn't counted. The count is read before the counter goes out of scope.
                const ScopedAllocationCounter counter;
                processor.processBlock (buffer, midi);
                allocations += counter.count();
            }

            // This must be read before the message loop runs, since delivering the update clears
            // the pending state.
            refreshes += processor.isUpdatePending() ? 1 : 0;
            playHead.advance();
            runMessageLoopFor (1);
        }

        EXPECT_EQ (allocations, 0) << "ksmps " << ksmps;
        EXPECT_GT (refreshes, 0) << "the periods asked for GUI refreshes";
        runMessageLoopFor (120);
        EXPECT_FALSE (processor.isUpdatePending()) << "the message thread's timer delivered the last one";
        // A silent render could also get by without allocating, so the last block must hold real
        // signal.
        EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.01f);
        processor.setPlayHead (nullptr);
    }
}

// Runs the engine's waveform and spectrum displays, first with no widget to show them and then
// with an open editor, and expects no allocation once the display windows exist.
TEST (AudioThreadAllocation, GraphDisplaysDrawWithoutHeapAllocation)
{
    const juce::String displays = "signaldisplay bounds(10, 10, 300, 100), signalVariable(\"a1\"), displayType(\"waveform\"), updaterate(10)\n"
                                  "signaldisplay bounds(10, 120, 300, 100), signalVariable(\"a1\"), displayType(\"spectroscope\"), updaterate(10)";

    for (const auto withWidgets : { false, true })
    {
        ScratchFolder scratch;
        // The -d option turns Csound's displays off, so it is swapped for --displays; otherwise
        // the display opcodes would have nothing to draw.
        const auto text = makeDocument ("form size(400, 300)" + (withWidgets ? "\n" + displays : juce::String()),
                                        "a1 oscili 0.5, 440\ndisplay a1, 0.02\ndispfft a1, 0.05, 1024\nouts a1, a1")
                              .replace ("-n -d", "-n --displays");
        const auto document = scratch.write ("Displays.csd", text);
        TambornPluginProcessor processor (document, TambornPluginProcessor::busLayoutFromCsd (document));
        ASSERT_EQ (processor.compileResult, 0);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // The widgets poll the buffers from an open editor while the engine draws.
        std::unique_ptr<juce::AudioProcessorEditor> editor (withWidgets ? processor.createEditorIfNeeded() : nullptr);
        FrequencyRangeDisplayComponent* strip = nullptr;
        if (auto* tambornEditor = dynamic_cast<TambornPluginEditor*> (editor.get()))
            for (auto* widget : tambornEditor->widgetComponents)
                if (auto* display = dynamic_cast<TambornSignalDisplay*> (widget); display != nullptr && display->frequencyStrip.isVisible())
                    strip = &display->frequencyStrip;
        // A visible frequency strip marks the spectroscope, so one must be found exactly when the
        // document has display widgets.
        ASSERT_EQ (strip != nullptr, withWidgets);

        // The first blocks make the display windows.
        for (int block = 0; block < 20; ++block)
            processor.processBlock (buffer, midi);

        std::int64_t allocations = 0;
        // Taken after the warm-up blocks, so that only draws from the measured blocks count for
        // the first display. Zero is used if that buffer doesn't exist yet.
        const auto updatesBefore = processor.graphDisplayBuffers[0] != nullptr ? processor.graphDisplayBuffers[0]->updates.load() : 0u;

        // Two seconds of audio: about a hundred waveform and forty spectrum draws.
        for (int block = 0; block < static_cast<int> (2.0 * sampleRate) / blockSize; ++block)
        {
            {
                const ScopedAllocationCounter counter;
                processor.processBlock (buffer, midi);
                allocations += counter.count();
            }
            // The open editor's widgets get their turn here, outside the counter, so their own
            // allocations don't matter.
            runMessageLoopFor (1);
        }

        EXPECT_EQ (allocations, 0) << (withWidgets ? "with" : "without") << " display widgets";
        ASSERT_EQ (processor.graphDisplayBuffers.size(), 2);
        // The limits are about half the expected draws, which leaves room for timing while still
        // proving that both displays were active.
        EXPECT_GT (processor.graphDisplayBuffers[0]->updates.load() - updatesBefore, 50u) << "the engine drew its displays";
        EXPECT_GT (processor.graphDisplayBuffers[1]->updates.load(), 20u);
        if (strip != nullptr)
        {
            // At 44100 Hz a spectrum reaches up to 22050 Hz, so a maximum above 20000 fits points
            // that cover the whole range.
            EXPECT_GT (strip->maximumFrequency, 20000) << "the spectroscope drew the engine's points";
        }
        // The strip pointer leads into the editor, so it must not be used after this. The editor
        // has to go before its processor does.
        editor.reset();
    }
}

// The zero counts above mean something only if the counter really notices allocations, so this
// test makes some on purpose.
TEST (AudioThreadAllocation, CounterSeesAllocations)
{
    const ScopedAllocationCounter counter;
    auto text = std::make_unique<juce::String> ("counted");
    // A lower bound is enough, because the string object and its text can each take an allocation.
    EXPECT_GE (counter.count(), 1);

    // HeapBlock gets its memory from the malloc family and not from operator new, so this part
    // runs only where the counter covers those calls.
    if (ScopedAllocationCounter::countsMalloc())
    {
        const auto before = counter.count();
        juce::HeapBlock<char> block (64, true);
        // Reading the address through a volatile pointer keeps the optimiser from dropping a block
        // that nothing else uses.
        const auto* volatile seen = block.get();
        EXPECT_NE (seen, nullptr);
        EXPECT_GT (counter.count(), before);
    }
}
