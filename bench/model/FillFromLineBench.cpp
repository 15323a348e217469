/*
 * Times WidgetTree::fillFromLine, which fills a ValueTree from one line of widget text, in two
 * uses. One benchmark goes through a whole GUI section line by line, the other through bare type
 * words that carry no identifiers. Each call gets a new tree, so no properties carry over from an
 * earlier one, and the cost of creating the tree is part of the time. Both count items, so the
 * results can be read as a rate of lines or of trees.
 */
#include "WidgetTree.h"

#include <benchmark/benchmark.h>

namespace
{
    // A GUI section as documents write it: a form, controls, displays and decorations.
    const char* const widgetLines[] {
        "form caption(\"Poly Synth\") size(620, 440) colour(40, 40, 48) pluginId(\"psy1\") guiMode(\"queue\")",
        "groupbox bounds(10, 10, 300, 140) text(\"Oscillator\") colour(30, 30, 36) fontColour(200, 200, 200) {",
        "rslider bounds(20, 40, 60, 60) channel(\"detune\") range(-1, 1, 0, 1, 0.001) text(\"Detune\") trackerColour(0, 200, 255)",
        "rslider bounds(90, 40, 60, 60) channel(\"cutoff\") range(20, 20000, 2000, 0.3, 1) text(\"Cutoff\") valueTextBox(1)",
        "rslider bounds(160, 40, 60, 60) channel(\"res\") range(0, 1, 0.2, 1, 0.01) text(\"Res\") popupText(\"Resonance\")",
        "combobox bounds(230, 50, 70, 22) channel(\"wave\") text(\"Saw\", \"Square\", \"Sine\", \"Noise\") value(1)",
        "}",
        "hslider bounds(10, 160, 300, 40) channel(\"attack\") range(0.001, 5, 0.01, 0.5, 0.001) text(\"Attack\")",
        "hslider bounds(10, 200, 300, 40) channel(\"release\") range(0.001, 10, 0.5, 0.5, 0.001) text(\"Release\")",
        "vslider bounds(320, 20, 40, 180) channel(\"volume\") range(0, 1, 0.7) colour(\"white\")",
        "button bounds(370, 20, 80, 30) channel(\"mono\") text(\"Poly\", \"Mono\") latched(1) colour:1(255, 120, 0)",
        "checkbox bounds(370, 60, 100, 20) channel(\"glide\") text(\"Glide\") value(0)",
        "nslider bounds(370, 90, 60, 25) channel(\"transpose\") range(-24, 24, 0, 1, 1) text(\"Transpose\")",
        "label bounds(370, 120, 120, 16) text(\"Poly Synth v1.0\") fontColour(160, 160, 160) align(\"left\")",
        "gentable bounds(10, 250, 300, 100) tableNumber(1) ampRange(-1, 1, 1) tableColour(0, 255, 100) identChannel(\"tableIdent\")",
        "signaldisplay bounds(320, 250, 290, 100) signalVariable(\"aOut\") displayType(\"waveform\") updateRate(50)",
        "xypad bounds(460, 20, 150, 150) channel(\"lfoRate\", \"lfoDepth\") rangeX(0.1, 20, 2) rangeY(0, 1, 0.5)",
        "hrange bounds(10, 360, 300, 30) channel(\"lo\", \"hi\") range(0, 127, 20:100, 1, 1)",
        "keyboard bounds(10, 395, 600, 40) middleC(4) keyWidth(14)",
        "image bounds(0, 0, 620, 440) file(\"background.png\") alpha(0.4) ; drawn behind the controls",
    };

    void BM_FillFromLineMix (benchmark::State& state)
    {
        // Converted to juce::String before the loop, so that the conversion is not timed. The
        // length comes from the array, and a line added there is counted without further changes.
        const juce::StringArray lines (widgetLines, static_cast<int> (std::size (widgetLines)));

        for (auto _ : state)
        {
            for (int i = 0; i < lines.size(); ++i)
            {
                // The index makes each node's type name distinct, from WidgetFromLine_0 to
                // WidgetFromLine_19, and is passed on as the line number too.
                juce::ValueTree node ("WidgetFromLine_" + juce::String (i));
                WidgetTree::fillFromLine (node, lines[i], i);
                // Using a result of the filled tree keeps the work from being optimised away.
                benchmark::DoNotOptimize (node.getNumProperties());
            }
        }

        // One iteration is 20 items, the lone closing brace included: 1000 iterations count as
        // 20000 lines.
        state.SetItemsProcessed (state.iterations() * lines.size());
        state.SetLabel ("items = widget lines");
    }

    // The writer builds a default tree from the type word and one blank at line -99
    // for each identifier it writes.
    void BM_FillFromLineDefaultTree (benchmark::State& state)
    {
        // Kept as juce::String outside the loop, with the trailing blank as part of each word.
        const juce::String typeWords[] { "rslider ", "button ", "combobox ", "gentable ", "label " };

        for (auto _ : state)
        {
            for (auto& word : typeWords)
            {
                juce::ValueTree tree ("tempTree");
                WidgetTree::fillFromLine (tree, word, -99);
                benchmark::DoNotOptimize (tree.getNumProperties());
            }
        }

        // Five trees an iteration. The cast turns the unsigned result of std::size into the signed
        // type that the counter takes.
        state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (std::size (typeWords)));
        state.SetLabel ("items = default trees");
    }
}

BENCHMARK (BM_FillFromLineMix);
BENCHMARK (BM_FillFromLineDefaultTree);
