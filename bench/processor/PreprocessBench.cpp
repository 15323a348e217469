// Preprocessing and parsing a document of 500 widget lines and 20 plant instances, against
// the Csound compile of the same document; prints the ratios after the run.

#include <TambornPluginProcessor.h>

#include <benchmark/benchmark.h>
#include <csound.hpp>

#include <iostream>
#include <map>
#include <stdlib.h>

namespace
{
    // A temporary folder with a plant file and a document that imports it. It owns the folder and
    // deletes it with all its contents when destroyed.
    struct BenchFolder
    {
        BenchFolder()
        {
            // mkdtemp replaces the six X characters in place with a unique ending, so the path has
            // to be a writable string and not a literal.
            auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tamborn_preprocess_bench_XXXXXX").getFullPathName().toStdString();
            folder = juce::File (juce::String (::mkdtemp (path.data())));

            folder.getChildFile ("strip.xml").replaceWithText (
                "<plant>\n<namespace>bench</namespace>\n<name>strip</name>\n<tamborncode>\n"
                "groupbox bounds(0, 0, 100, 50), text(\"Strip\") {\n"
                "rslider bounds(10, 5, 40, 40), channel(\"gain\"), range(0, 1, 0.5)\n"
                "label bounds(50, 10, 50, 20), text(\"Gain\")\n}\n</tamborncode>\n"
                "<csoundcode>\ninstr 2\n  a1 oscili 0.1, 220\n  outs a1, a1\nendin\n</csoundcode>\n</plant>\n");

            // The import names the plant file written above into the same folder. The macro gives
            // the preprocessor a replacement to make in each of the 500 knob lines.
            juce::String gui ("form caption(\"Bench\") size(1200, 800) import(\"strip.xml\")\n#define KNOB 60, 60\n");
            // Knobs stand in rows of twenty: k = 23 gives bounds(180, 30, $KNOB), from column 3
            // and row 1.
            for (int k = 0; k < 500; ++k)
                gui << "rslider bounds(" << (k % 20) * 60 << ", " << (k / 20) * 30 << ", $KNOB), channel(\"knob" << k
                    << "\"), range(0, 1, 0.5), text(\"Knob " << k << "\")\n";
            // The word strip and the namespace must match the name and namespace in the plant
            // file. Each instance has its own channel text, from s0_ to s19_.
            for (int k = 0; k < 20; ++k)
                gui << "strip bounds(" << k * 50 << ", 700, 200, 100), channel(\"s" << k << "_\"), namespace(\"bench\")\n";

            // Kept in memory as well as on disk: the timed loops work from this string, so they
            // read no document file, while the processor's constructor is given the file.
            text = "<Tamborn>\n" + gui + "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                   "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n  a1 oscili 0.1, 440\n  outs a1, a1\nendin\n"
                   "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
            document = folder.getChildFile ("Bench.csd");
            document.replaceWithText (text);
        }

        ~BenchFolder()    { folder.deleteRecursively(); }

        juce::File folder, document;
        juce::String text;
    };

    BenchFolder& benchFolder()
    {
        // Made on first use, which both benchmarks do before their timed loop, and destroyed after
        // main returns.
        static BenchFolder instance;
        return instance;
    }

    // Seconds per iteration by name, filled by the benchmarks and read by main. The library may
    // call a benchmark several times while it looks for a suitable iteration count; each call
    // overwrites the entry, so the last one stands.
    std::map<std::string, double> secondsPerIteration;

    void recordTime (benchmark::State& state, const std::string& name, double totalSeconds)
    {
        secondsPerIteration[name] = totalSeconds / static_cast<double> (state.iterations());
    }

    void preprocessAndParse (benchmark::State& state, bool parse)
    {
        // Declared before the processor so that it is destroyed after it.
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        auto& bench = benchFolder();
        TambornPluginProcessor processor (bench.document, TambornPluginProcessor::busLayoutFromCsd (bench.document));

        double total = 0.0;
        for (auto _ : state)
        {
            // Timed by hand as well as by the library, because main needs the figures for its
            // ratios. Milliseconds are divided by 1000 to give seconds.
            const auto start = juce::Time::getMillisecondCounterHiRes();
            juce::StringArray lines;
            // The array is filled again in each iteration because both steps work on the same
            // lines, and a second pass must not start from lines already preprocessed. Splitting
            // the text is therefore part of the measured time.
            lines.addLines (bench.text);
            processor.preprocessCsd (lines);
            if (parse)
                processor.parseGuiSection (lines);
            total += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            benchmark::DoNotOptimize (processor.widgetTree.getNumChildren());
        }
        // The name "preprocess" stands for preprocessing and parsing together; "preprocess only"
        // leaves the parse out.
        recordTime (state, parse ? "preprocess" : "preprocess only", total);
    }

    /** The compile alone: the instance is made and destroyed outside the measured time. */
    void csoundCompile (benchmark::State& state)
    {
        auto& bench = benchFolder();
        const auto text = bench.text.toStdString();

        double total = 0.0;
        for (auto _ : state)
        {
            state.PauseTiming();
            auto csound = std::make_unique<Csound>();
            csound->SetOption ("-n");
            csound->SetOption ("-m0");
            state.ResumeTiming();

            const auto start = juce::Time::getMillisecondCounterHiRes();
            benchmark::DoNotOptimize (csound->CompileCsdText (text.c_str()));
            total += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

            state.PauseTiming();
            // Without this the instance would be destroyed at the end of the loop body, after
            // timing has resumed, and the library's own figure would include it.
            csound.reset();
            state.ResumeTiming();
        }
        recordTime (state, "compile", total);
    }
}

BENCHMARK_CAPTURE (preprocessAndParse, withParse, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (preprocessAndParse, preprocessOnly, false)->Unit (benchmark::kMillisecond);
BENCHMARK (csoundCompile)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // Has to come before the first Csound instance: creating one initialises the library by itself
    // if nothing has done so, and these flags would then come too late.
    csoundInitialize (CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT);
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A filter on the command line can leave benchmarks out. Looking up a missing name with []
    // would insert a zero, so these two are checked with count first.
    if (secondsPerIteration.count ("preprocess") != 0 && secondsPerIteration.count ("compile") != 0)
        std::cout << "preprocess and parse / csound compile = "
                  << secondsPerIteration["preprocess"] / secondsPerIteration["compile"] << "\n"
                  << "preprocess alone / csound compile = "
                  << secondsPerIteration["preprocess only"] / secondsPerIteration["compile"] << "\n";
    return 0;
}
