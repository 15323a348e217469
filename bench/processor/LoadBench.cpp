// The cost of loading a document of 500 widget lines, against a bare Csound create, compile,
// start and destroy of the same document: the GUI-section work of a load (form size,
// preprocessing, parse), a whole live reload, and a prepareToPlay that recompiles and
// applies the host's state again. Repetitions run interleaved in random order; the ratios
// of the medians are printed after the run with the spread of the pairwise ratios. Then a
// thousand reloads on one processor: the last ones' cost against the first ones', and the
// growth of the process's resident memory.

#include "../RatioReporter.h"

#include <DocumentText.h>
#include <TambornPluginProcessor.h>

#include <benchmark/benchmark.h>
#include <csound.hpp>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace
{
    constexpr int widgetLines = 500;

    juce::String guiSection()
    {
        const char* const kinds[] { "rslider", "hslider", "button", "combobox", "label", "checkbox", "nslider", "vslider" };
        juce::String gui ("form caption(\"Load\") size(1200, 800) pluginId(\"load\") guiRefresh(64)\n");

        for (int k = 0; k < widgetLines; ++k)
        {
            const juce::String kind (kinds[k % static_cast<int> (std::size (kinds))]);
            gui << kind << " bounds(" << (k % 20) * 60 << ", " << (k / 20) * 30 << ", 60, 30), channel(\"w" << k << "\")";

            if (kind == "combobox")
                gui << ", text(\"One\", \"Two\", \"Three\"), value(2)";
            else if (kind == "label")
                gui << ", text(\"Label " << k << "\"), fontColour(200, 200, 200)";
            else if (kind == "button" || kind == "checkbox")
                gui << ", text(\"Off\", \"On\"), value(0)";
            else
                gui << ", range(0, 1, 0.5, 1, 0.01), text(\"Knob " << k << "\"), colour(40, 40, 40)";

            gui << "\n";
        }

        return gui;
    }

    struct LoadDocument
    {
        LoadDocument()
        {
            auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tamborn_load_bench_XXXXXX").getFullPathName().toStdString();
            folder = juce::File (juce::String (::mkdtemp (path.data())));
            document = folder.getChildFile ("Load.csd");
            document.replaceWithText ("<Tamborn>\n" + guiSection() + "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n"
                                      "</CsOptions>\n<CsInstruments>\nsr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                      "instr 1\n  kGain chnget \"w0\"\n  a1 oscili 0.1 * kGain, 440\n  outs a1, a1\nendin\n"
                                      "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");
        }

        ~LoadDocument()     { folder.deleteRecursively(); }

        juce::File folder, document;
    };

    LoadDocument& loadDocument()
    {
        static LoadDocument instance;
        return instance;
    }

    std::unique_ptr<TambornPluginProcessor> makeProcessor()
    {
        const auto& document = loadDocument().document;
        return std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
    }

    /** What a load does before it hands the document to the engine. */
    void guiSectionLoad (benchmark::State& state)
    {
        auto processor = makeProcessor();
        const auto& document = loadDocument().document;

        for (auto _ : state)
        {
            juce::StringArray lines;
            lines.addLines (loadDocumentText (document));
            processor->readFormSize (lines);
            processor->preprocessCsd (lines);
            processor->parseGuiSection (lines);
            benchmark::DoNotOptimize (processor->widgetTree.getNumChildren());
        }
    }

    void liveReload (benchmark::State& state)
    {
        auto processor = makeProcessor();
        processor->prepareToPlay (44100.0, 512);

        for (auto _ : state)
            processor->createCsound (loadDocument().document, false);
    }

    /** Each call changes the sample rate, so each recompiles and applies the host's state. */
    void prepareToPlayWithRecompile (benchmark::State& state)
    {
        auto processor = makeProcessor();
        juce::MemoryBlock hostState;
        processor->getStateInformation (hostState);
        processor->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
        bool higher = false;

        for (auto _ : state)
        {
            higher = ! higher;
            processor->prepareToPlay (higher ? 48000.0 : 44100.0, 512);
        }
    }

    void bareCsoundCycle (benchmark::State& state)
    {
        const auto path = loadDocument().document.getFullPathName().toStdString();

        for (auto _ : state)
        {
            Csound csound;
            csound.SetHostImplementedAudioIO (1, 0);
            csound.SetOption ("-n");
            csound.SetOption ("-d");
            csound.SetOption ("-m0");
            benchmark::DoNotOptimize (csound.Compile (path.c_str()));
        }
    }

    double residentMegabytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }

    double medianOf (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    /** A thousand reloads on one processor, while nothing else runs. */
    void printReloadGrowth()
    {
        constexpr int reloads = 1000, window = 25;
        auto processor = makeProcessor();
        processor->prepareToPlay (44100.0, 512);
        std::vector<double> milliseconds;
        double memoryAfterWindow = 0.0;

        for (int i = 0; i < reloads; ++i)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            processor->createCsound (loadDocument().document, false);
            milliseconds.push_back (juce::Time::getMillisecondCounterHiRes() - start);

            if (i == window - 1)
                memoryAfterWindow = residentMegabytes();
        }

        const auto first = medianOf ({ milliseconds.begin(), milliseconds.begin() + window });
        const auto last = medianOf ({ milliseconds.end() - window, milliseconds.end() });
        std::cout << std::fixed << std::setprecision (3) << reloads << " reloads: median of the last " << window << " / of the first "
                  << window << " = " << last / first << " (" << first << " ms, " << last << " ms); resident memory "
                  << memoryAfterWindow << " MB after " << window << ", " << residentMegabytes() << " MB after " << reloads << "\n";
    }
}

BENCHMARK (guiSectionLoad)->Unit (benchmark::kMillisecond)->MinTime (0.3);
BENCHMARK (liveReload)->Unit (benchmark::kMillisecond)->MinTime (0.3);
BENCHMARK (prepareToPlayWithRecompile)->Unit (benchmark::kMillisecond)->MinTime (0.3);
BENCHMARK (bareCsoundCycle)->Unit (benchmark::kMillisecond)->MinTime (0.3);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    auto arguments = RatioReporter::withRepetitions (argc, argv, "11");
    auto count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());

    // Keeps the engine's modules loaded through the whole run, as a host with a live instance
    // has them, so that the bare cycle does not pay for loading them.
    const Csound moduleHolder;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatio ("GUI-section load / bare Csound cycle", "guiSectionLoad", "bareCsoundCycle");
    reporter.printRatio ("live reload / bare Csound cycle", "liveReload", "bareCsoundCycle");
    reporter.printRatio ("prepareToPlay with recompile / bare Csound cycle", "prepareToPlayWithRecompile", "bareCsoundCycle");

    if (juce::SystemStats::getEnvironmentVariable ("TAMBORN_BENCH_SKIP_GROWTH", {}).isEmpty())
        printReloadGrowth();

    benchmark::Shutdown();
    return 0;
}
