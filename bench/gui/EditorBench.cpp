/*
 * Times the building of a 500-widget plug-in editor against an editor of plain framework
 * components, and one pass that carries changed channel values to the plug-in's widgets. All three
 * benchmarks share one processor, built on first use from a generated document. The plain editor
 * takes its kinds and bounds from the same functions as the document, so both lay out the same
 * grid. The main function installs the hooks before any benchmark can create that processor, and
 * afterwards prints the ratio of the two construction times.
 */
#include "../RatioReporter.h"
#include "ProcessorTestDocuments.h"

#include <PluginHooks.h>
#include <TambornPluginProcessor.h>

#include <benchmark/benchmark.h>

namespace
{
    constexpr int widgetCount = 500;

    /** Widget i of the document: a knob, a button or a check box, in turn. */
    juce::String kindOf (int index)
    {
        static const char* const kinds[] { "rslider", "button", "checkbox" };
        return kinds[index % 3];
    }

    juce::Rectangle<int> boundsOf (int index)
    {
        // Twenty-five widgets to a row, 70 pixels apart: widget 27 is in column 2 of row 1, at
        // (150, 80). The last one ends at (1750, 1400), inside the 1800 by 1420 form.
        return { 10 + (index % 25) * 70, 10 + (index / 25) * 70, 60, 60 };
    }

    juce::String documentText()
    {
        juce::String gui ("form size(1800, 1420)\n");
        for (int i = 0; i < widgetCount; ++i)
        {
            const auto bounds = boundsOf (i);
            // The channels are named w0 to w499, and refreshFromChannels builds the same names to
            // write to them.
            gui << kindOf (i) << " bounds(" << bounds.getX() << ", " << bounds.getY() << ", " << bounds.getWidth()
                << ", " << bounds.getHeight() << "), channel(\"w" << i << "\")\n";
        }
        return makeDocument (gui);
    }

    /** The same number of plain framework components of the same sizes. */
    class BareEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit BareEditor (juce::AudioProcessor& owner)
            : juce::AudioProcessorEditor (owner)
        {
            for (int i = 0; i < widgetCount; ++i)
            {
                const auto kind = kindOf (i);
                // The casts give the branches one common type, which the conditional operator
                // needs.
                juce::Component* component = kind == "rslider" ? static_cast<juce::Component*> (new juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox))
                                           : kind == "button"  ? static_cast<juce::Component*> (new juce::TextButton ("w" + juce::String (i)))
                                                               : static_cast<juce::Component*> (new juce::ToggleButton ("w" + juce::String (i)));
                // The array owns the component; addAndMakeVisible only shows it.
                components.add (component);
                component->setBounds (boundsOf (i));
                addAndMakeVisible (component);
            }
            setSize (1800, 1420);
        }

        juce::OwnedArray<juce::Component> components;
    };

    struct Instance
    {
        Instance()
        {
            document = scratch.write ("Bench.csd", documentText());
            processor = std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
            processor->prepareToPlay (44100.0, 512);
        }

        // Declared first and so destroyed last: the folder outlasts the processor that was built
        // from a file in it.
        ScratchFolder scratch;
        juce::File document;
        std::unique_ptr<TambornPluginProcessor> processor;
    };

    Instance& instance()
    {
        // Built on the first call, which each benchmark makes before its loop, so the cost of
        // loading is not timed.
        static Instance shared;
        return shared;
    }

    void pluginEditorConstruction (benchmark::State& state)
    {
        auto& processor = *instance().processor;
        for (auto _ : state)
        {
            // The processor hands back its open editor if it has one. Deleting the editor at the
            // end of each pass is what makes the next call build a new one, and so the time
            // includes the destruction, as it does for the bare editor.
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            benchmark::DoNotOptimize (editor.get());
        }
    }

    void bareEditorConstruction (benchmark::State& state)
    {
        auto& processor = *instance().processor;
        for (auto _ : state)
        {
            BareEditor editor (processor);
            benchmark::DoNotOptimize (&editor);
        }
    }

    // One pass of the processor's channel polling with every channel changed, while the
    // editor's widgets follow their nodes.
    void refreshFromChannels (benchmark::State& state)
    {
        auto& processor = *instance().processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        double value = 0.0;

        for (auto _ : state)
        {
            state.PauseTiming();
            // Alternates between 1 and 0, so that every channel differs from what the previous
            // pass left. The writing is done with the clock stopped.
            value = value == 0.0 ? 1.0 : 0.0;
            for (int i = 0; i < widgetCount; ++i)
                processor.csound->SetChannel (("w" + juce::String (i)).toRawUTF8(), value);
            state.ResumeTiming();

            processor.pullChannelValues();
        }
    }
}

BENCHMARK (pluginEditorConstruction)->Unit (benchmark::kMillisecond);
BENCHMARK (bareEditorConstruction)->Unit (benchmark::kMillisecond);
BENCHMARK (refreshFromChannels)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    // Has to precede the run, since the first benchmark creates the processor.
    installPluginHooks();
    auto arguments = RatioReporter::withRepetitions (argc, argv, "11");
    auto count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatio ("editor construction / bare editor construction", "pluginEditorConstruction", "bareEditorConstruction");
    benchmark::Shutdown();
    return 0;
}
