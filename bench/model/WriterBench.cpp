/*
 * Times two ways of turning a widget node back into text: updating a whole line after its bounds
 * moved, and writing a single identifier. Both fill the node from a sample line before the timed
 * loop, so parsing is not measured.
 */
#include "WidgetLineWriter.h"

#include <benchmark/benchmark.h>

namespace
{
    const char* const benchLines[] {
        "rslider bounds(10, 10, 60, 60) channel(\"cutoff\") range(20, 20000, 1000, 0.3, 1) text(\"Cutoff\") trackerColour(255, 128, 0)",
        "button bounds(10, 240, 80, 30) channel(\"trigger\") text(\"Off\", \"On\") colour:1(0, 255, 0) imgFile(\"On\", \"on.png\") imgFile(\"Off\", \"off.png\")",
        "gentable bounds(10, 540, 300, 100) tableNumber(1) ampRange(-1, 1, 1, 0.01) tableColour:0(255, 0, 0) sampleRange(0, 1024)",
        "xypad bounds(250, 200, 200, 200) channel(\"x\", \"y\") rangeX(0, 1, 0.5) rangeY(0, 100, 25) ballColour(255, 0, 0)",
    };

    // A plant's widget line moved and rewritten, as plant expansion does for every line.
    void rewriteMovedLine (benchmark::State& state)
    {
        // The benchmark's argument is an index into benchLines, so the DenseRange at the
        // registration must match the array's four entries.
        const juce::String line (benchLines[state.range (0)]);
        juce::ValueTree node ("WidgetFromLine_0");
        WidgetTree::fillFromLine (node, line, 12);
        // Moves the node away from its text: the slider's bounds (10, 10, 60, 60) become (110, 60,
        // 60, 60), while line keeps the old numbers.
        WidgetTree::setBounds (node, WidgetTree::getBounds (node).translated (100, 50));

        for (auto _ : state)
            benchmark::DoNotOptimize (WidgetTree::updateLineText (node, line));
    }

    void writeOneIdentifier (benchmark::State& state)
    {
        juce::ValueTree node ("WidgetFromLine_0");
        WidgetTree::fillFromLine (node, benchLines[0], 12);

        for (auto _ : state)
            benchmark::DoNotOptimize (WidgetTree::identifierText (node, "trackerColour"));
    }
}

BENCHMARK (rewriteMovedLine)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK (writeOneIdentifier)->Unit (benchmark::kMicrosecond);
