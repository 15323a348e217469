// Opens the editor of a 500-widget document in tamborn-host with audio playing, and the editor
// of the bare plug-in built beside this program, in alternating runs. Each host measures itself
// while nothing changes: the CPU time of all its threads but the audio thread, the wake-ups of
// its main thread, and the time from asking for the editor to the first pixels it shows. The
// plug-in's figures are reported as ratios of the bare plug-in's of the same round.
//   IdleEditorBench [--rounds 6] [--seconds 10] [--bundle Other.vst3]
// (--bundle: another build of the plug-in's bundle in place of the one built with this program)
#include <juce_core/juce_core.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
    constexpr int widgetCount = 500;

    juce::String documentText()
    {
        // The order matches the bare plug-in's components, which also go by the index modulo four:
        // slider, button, combo box, check box.
        static const char* const kinds[] { "rslider", "button", "combobox", "checkbox" };
        juce::String gui ("form caption(\"IdleBench\") size(1800, 1420)\n");
        for (int i = 0; i < widgetCount; ++i)
        {
            gui << kinds[i % 4] << " bounds(" << 10 + (i % 25) * 70 << ", " << 10 + (i / 25) * 70 << ", 60, 60), channel(\"w" << i << "\")";
            // Gives each combo box the same three entries as the bare plug-in's. The line break is
            // added only after this, so that a widget stays on one line.
            if (i % 4 == 2)
                gui << ", items(\"One\", \"Two\", \"Three\")";
            gui << "\n";
        }

        // The single note lasts 3600 seconds, so audio keeps playing for as long as a run of
        // ordinary length measures.
        return "<Tamborn>\n" + gui + "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
               "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\na1 oscili 0.5, 440\nouts a1, a1\nendin\n</CsInstruments>\n"
               "<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    }

    struct Figures
    {
        double cpuPercent = 0.0;
        double wakeupsPerSecond = 0.0;
        double firstPaintMs = 0.0;
    };

    // Runs the host once and reads its figures from the output line that starts with "idle ".
    // Returns nothing if the host does not start, or if no such line gives a positive number of
    // seconds.
    std::optional<Figures> runHost (const juce::File& bundle, double seconds)
    {
        juce::ChildProcess host;
        const juce::StringArray command { TAMBORN_HOST_PATH, "--plugin", bundle.getFullPathName(), "--seconds", "0.1",
                                          "--rate", "48000", "--block", "256", "--idle-editor", juce::String (seconds) };
        if (! host.start (command, juce::ChildProcess::wantStdOut))
            return std::nullopt;

        // Reads until the output closes and only then waits. In the other order a host that filled
        // the pipe would block on writing, and the wait would run to its limit.
        const auto output = host.readAllProcessOutput();
        host.waitForProcessToFinish (10000);

        for (const auto& line : juce::StringArray::fromLines (output))
        {
            if (! line.startsWith ("idle "))
                continue;

            juce::StringPairArray values;
            // Splits a line such as "idle seconds=10 cpu-ms=50" into keys and values. The leading
            // word has no equals sign and becomes a key with an empty value, which nobody asks
            // for.
            for (const auto& token : juce::StringArray::fromTokens (line, " ", {}))
                values.set (token.upToFirstOccurrenceOf ("=", false, false), token.fromFirstOccurrenceOf ("=", false, false));

            // A missing key reads as 0, so this test also catches a line without the seconds,
            // ahead of the divisions below.
            const auto measured = values["seconds"].getDoubleValue();
            if (measured <= 0.0)
                break;

            // Milliseconds over seconds, as a percentage, is 100 * ms / (1000 * s), hence the 10:
            // 50 ms of CPU time in 10 s is 0.5 %. The wake-ups become a rate, while the first
            // paint is a single time and stays as it is.
            return Figures { values["cpu-ms"].getDoubleValue() / (10.0 * measured),
                             values["main-wakeups"].getDoubleValue() / measured,
                             values["first-paint-ms"].getDoubleValue() };
        }

        std::cerr << "no measurement from " << bundle.getFileName() << ":\n" << output << std::endl;
        return std::nullopt;
    }

    // Picks the nearest element without interpolating. Of six values, 0.5 gives index 3, 0.25
    // index 1 and 0.75 index 4. The list must not be empty; main ensures this by running at least
    // one round.
    double quantile (std::vector<double> values, double q)
    {
        std::sort (values.begin(), values.end());
        return values[static_cast<size_t> (q * static_cast<double> (values.size() - 1) + 0.5)];
    }

    void report (const char* label, const char* unit, const std::vector<double>& plugin, const std::vector<double>& bare)
    {
        std::vector<double> ratios;
        // Both lists must have the same length, with the same round at the same index. The median
        // of these ratios need not equal the ratio of the two medians printed at the end of the
        // line.
        for (size_t i = 0; i < plugin.size(); ++i)
            ratios.push_back (plugin[i] / bare[i]);

        std::cout << std::fixed << std::setprecision (3) << label << ": ratio median " << quantile (ratios, 0.5)
                  << ", quartiles " << quantile (ratios, 0.25) << " to " << quantile (ratios, 0.75) << ", range "
                  << quantile (ratios, 0.0) << " to " << quantile (ratios, 1.0) << " (plug-in " << std::setprecision (1)
                  << quantile (plugin, 0.5) << unit << ", bare " << quantile (bare, 0.5) << unit << ", medians of "
                  << ratios.size() << " rounds)\n";
    }
}

