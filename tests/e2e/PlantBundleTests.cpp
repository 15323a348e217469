// A document beside the bundle whose sound comes from a plant file it imports.
#include "HostProcess.h"

namespace
{
    class PlantBundle : public testing::Test
    {
    protected:
        /** The host's output for a short render of the bundle. */
        juce::String runHost()
        {
            return E2e::outputOfSuccessfulRun ({ "--plugin", bundle.getFullPathName(), "--rate", "48000",
                                                 "--block", "256", "--seconds", "0.5" });
        }

        E2e::ScratchFolder scratch { "tamborn_e2e_plant" };
        juce::File folder = scratch.folder;
        juce::File bundle = E2e::installBundleAs (folder, "Tamborn");
    };

    double valueOf (const juce::String& line, const juce::String& key)
    {
        return line.fromFirstOccurrenceOf (key + "=", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    }
}

TEST_F (PlantBundle, ThePlantsOrchestraCodePlays)
{
    folder.getChildFile ("gui").getChildFile ("strip.xml").create();
    folder.getChildFile ("gui").getChildFile ("strip.xml").replaceWithText (
        "<plant>\n<namespace>e2e</namespace>\n<name>strip</name>\n<tamborncode>\n"
        "rslider bounds(0, 0, 60, 60), channel(\"level\"), range(0, 1, 0.4)\n</tamborncode>\n"
        "<csoundcode>\ninstr 2\nklevel chnget \"s1_level\"\na1 oscili klevel, 330\nouts a1, a1\nendin\n</csoundcode>\n</plant>\n");
    folder.getChildFile ("Tamborn.csd").replaceWithText (
        "<Tamborn>\nform caption(\"Plant\") size(300, 200) import(\"gui/strip.xml\")\n"
        "strip bounds(10, 10, 120, 120), channel(\"s1_\"), namespace(\"e2e\")\n"
        "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
        "ksmps = 32\nnchnls = 2\n0dbfs = 1\n</CsInstruments>\n<CsScore>\ni2 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");

    const auto output = runHost();

    bool found = false;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (! line.startsWith ("level instance=0 pass=first channel=0 "))
            continue;

        found = true;
        // The plant's slider starts the channel at its default, which sets the level.
        EXPECT_NEAR (valueOf (line, "peak"), 0.4, 0.02) << line;
        EXPECT_NEAR (valueOf (line, "frequency"), 330.0, 2.0) << line;
    }
    EXPECT_TRUE (found) << output;
}
