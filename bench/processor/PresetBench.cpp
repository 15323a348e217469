// Choosing a preset and taking a snapshot in a file of 20 000 presets (about 21 MB), each
// against reading and writing that file once with the JSON library, in one run.
#include "../RatioReporter.h"

#include "BenchDocument.h"

#include <TambornPluginProcessor.h>

#include <benchmark/benchmark.h>

namespace
{
    constexpr int presetCount = 20000;
    constexpr int widgetCount = 29;

    /** A processor over a document of widgetCount sliders, beside a preset file of
        presetCount presets of every slider, and a copy of that file for the reference. */
    struct LargePresetFile
    {
        static juce::String sliders()
        {
            juce::String gui = "form caption(\"Bench\") size(1000, 1000)\n";
            for (int i = 0; i < widgetCount; ++i)
                gui << "rslider bounds(" << (i % 20) * 50 << ", " << (i / 20) * 40 << ", 40, 40), channel(\"c" << i
                    << "\"), range(0, 1, 0.5)\n";
            return gui;
        }

        /** Writes the preset file and its copy into folder; the name of the first. */
        static juce::File writePresetFiles (const juce::File& folder)
        {
            nlohmann::json presets = nlohmann::json::object();
            juce::Random random (26);
            for (int p = 1; p <= presetCount; ++p)
            {
                auto& preset = presets["Preset " + std::to_string (p)];
                for (int i = 0; i < widgetCount; ++i)
                    preset["c" + std::to_string (i)] = static_cast<double> (random.nextFloat());
            }

            auto text = presets.dump (4);
            std::string withReturns;
            for (const auto character : text)
                withReturns += character == '\n' ? std::string ("\r\n") : std::string (1, character);

            for (const auto* name : { "Bench.snaps", "Reference.snaps" })
                folder.getChildFile (name).replaceWithData (withReturns.data(), withReturns.size());

            return folder.getChildFile ("Bench.snaps");
        }

        BenchDocument file { "tamborn_preset_bench", sliders() };
        juce::File presetFile = writePresetFiles (file.folder);
        juce::File referenceFile = file.folder.getChildFile ("Reference.snaps");
        std::unique_ptr<TambornPluginProcessor> processor = file.makeProcessor();
    };

    LargePresetFile& largeFile()
    {
        static LargePresetFile file;
        return file;
    }

    void setFileSizeCounter (benchmark::State& state, const juce::File& file)
    {
        state.counters["file_MB"] = static_cast<double> (file.getSize()) / 1.0e6;
    }

    /** The reference: the file read, parsed, written as JSON text and written back once. */
    void readAndWriteOnce (benchmark::State& state)
    {
        auto& file = largeFile();

        for (auto _ : state)
        {
            juce::MemoryBlock data;
            file.referenceFile.loadFileAsData (data);
            const auto document = nlohmann::json::parse (static_cast<const char*> (data.getData()),
                                                         static_cast<const char*> (data.getData()) + data.getSize());
            const auto text = document.dump (4);
            file.referenceFile.replaceWithData (text.data(), text.size());
        }

        setFileSizeCounter (state, file.referenceFile);
    }

    void choosePreset (benchmark::State& state)
    {
        auto& file = largeFile();
        int next = 0;

        for (auto _ : state)
        {
            file.processor->loadPreset ("Preset " + juce::String (next % presetCount + 1), file.presetFile.getFullPathName());
            next += 7919;
        }

        setFileSizeCounter (state, file.presetFile);
    }

    /** An unnamed snapshot, as the file button takes it: a new preset each time. */
    void takeSnapshot (benchmark::State& state)
    {
        auto& file = largeFile();

        for (auto _ : state)
            benchmark::DoNotOptimize (file.processor->storePreset ({}, file.presetFile.getFullPathName(), false));

        setFileSizeCounter (state, file.presetFile);
    }
}

BENCHMARK (readAndWriteOnce)->Unit (benchmark::kMillisecond);
BENCHMARK (choosePreset)->Unit (benchmark::kMillisecond);
BENCHMARK (takeSnapshot)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The processor's timer needs a message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    auto arguments = RatioReporter::withRepetitions (argc, argv, "7");
    auto count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatio ("choosing a preset / reading and writing the file once", "choosePreset", "readAndWriteOnce");
    reporter.printRatio ("taking a snapshot / reading and writing the file once", "takeSnapshot", "readAndWriteOnce");
    benchmark::Shutdown();
    return 0;
}
