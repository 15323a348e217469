// Choosing a preset and taking a snapshot in a file of 20 000 presets (about 21 MB), each
// against reading and writing that file once with the JSON library, in one run.
#include "../RatioReporter.h"

#include <TambornPluginProcessor.h>

#include <benchmark/benchmark.h>

#include <stdlib.h>

namespace
{
    constexpr int presetCount = 20000;
    constexpr int widgetCount = 29;

    /** A processor over a document of widgetCount sliders, beside a preset file of
        presetCount presets of every slider, and a copy of that file for the reference. */
    struct LargePresetFile
    {
        LargePresetFile()
        {
            auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tamborn_preset_bench_XXXXXX").getFullPathName().toStdString();
            folder = juce::File (juce::String (::mkdtemp (path.data())));

            juce::String gui = "form caption(\"Bench\") size(1000, 1000)\n";
            for (int i = 0; i < widgetCount; ++i)
                gui << "rslider bounds(" << (i % 20) * 50 << ", " << (i / 20) * 40 << ", 40, 40), channel(\"c" << i
                    << "\"), range(0, 1, 0.5)\n";

            const auto document = folder.getChildFile ("Bench.csd");
            document.replaceWithText ("<Tamborn>\n" + gui + "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n"
                                      "<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nouts a(0), a(0)\nendin\n"
                                      "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");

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

            presetFile = folder.getChildFile ("Bench.snaps");
            referenceFile = folder.getChildFile ("Reference.snaps");
            processor = std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
        }

        ~LargePresetFile()
        {
            processor.reset();
            folder.deleteRecursively();
        }

        juce::File folder, presetFile, referenceFile;
        std::unique_ptr<TambornPluginProcessor> processor;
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
