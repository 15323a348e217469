// Compares CsoundPluginProcessor::processBlock, driven with a play head that answers as a
// VST3 host's wrapper does, with a bare loop over the Csound API (performKsmps and copying
// the output) on the same document: one voice at ksmps 1, and sixteen voices at ksmps 32
// and at ksmps 1. Repetitions run interleaved in random order; after the run the ratio of
// the medians is printed for each document, with the spread of the pairwise ratios.

#include "../RatioReporter.h"

#include <CsoundPluginProcessor.h>

#include <benchmark/benchmark.h>

namespace
{
    // Frames per callback. At ksmps 32 a block spans 16 control cycles, at ksmps 1 it spans 512,
    // which is why the documents weigh the cost of a cycle so differently.
    constexpr int blockSize = 512;
    constexpr int numOutputs = 2;
    constexpr double sampleRate = 44100.0;

    /** The engine host as the plug-in uses it: a stereo output bus, no input. */
    struct StereoProcessor : public CsoundPluginProcessor
    {
        explicit StereoProcessor (const juce::File& file)
            : CsoundPluginProcessor (file, BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        {
        }
    };

    /** Like the wrapper's: each call builds the position afresh from the block's process
        context, which the host moves on by one block per callback. */
    class HostPlayHead : public juce::AudioPlayHead
    {
    public:
        // Answers from the context alone, so two calls within one block return the same position.
        // Time moves on only through nextBlock.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (context.samples);
            info.setTimeInSeconds (static_cast<double> (context.samples) / sampleRate);
            info.setBpm (context.tempo);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setPpqPosition (context.ppq);
            // Rounds down to a multiple of four quarter notes, the length of a 4/4 bar: at ppq 9.3
            // the last bar started at 8.0.
            info.setPpqPositionOfLastBarStart (std::floor (context.ppq / 4.0) * 4.0);
            info.setLoopPoints (LoopPoints { 0.0, 16.0 });
            info.setIsPlaying (true);
            info.setIsRecording (false);
            info.setIsLooping (false);
            // One sample at 44100 Hz lasts about 22676 ns, so the host clock gains 11,610,112 ns a
            // block. It has to change along with sampleRate.
            info.setHostTimeNs (static_cast<juce::uint64> (context.samples) * 22676u);
            info.setFrameRate (FrameRate().withBaseRate (25));
            return info;
        }

        void nextBlock()
        {
            context.samples += blockSize;
            // The division is done in double because sampleRate is one. A block at tempo 120 adds
            // 512 / 44100 * 120 / 60, about 0.0232 quarter notes.
            context.ppq += blockSize / sampleRate * context.tempo / 60.0;
        }

    private:
        struct ProcessContext
        {
            juce::int64 samples = 0;
            double ppq = 0.0;
            double tempo = 120.0;
        };

        ProcessContext context;
    };

    // Both benchmarks call this with the same pairs, so they render identical text. They also
    // share the path, which works because each one deletes its file before the next writes it.
    juce::File writeDocument (int voices, int ksmps)
    {
        juce::String score;

        // Each voice is a note of 36000 seconds, so none ends while it is being timed. The pitches
        // differ: voice 0 is at 110 Hz, voice 1 at 137.5 Hz and voice 15 at 522.5 Hz.
        for (int voice = 0; voice < voices; ++voice)
            score << "i1 0 36000 " << (110.0 * (1.0 + voice * 0.25)) << "\n";

        // The sr and nchnls written here repeat sampleRate and numOutputs, and must be changed
        // together with them.
        const auto text = juce::String ("<CsoundSynthesizer>\n<CsOptions>\n-m0\n</CsOptions>\n<CsInstruments>\n")
                        + "sr = 44100\nksmps = " + juce::String (ksmps) + "\nnchnls = 2\n0dbfs = 1\n"
                        + "instr 1\n"
                          "  aSaw vco2 0.04, p4\n"
                          "  aLow moogladder aSaw, 1500 + 500 * oscili:k(1, 0.3), 0.4\n"
                          "  outs aLow, aLow\n"
                          "endin\n"
                        + "</CsInstruments>\n<CsScore>\n" + score + "</CsScore>\n</CsoundSynthesizer>\n";

        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("tamborn-engine-bench-" + juce::String (voices) + "-" + juce::String (ksmps) + ".csd");
        file.replaceWithText (text);
        return file;
    }

