// The plug-in's host parameters as a VST3 host sees them through tamborn-host.
#include "HostProcess.h"

namespace
{
    // Writes small documents beside a copied bundle, runs tamborn-host on them as a separate
    // process and checks the text it prints. A test calls writeDocument first, since the process
    // started by runHost takes its parameters from that document. The output then goes through
    // findLine, which picks one line and hands back its key=value pairs for comparison. runHost
    // expects exit code 0, so the test of a refused run calls E2e::runHost directly.
    class ParameterBundle : public testing::Test
    {
    protected:
        /** instrument is the body of instr 1; it may close it and define more instruments. */
        void writeDocument (const juce::String& guiLines, const juce::String& instrument, const juce::String& header = {},
                            const juce::String& score = "i1 0 3600")
        {
            // The template always adds the last endin, so an instrument text that defines more
            // instruments closes all but its last one. The header goes in before ksmps, where a
            // test can put its own sr line.
            folder.getChildFile ("Tamborn.csd").replaceWithText (
                "<Tamborn>\nform caption(\"Params\") size(300, 200)\n" + guiLines + "\n</Tamborn>\n"
                "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                + header + "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n" + instrument + "\nendin\n"
                "</CsInstruments>\n<CsScore>\n" + score + "\n</CsScore>\n</CsoundSynthesizer>\n");
        }

        /** The host's output; the exit code must be 0. */
        juce::String runHost (const juce::StringArray& extraArguments)
        {
            // The extra arguments come last: a test that passes --rate hands the host that option
            // twice, its own value after 48000.
            juce::StringArray arguments { "--plugin", bundle.getFullPathName(), "--rate", "48000", "--block", "256" };
            arguments.addArray (extraArguments);
            return E2e::outputOfSuccessfulRun (arguments);
        }

        /** key=value pairs of the first output line that starts with prefix and holds the pair. */
        static juce::StringPairArray findLine (const juce::String& output, const juce::String& prefix, const juce::String& pair)
        {
            for (const auto& line : juce::StringArray::fromLines (output))
            {
                // The spaces around the pair make it match whole words: "name=px" does not find
                // "name=px_x". The space added to the line lets its last word match too.
                if (! line.startsWith (prefix) || ! (line + " ").contains (" " + pair + " "))
                    continue;

                return E2e::valuesOf (line);
            }
            // The failure does not stop the test: the caller goes on with an empty array whose
            // numbers read as 0, so one missing line can bring several failures.
            ADD_FAILURE() << "no line " << prefix << " with " << pair << " in:\n" << output;
            return {};
        }

        /** The VST3 parameter ID the plug-in derives from a string ID. */
        static juce::String vst3Id (const juce::String& parameterId)
        {
            // VST3 leaves IDs above 0x7fffffff to the host, so the top bit of the hash is cleared:
            // a hash of -1 becomes 2147483647.
            return juce::String (static_cast<juce::uint32> (parameterId.hashCode()) & 0x7fffffffu);
        }

        // These three are initialised in the order they are declared, each from the one before, so
        // they must not be reordered. The scratch folder is destroyed last and deletes the bundle
        // and the document with it.
        E2e::ScratchFolder scratch { "tamborn_e2e_params" };
        juce::File folder = scratch.folder;
        juce::File bundle = E2e::installBundleAs (folder, "Tamborn");
    };
}

TEST_F (ParameterBundle, HostListsEachAutomatableWidgetWithItsIdAndRange)
{
    writeDocument ("rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 2, 0.5), valuePostfix(\"dB\")\n"
                   "hrange bounds(10, 80, 200, 20), channel(\"lo\", \"hi\"), range(100, 900, 200:800)\n"
                   "xypad bounds(80, 10, 100, 100), channel(\"px\", \"py\"), rangeX(0, 10, 5), rangeY(-1, 1, 0)\n"
                   "rslider bounds(10, 10, 60, 60), channel(\"private\"), automatable(0)\n"
                   "label bounds(10, 120, 60, 20), text(\"hello\")",
                   "a1 oscili chnget:k(\"gain\"), 440\nouts a1, a1");

    const auto output = runHost ({ "--list" });

    struct Row { const char* id; const char* name; const char* min; const char* max; };
    // A widget with two channels gives two parameters, each named after its channel, while its ID
    // is hashed from a suffixed string such as "lo_min".
    const Row rows[] = {
        { "gain", "gain", "0.000dB", "2.000dB" },
        { "lo_min", "lo", "100.000", "900.000" },
        { "lo_max", "hi", "100.000", "900.000" },
        { "px_x", "px", "0.000", "10.000" },
        { "px_y", "py", "-1.000", "1.000" },
    };

    juce::StringArray listedIds;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        const auto values = findLine (output, "parameter ", "id=" + vst3Id (row.id));
        EXPECT_EQ (values["name"], row.name);
        EXPECT_EQ (values["min"], row.min);
        EXPECT_EQ (values["max"], row.max);
        listedIds.add (values["index"]);
    }
    EXPECT_EQ (listedIds, juce::StringArray ({ "0", "1", "2", "3", "4" })) << "in the document's order";

    // Defaults and values are printed normalised, unlike min and max: 0.5 in 0 to 2 is 0.25, and 5
    // in 0 to 10 is 0.5.
    EXPECT_FLOAT_EQ (findLine (output, "parameter ", "name=gain")["default"].getFloatValue(), 0.25f);
    EXPECT_FLOAT_EQ (findLine (output, "parameter ", "name=px")["value"].getFloatValue(), 0.5f);
    EXPECT_FALSE (output.contains ("name=private")) << output;
}