int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto option = [&arguments] (const char* name, double fallback)
    {
        const auto index = arguments.indexOf (name);
        // Falls back if the option is absent or is the last argument, with no value after it.
        return index >= 0 && index + 1 < arguments.size() ? arguments[index + 1].getDoubleValue() : fallback;
    };
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one round to
    // report.
    const auto rounds = juce::jmax (1, static_cast<int> (option ("--rounds", 6)));
    const auto seconds = juce::jmax (1.0, option ("--seconds", 10.0));
    const auto bundleIndex = arguments.indexOf ("--bundle");
    // A relative path is taken from the working directory, and an absolute one is used as given.
    const auto builtBundle = bundleIndex >= 0 ? juce::File::getCurrentWorkingDirectory().getChildFile (arguments[bundleIndex + 1])
                                              : juce::File (TAMBORN_BUNDLE_PATH);

    // A name not yet in use, so the copy starts in an empty folder and the later deletion removes
    // nothing else.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tamborn_idle_bench", {});
    folder.createDirectory();
    const auto pluginBundle = folder.getChildFile ("IdleBench.vst3");
    builtBundle.copyDirectoryTo (pluginBundle);
    const auto modules = pluginBundle.getChildFile ("Contents/x86_64-linux");
    // The module inside a VST3 bundle carries the bundle's name, so renaming the bundle means
    // renaming this too. The document written next has the same base name and lies beside the
    // bundle.
    modules.getChildFile ("Tamborn.so").moveFileTo (modules.getChildFile ("IdleBench.so"));
    folder.getChildFile ("IdleBench.csd").replaceWithText (documentText());
    const juce::File bareBundle (BARE_BUNDLE_PATH);

    std::vector<Figures> plugin, bare;
    for (int round = 0; round < rounds; ++round)
    {
        // Each goes first in every other round.
        std::optional<Figures> first, second;
        // Here first is the plug-in's result and second the bare one's, whichever ran earlier. The
        // comma operator runs the two hosts one after the other, from left to right.
        if (round % 2 == 0)
            first = runHost (pluginBundle, seconds), second = runHost (bareBundle, seconds);
        else
            second = runHost (bareBundle, seconds), first = runHost (pluginBundle, seconds);

        // One failed run ends the program without a report, even if earlier rounds succeeded.
        if (! first || ! second)
        {
            folder.deleteRecursively();
            return 1;
        }

        // Both are added together, which keeps the two lists paired by round for report.
        plugin.push_back (*first);
        bare.push_back (*second);
        std::cout << "round " << round + 1 << ": plug-in cpu " << first->cpuPercent << " % wake-ups " << first->wakeupsPerSecond
                  << "/s first paint " << first->firstPaintMs << " ms; bare cpu " << second->cpuPercent << " % wake-ups "
                  << second->wakeupsPerSecond << "/s first paint " << second->firstPaintMs << " ms" << std::endl;
    }

    folder.deleteRecursively();

    // Gathers one field of every round, chosen by a pointer to member, in round order.
    const auto column = [] (const std::vector<Figures>& figures, double Figures::*member)
    {
        std::vector<double> values;
        for (const auto& figure : figures)
            values.push_back (figure.*member);
        return values;
    };

    report ("CPU of all threads but the audio thread", " %", column (plugin, &Figures::cpuPercent), column (bare, &Figures::cpuPercent));
    report ("main-thread wake-ups a second", "/s", column (plugin, &Figures::wakeupsPerSecond), column (bare, &Figures::wakeupsPerSecond));
    report ("time to the editor's first paint", " ms", column (plugin, &Figures::firstPaintMs), column (bare, &Figures::firstPaintMs));
    return 0;
}