    void pluginProcessBlock (benchmark::State& state)
    {
        const auto file = writeDocument (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));
        StereoProcessor processor (file);
        // Compiling and preparing stay ahead of the loop, so that only rendering is timed.
        processor.SetupAndCompile (file, file.getParentDirectory().getFullPathName(), static_cast<int> (sampleRate));

        HostPlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (numOutputs, blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            // The play head moves on after the block, as a host's would, so the first block is
            // rendered at position zero.
            processor.processBlock (buffer, midi);
            playHead.nextBlock();
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        // The processor holds only a plain pointer, and playHead, declared later, is destroyed
        // before it.
        processor.setPlayHead (nullptr);
        file.deleteFile();
    }

    void bareCsoundLoop (benchmark::State& state)
    {
        const auto file = writeDocument (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));
        Csound csound;
        // These settings come before Compile: the host takes over the audio, messages go to a
        // buffer and not to the console, and neither sound output nor displays are opened.
        csound.SetHostImplementedAudioIO (1, 0);
        csound.CreateMessageBuffer (0);
        csound.SetOption ("-n");
        csound.SetOption ("-d");
        csound.Compile (file.getFullPathName().toRawUTF8());

        // Read after Compile, since the values come from the document.
        const auto ksmps = static_cast<int> (csound.GetKsmps());
        const auto channels = static_cast<int> (csound.GetNchnls());
        const auto zeroDbFs = csound.Get0dBFS();
        const auto* spout = csound.GetSpout();
        // Starting at the end of a cycle makes the first sample call PerformKsmps. The position
        // outlives the block, so a cycle may also straddle two blocks.
        int position = ksmps;

        juce::AudioBuffer<float> buffer (numOutputs, blockSize);

        for (auto _ : state)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                if (position >= ksmps)
                {
                    csound.PerformKsmps();
                    position = 0;
                }

                // The spout is interleaved: with two channels, frame 5 of the right one is at
                // index 11. Dividing by the document's full scale brings samples to the range of
                // -1 to 1. The document needs at least numOutputs channels.
                for (int channel = 0; channel < numOutputs; ++channel)
                    buffer.setSample (channel, i, static_cast<float> (spout[position * channels + channel] / zeroDbFs));

                ++position;
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        csound.DestroyMessageBuffer();
        file.deleteFile();
    }

    /** Voices and ksmps of the documents. */
    const std::vector<std::pair<int, int>> documents { { 1, 1 }, { 16, 32 }, { 16, 1 } };

    // The order of the pair is the order of state.range, and it also forms the "/16/32" ending of
    // the names that main looks up.
    void documentArguments (benchmark::internal::Benchmark* benchmark)
    {
        for (const auto& [voices, ksmps] : documents)
            benchmark->Args ({ voices, ksmps });
    }
}

// Registration runs before main and reads documents at once, so that vector has to be defined
// above these lines in this same file.
BENCHMARK (pluginProcessBlock)->Apply (documentArguments)->Unit (benchmark::kMicrosecond)->MinTime (0.2);
BENCHMARK (bareCsoundLoop)->Apply (documentArguments)->Unit (benchmark::kMicrosecond)->MinTime (0.2);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    auto arguments = RatioReporter::withRepetitions (argc, argv, "15");
    // Counted anew, because withRepetitions may have added flags to those in argv.
    auto count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    // A document left out by a benchmark filter has no times, and printRatio then prints nothing
    // for it.
    for (const auto& [voices, ksmps] : documents)
    {
        const auto suffix = "/" + std::to_string (voices) + "/" + std::to_string (ksmps);
        reporter.printRatio (std::to_string (voices) + " voice(s), ksmps " + std::to_string (ksmps) + ": processBlock / bare loop",
                             "pluginProcessBlock" + suffix, "bareCsoundLoop" + suffix);
    }

    benchmark::Shutdown();
    return 0;
}
