// Compares CsoundPluginProcessor::processBlock with a bare loop over the Csound API
// (performKsmps and copying the output) on the same 16-voice document, at ksmps 1, 32
// and 128, and prints the ratio of the two for each ksmps after the run.

#include <CsoundPluginProcessor.h>

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>

namespace
{
    constexpr int blockSize = 512;
    constexpr int numOutputs = 2;

    /** The engine host as the plug-in uses it: a stereo output bus, no input. */
    struct StereoProcessor : public CsoundPluginProcessor
    {
        explicit StereoProcessor (const juce::File& file)
            : CsoundPluginProcessor (file, BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        {
        }
    };

    juce::File writeDocument (int ksmps)
    {
        juce::String score;

        for (int voice = 0; voice < 16; ++voice)
            score << "i1 0 36000 " << (110.0 * (1.0 + voice * 0.25)) << "\n";

        const auto text = juce::String ("<CsoundSynthesizer>\n<CsOptions>\n-m0\n</CsOptions>\n<CsInstruments>\n")
                        + "sr = 44100\nksmps = " + juce::String (ksmps) + "\nnchnls = 2\n0dbfs = 1\n"
                        + "instr 1\n"
                          "  aSaw vco2 0.04, p4\n"
                          "  aLow moogladder aSaw, 1500 + 500 * oscili:k(1, 0.3), 0.4\n"
                          "  outs aLow, aLow\n"
                          "endin\n"
                        + "</CsInstruments>\n<CsScore>\n" + score + "</CsScore>\n</CsoundSynthesizer>\n";

        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("tamborn-engine-bench-" + juce::String (ksmps) + ".csd");
        file.replaceWithText (text);
        return file;
    }

    void pluginProcessBlock (benchmark::State& state)
    {
        const auto file = writeDocument (static_cast<int> (state.range (0)));
        StereoProcessor processor (file);
        processor.SetupAndCompile (file, file.getParentDirectory().getFullPathName(), 44100);
        processor.prepareToPlay (44100.0, blockSize);

        juce::AudioBuffer<float> buffer (numOutputs, blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        file.deleteFile();
    }

    void bareCsoundLoop (benchmark::State& state)
    {
        const auto file = writeDocument (static_cast<int> (state.range (0)));
        Csound csound;
        csound.SetHostImplementedAudioIO (1, 0);
        csound.CreateMessageBuffer (0);
        csound.SetOption ("-n");
        csound.SetOption ("-d");
        csound.Compile (file.getFullPathName().toRawUTF8());

        const auto ksmps = static_cast<int> (csound.GetKsmps());
        const auto channels = static_cast<int> (csound.GetNchnls());
        const auto zeroDbFs = csound.Get0dBFS();
        const auto* spout = csound.GetSpout();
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

                for (int channel = 0; channel < numOutputs; ++channel)
                    buffer.setSample (channel, i, static_cast<float> (spout[position * channels + channel] / zeroDbFs));

                ++position;
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        csound.DestroyMessageBuffer();
        file.deleteFile();
    }

    /** Prints as usual and keeps each run's time per iteration for the ratios. */
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);

            for (const auto& run : runs)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }

        void printRatios() const
        {
            for (const auto ksmps : { 1, 32, 128 })
            {
                const auto suffix = "/" + std::to_string (ksmps);
                const auto plugin = times.find ("pluginProcessBlock" + suffix);
                const auto bare = times.find ("bareCsoundLoop" + suffix);

                if (plugin != times.end() && bare != times.end() && bare->second > 0.0)
                    std::cout << "ksmps " << ksmps << ": processBlock / bare loop = "
                              << plugin->second / bare->second << "\n";
            }
        }

    private:
        std::map<std::string, double> times;
    };
}

BENCHMARK (pluginProcessBlock)->Arg (1)->Arg (32)->Arg (128)->Unit (benchmark::kMicrosecond);
BENCHMARK (bareCsoundLoop)->Arg (1)->Arg (32)->Arg (128)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
