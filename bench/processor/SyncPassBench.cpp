// The GUI refresh's pass over the widgets when none of their channels changed, against the
// least any pass can do: reading the same channel values through their storage.
#include "../RatioReporter.h"

#include "BenchDocument.h"

#include <TambornPluginProcessor.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
    constexpr int widgetCount = 500;

    /** A processor over widgetCount knobs, buttons, combo boxes and check boxes in turn. */
    struct MixedDocument
    {
        // Writes the GUI lines on a grid of 25 columns: i = 27 is a checkbox at (150, 80), from
        // column 2 and row 1. The last row ends at 1400, inside the form's height of 1420.
        static juce::String mixedWidgets()
        {
            static const char* const kinds[] { "rslider", "button", "combobox", "checkbox" };
            juce::String gui = "form caption(\"Bench\") size(1800, 1420)\n";
            for (int i = 0; i < widgetCount; ++i)
            {
                gui << kinds[i % 4] << " bounds(" << 10 + (i % 25) * 70 << ", " << 10 + (i / 25) * 70 << ", 60, 60), channel(\"w" << i << "\")";
                // Index 2 is the combobox in kinds, so this test must follow any change to the
                // order of that array.
                if (i % 4 == 2)
                    gui << ", items(\"One\", \"Two\", \"Three\")";
                gui << "\n";
            }
            return gui;
        }

        MixedDocument()
        {
            // Collects a pointer to the storage of each widget's channel, for pointerReads. The
            // form and widgets without a channel are passed over.
            for (const auto& widget : processor->widgetTree)
            {
                const auto channel = WidgetTree::getString (widget, PropertyIds::channel);
                MYFLT* value = nullptr;
                if (channel.isNotEmpty() && WidgetTree::getString (widget, PropertyIds::type) != WidgetTypes::form
                    && csoundGetChannelPtr (processor->csound->GetCsound(), &value, channel.toRawUTF8(),
                                            CSOUND_CONTROL_CHANNEL | CSOUND_OUTPUT_CHANNEL) == CSOUND_SUCCESS)
                    channels.push_back (value);
            }

            // The first pass finds the channels; the ones measured find nothing changed.
            processor->pullChannelValues();
        }

        // The processor needs the document file, so file is declared first and is also destroyed
        // last.
        BenchDocument file { "tamborn_sync_bench", mixedWidgets() };
        std::unique_ptr<TambornPluginProcessor> processor = file.makeProcessor();
        // These point into memory owned by the processor's Csound instance and are valid only
        // while that instance lives.
        std::vector<MYFLT*> channels;
    };

    MixedDocument& document()
    {
        // One document serves both benchmarks, so they go over the same channels.
        static MixedDocument shared;
        return shared;
    }

    void unchangedPass (benchmark::State& state)
    {
        auto& processor = *document().processor;

        for (auto _ : state)
            processor.pullChannelValues();
    }

    void pointerReads (benchmark::State& state)
    {
        const auto& channels = document().channels;

        // Fewer pointers would make the reference too cheap and the ratio too high. After this
        // call the loop below runs no iterations, and the benchmark is reported as failed.
        if (channels.size() != widgetCount)
            state.SkipWithError ("the document's channels were not found");

        for (auto _ : state)
        {
            double sum = 0.0;
            for (auto* value : channels)
            {
                // Reads the value atomically as 64 bits, and memcpy then turns the bits into a
                // double without converting them. This relies on MYFLT being a double.
                const auto bits = __atomic_load_n (reinterpret_cast<const int64_t*> (value), __ATOMIC_SEQ_CST);
                double read;
                std::memcpy (&read, &bits, sizeof (read));
                sum += read;
            }
            // The sum depends on every value read, so using it keeps the loads from being dropped.
            benchmark::DoNotOptimize (sum);
        }
    }
}

BENCHMARK (unchangedPass)->Unit (benchmark::kMicrosecond);
BENCHMARK (pointerReads)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // The processor's timers need a message manager.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto arguments = RatioReporter::withRepetitions (argc, argv, "12");
    auto count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    // The two names are those of the registered functions, so renaming a benchmark means changing
    // them here too.
    reporter.printRatio ("unchanged pass / pointer reads", "unchangedPass", "pointerReads");
    // The shared document is static and outlives main, but the processor must go while
    // juceInitialiser still exists. The channel pointers dangle from here on, so no benchmark may
    // run after this.
    document().processor.reset();
    benchmark::Shutdown();
    return 0;
}
