/*
 * Times saving and restoring the processor's state with 500 sliders in the document. Each
 * benchmark builds its own document and processor before the timed loop and drops them when it
 * returns, so the two share no state. The result is also reported as time per widget.
 */
#include "BenchDocument.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int widgetCount = 500;

    /** A processor over a document of widgetCount sliders, in a folder of its own. */
    struct LargeDocument
    {
        static juce::String sliders()
        {
            juce::String gui = "form caption(\"Bench\") size(1000, 1000)\n";
            // The third range number differs from slider to slider, in steps of 0.002: slider 1
            // gets 0.002, slider 250 gets 0.500 and slider 499 gets 0.998.
            for (int i = 0; i < widgetCount; ++i)
                gui << "rslider bounds(" << (i % 20) * 50 << ", " << (i / 20) * 40 << ", 40, 40), channel(\"c" << i
                    << "\"), range(0, 1, " << juce::String (i / static_cast<double> (widgetCount), 3) << ")\n";
            return gui;
        }

        // The order of these two members matters: the processor is made from file, and members are
        // destroyed in reverse, so it goes before its folder.
        BenchDocument file { "tamborn_state_bench", sliders() };
        std::unique_ptr<TambornPluginProcessor> processor = file.makeProcessor();
    };

    // Reported per widget: the time of one save or restore divided by the widget count.
    void setPerWidgetCounter (benchmark::State& state)
    {
        // The rate is inverted into seconds per widget: 10 iterations in 2 s are 5000 widgets,
        // 2500 per second, so 0.0004 s each.
        state.counters["per_widget"] = benchmark::Counter (static_cast<double> (state.iterations() * widgetCount),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void saveState (benchmark::State& state)
    {
        LargeDocument document;
        juce::MemoryBlock block;

        for (auto _ : state)
        {
            // Every save starts from an empty block, as the first one does.
            block.reset();
            document.processor->getStateInformation (block);
            benchmark::DoNotOptimize (block.getData());
        }

        setPerWidgetCounter (state);
    }

    void restoreState (benchmark::State& state)
    {
        LargeDocument document;
        juce::MemoryBlock block;
        // Taken once, outside the loop, from the same processor that the loop restores it to.
        document.processor->getStateInformation (block);

        for (auto _ : state)
            document.processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        setPerWidgetCounter (state);
    }
}

BENCHMARK (saveState)->Unit (benchmark::kMillisecond);
BENCHMARK (restoreState)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The processor's timer needs a message manager.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