TEST_F (ParameterBundle, AutomatingAParameterChangesTheRenderedLevel)
{
    writeDocument ("rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.5)\n"
                   "rslider bounds(80, 10, 60, 60), channel(\"pitch\"), range(200, 1000, 440)",
                   "kamp chnget \"amp\"\nkcps chnget \"pitch\"\na1 oscili kamp, kcps\nouts a1, a1");

    struct Case { const char* amp; const char* pitch; double peak, frequency; };
    // The options take normalised values: pitch=0.5 is 200 + 0.5 * 800 = 600 Hz and pitch=0.1 is
    // 280 Hz. For amp, with its range of 0 to 1, both scales agree.
    const Case cases[] = {
        { "amp=0.2", "pitch=0.5", 0.2, 600.0 },
        { "amp=0.9", "pitch=0.1", 0.9, 280.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amp);
        const auto output = runHost ({ "--seconds", "0.5", "--set-param-after", c.amp, "--set-param-after", c.pitch });

        // The first pass plays the document's values; the host then moves the parameters.
        const auto before = findLine (output, "level instance=0 pass=first", "channel=0");
        EXPECT_NEAR (before["peak"].getDoubleValue(), 0.5, 0.02);
        EXPECT_NEAR (before["frequency"].getDoubleValue(), 440.0, 3.0);

        const auto after = findLine (output, "level instance=0 pass=after", "channel=0");
        EXPECT_NEAR (after["peak"].getDoubleValue(), c.peak, 0.02);
        EXPECT_NEAR (after["frequency"].getDoubleValue(), c.frequency, c.frequency * 0.01);
    }
}

TEST_F (ParameterBundle, AnUnknownParameterNameStopsTheRunAndListsTheKnownOnes)
{
    writeDocument ("rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.5)\n"
                   "rslider bounds(80, 10, 60, 60), channel(\"pitch\"), range(200, 1000, 440)",
                   "kamp chnget \"amp\"\nkcps chnget \"pitch\"\na1 oscili kamp, kcps\nouts a1, a1");

    // Names match exactly: a change of letter case is a misspelling too.
    for (const auto* option : { "--set-param", "--set-param-after" })
    {
        for (const auto* misspelt : { "ampp", "Pitch" })
        {
            SCOPED_TRACE (juce::String (option) + " " + misspelt);
            // The valid amp=0.2 goes along to show that one known name does not let the run
            // continue.
            const auto run = E2e::runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.1",
                                             "--set-param", "amp=0.2", option, juce::String (misspelt) + "=0.5" });

            EXPECT_EQ (run.exitCode, 2) << run.output;
            EXPECT_TRUE (run.output.contains ("error: no parameter \"" + juce::String (misspelt) + "\"")) << run.output;
            EXPECT_TRUE (run.output.contains ("its parameters are: \"amp\", \"pitch\"")) << run.output;
            EXPECT_FALSE (run.output.contains ("\"MIDI CC 0|0\"")) << "the controllers are counted, not listed";
            // This holds for --set-param-after as well: the name must be refused before the first
            // pass, not when its value is due.
            EXPECT_FALSE (run.output.contains ("level instance=")) << "nothing is rendered:\n" << run.output;
        }
    }
}

TEST_F (ParameterBundle, NamesWithOneHashAndStringItemsAreListedApart)
{
    // "e1" and "co" have one string hash.
    writeDocument ("rslider bounds(10, 10, 60, 60), channel(\"e1\")\n"
                   "rslider bounds(80, 10, 60, 60), channel(\"co\")\n"
                   "combobox bounds(10, 80, 100, 25), channel(\"colour\"), channelType(\"string\"), "
                   "text(\"Red\", \"Green\", \"Blue\"), value(\"Green\")",
                   "a1 oscili 0.1, 440\nouts a1, a1");

    const auto output = runHost ({ "--list" });
    const auto e1 = findLine (output, "parameter ", "name=e1");
    const auto co = findLine (output, "parameter ", "name=co");
    // Both names hash to 3180 (101 * 31 + 49 and 99 * 31 + 111), so vst3Id alone would give them
    // the same ID. "co" sorts before "e1" and keeps 3180, although the document lists it second.
    EXPECT_NE (e1["id"], co["id"]);
    EXPECT_EQ (co["id"], vst3Id ("co")) << "the first of the sorted names keeps its number";

    const auto colour = findLine (output, "parameter ", "name=colour");
    // The ends are the first and last items as written; sorted by name they would be the other way
    // round.
    EXPECT_EQ (colour["min"], "Red");
    EXPECT_EQ (colour["max"], "Blue");
}

TEST_F (ParameterBundle, WhatTheOrchestraSetsAtITimeStandsAndTheHostsRateSetsThePitch)
{
    // The slider starts at 0.1; the orchestra sets 0.6 at i-time. The document asks for 44.1 kHz.
    writeDocument ("rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.1)",
                   "chnset 0.6, \"amp\"\nendin\ninstr 2\na1 oscili chnget:k(\"amp\"), 440\nouts a1, a1",
                   "sr = 44100\n", "i1 0 0\ni2 0 3600");

    for (const auto* rate : { "44100", "48000", "96000" })
    {
        SCOPED_TRACE (rate);
        const auto output = runHost ({ "--rate", rate, "--seconds", "0.5" });
        const auto level = findLine (output, "level instance=0 pass=first", "channel=0");
        // A peak near 0.1 would mean that the slider's starting value had overwritten what instr 1
        // set.
        EXPECT_NEAR (level["peak"].getDoubleValue(), 0.6, 0.02);
        // Had the orchestra kept its own 44100 while the host played at 96000, the tone would come
        // out near 958 Hz. The 44100 round cannot show this, as both rates agree there.
        EXPECT_NEAR (level["frequency"].getDoubleValue(), 440.0, 3.0);
    }
}
