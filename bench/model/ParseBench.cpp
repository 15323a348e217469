/*
 * Times WidgetTree::parseIdentifiers on the text of twenty sample lines in two ways: line by line,
 * with a new node for each, and as one joined line parsed into a single node. Both benchmarks read
 * the same table and prepare their strings before the timed loop. Making the node is inside the
 * loop, so its small cost is part of both results.
 */
#include <WidgetTree.h>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace
{
    // The identifier text of a typical GUI section, after each line's type word.
    const std::vector<std::pair<const char*, const char*>>& typicalLines()
    {
        // Built on the first call and kept until the program ends, so the returned reference and
        // the literal pointers in it stay valid for callers. Both benchmarks read this table, so
        // an added or changed entry shifts the results of both.
        static const std::vector<std::pair<const char*, const char*>> lines {
            { "form", "caption(\"Synth\") size(800, 400) colour(58, 58, 58) pluginId(\"tmb1\") guiMode(\"queue\")" },
            { "rslider", "bounds(10, 10, 60, 60) channel(\"cutoff\") range(20, 20000, 1000, 0.5, 0.01) text(\"Cutoff\") trackerColour(255, 128, 0)" },
            { "rslider", "bounds(80, 10, 60, 60) channel(\"res\") range(0, 1, 0.2) text(\"Res\") textColour(200, 200, 200) valueTextBox(1)" },
            { "hslider", "bounds(10, 80, 200, 30) channel(\"gain\") range(0, 1, 0.7, 1, 0.001) text(\"Gain\") popupPostfix(\" dB\")" },
            { "vslider", "bounds(220, 80, 30, 120) channel(\"mix\") range(0, 100, 50, 1, 1) colour(\"red\") outlineColour(0, 0, 0, 128)" },
            { "button", "bounds(10, 120, 80, 30) channel(\"trigger\") text(\"Off\", \"On\") colour:0(50, 50, 50) colour:1(0, 200, 0) latched(1)" },
            { "checkbox", "bounds(100, 120, 20, 20) channel(\"bypass\") value(0) colour(\"lime\") radioGroup(\"fx\")" },
            { "combobox", "bounds(130, 120, 100, 25) channel(\"wave\") items(\"Sine\", \"Saw\", \"Square\", \"Triangle\") value(1)" },
            { "label", "bounds(10, 160, 200, 20) text(\"Oscillator section\") fontColour(255, 255, 255) align(\"left\") fontStyle(\"bold\")" },
            { "groupbox", "bounds(0, 200, 400, 150) text(\"Envelope\") colour(40, 40, 40) outlineThickness(2) corners(5)" },
            { "rslider", "bounds(10, 230, 50, 50) channel(\"att\") range(0.001, 5, 0.01, 0.3, 0.001) text(\"A\")" },
            { "rslider", "bounds(70, 230, 50, 50) channel(\"dec\") range(0.001, 5, 0.2, 0.3, 0.001) text(\"D\")" },
            { "rslider", "bounds(130, 230, 50, 50) channel(\"sus\") range(0, 1, 0.7) text(\"S\")" },
            { "rslider", "bounds(190, 230, 50, 50) channel(\"rel\") range(0.001, 8, 0.5, 0.3, 0.001) text(\"R\")" },
            { "gentable", "bounds(250, 230, 140, 100) tableNumber(1) ampRange(-1, 1, 1) tableColour:0(0, 200, 255) identChannel(\"tabIdent\")" },
            { "keyboard", "bounds(0, 350, 800, 50) middleC(4) keyWidth(16) whiteNoteColour(240, 240, 240) blackNoteColour(20, 20, 20)" },
            { "xypad", "bounds(420, 10, 200, 200) channel(\"x\", \"y\") rangeX(0, 1, 0.5) rangeY(0, 1, 0.5) ballColour(255, 0, 0)" },
            { "nslider", "bounds(420, 220, 60, 25) channel(\"bpm\") range(40, 240, 120, 1, 1) fontColour(0, 0, 0)" },
            { "signaldisplay", "bounds(490, 220, 300, 120) signalVariable(\"aOut\") displayType(\"waveform\") updateRate(50) colour(0, 255, 128)" },
            { "encoder", "bounds(630, 10, 60, 60) channel(\"detune\") min(-100) max(100) increment(0.5) value(0) my_data(1, 2, 3)" },
        };

        return lines;
    }

    juce::ValueTree makeNode (const char* type)
    {
        // A ValueTree is a counted handle to shared data, so returning it by value copies no
        // properties. The null argument means that no undo manager records the change.
        juce::ValueTree node ("widget");
        node.setProperty (PropertyIds::type, juce::String (type), nullptr);
        return node;
    }

    void parseTypicalLines (benchmark::State& state)
    {
        // The texts become juce::String here so that the conversion is not timed. The type words
        // stay plain pointers into the static table.
        std::vector<std::pair<const char*, juce::String>> lines;

        for (auto& [type, text] : typicalLines())
            lines.emplace_back (type, juce::String (text));

        for (auto _ : state)
        {
            for (auto& [type, text] : lines)
            {
                // A new node for every line keeps properties set by one line, or by the previous
                // iteration, from being there when the next is parsed.
                auto node = makeNode (type);
                WidgetTree::parseIdentifiers (node, text);
                // Using the property count keeps the compiler from treating the parse result as
                // unused.
                benchmark::DoNotOptimize (node.getNumProperties());
            }
        }

        // One item is one line: 1000 iterations over the twenty lines count as 20000 items, so the
        // reported rate is lines per second.
        state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (lines.size()));
    }

    void parseOneLongLine (benchmark::State& state)
    {
        juce::StringArray groups;

        for (auto& [type, text] : typicalLines())
            groups.add (text);

        // Twenty lines' groups written as one line, overriding each other as a long line does.
        const auto text = groups.joinIntoString (" ");

        for (auto _ : state)
        {
            // The node has a single type although the groups come from many kinds of widget.
            // Nineteen of the twenty lines carry a bounds group, so this one node meets bounds
            // nineteen times in a pass.
            auto node = makeNode ("rslider");
            WidgetTree::parseIdentifiers (node, text);
            benchmark::DoNotOptimize (node.getNumProperties());
        }

        // An item here is the whole joined text, so this rate compares with parseTypicalLines only
        // after multiplying by twenty. The byte rate does not depend on how the text is split, but
        // it includes the joining spaces.
        state.SetItemsProcessed (state.iterations());
        state.SetBytesProcessed (state.iterations() * text.getNumBytesAsUTF8());
    }
}

BENCHMARK (parseTypicalLines);
BENCHMARK (parseOneLongLine);
