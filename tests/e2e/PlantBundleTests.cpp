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

        /** The same without a display, as a headless host loads the plug-in. */
        juce::String runHostWithoutDisplay()
        {
            const auto noDisplay = E2e::ScopedDisplay::none();
            return runHost();
        }

        /** A document whose plant's script prints its level slider and then runs the given
            code; the plant's instrument plays at the slider's level. */
        void writeScriptedDocument (const juce::String& code)
        {
            folder.getChildFile ("gui").createDirectory();
            folder.getChildFile ("gui").getChildFile ("scripted.xml").replaceWithText (
                "<plant>\n<namespace>e2e</namespace>\n<name>scripted</name>\n<tamborncodescript>\n"
                "Tamborn.print ('rslider bounds(0, 0, 60, 60), channel(\"level\"), range(0, 1, 0.4)');\n" + code + "\n"
                "</tamborncodescript>\n"
                "<csoundcode>\ninstr 2\nklevel chnget \"s1_level\"\na1 oscili klevel, 330\nouts a1, a1\nendin\n</csoundcode>\n</plant>\n");
            folder.getChildFile ("Tamborn.csd").replaceWithText (
                "<Tamborn>\nform caption(\"Plant\") size(300, 200) import(\"gui/scripted.xml\")\n"
                "scripted bounds(10, 10, 120, 120), channel(\"s1_\"), namespace(\"e2e\")\n"
                "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                "ksmps = 32\nnchnls = 2\n0dbfs = 1\n</CsInstruments>\n<CsScore>\ni2 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");
        }

        E2e::ScratchFolder scratch { "tamborn_e2e_plant" };
        juce::File folder = scratch.folder;
        juce::File bundle = E2e::installBundleAs (folder, "Tamborn");
    };

    double valueOf (const juce::String& line, const juce::String& key)
    {
        return line.fromFirstOccurrenceOf (key + "=", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    }

    /** The first channel's line of the first render, or an empty text. */
    juce::String firstLevelLine (const juce::String& output)
    {
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith ("level instance=0 pass=first channel=0 "))
                return line;

        return {};
    }

    int occurrences (const juce::String& text, const juce::String& part)
    {
        int count = 0;
        for (auto at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;
        return count;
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

// A script that overflows the stack or fills memory ends in the plug-in's helper: the host
// renders the document with the lines the script printed before.
TEST_F (PlantBundle, ARunawayScriptFailsWithAnErrorAndTheHostPlaysOn)
{
    struct Case
    {
        const char* name;
        const char* code;
        const char* reason;
    };

    const Case cases[] = {
        { "recursion without end", "function deeper (n) { return deeper (n + 1) + 1; }\ndeeper (0);", "ran out of stack" },
        { "a string doubled for ever", "var text = 'x';\nfor (;;) text = text + text;", "out of memory" },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        writeScriptedDocument (test.code);
        const auto output = runHostWithoutDisplay();

        // The bundle's processor is made twice (scanned, then loaded), and each load says so once.
        EXPECT_GE (occurrences (output, "Tamborn Message: javaScript Error:"), 1) << output;
        EXPECT_EQ (occurrences (output, "Tamborn Message: javaScript Error:"), occurrences (output, test.reason)) << output;

        const auto line = firstLevelLine (output);
        ASSERT_TRUE (line.isNotEmpty()) << output;
        EXPECT_NEAR (valueOf (line, "peak"), 0.4, 0.02) << line;
        EXPECT_NEAR (valueOf (line, "frequency"), 330.0, 2.0) << line;
    }
}

// A bundle that lost its plant script helper still loads: the script fails with a console line.
TEST_F (PlantBundle, WithoutItsHelperTheScriptFailsAndTheHostPlaysOn)
{
    const auto helper = bundle.getChildFile ("Contents/x86_64-linux/tamborn-plant-helper");
    ASSERT_TRUE (helper.existsAsFile());
    ASSERT_TRUE (helper.deleteFile());
    writeScriptedDocument ({});

    const auto output = runHostWithoutDisplay();

    EXPECT_GE (occurrences (output, "plant scripts need their helper program"), 1) << output;
    EXPECT_TRUE (output.contains (helper.getFullPathName() + ": No such file or directory")) << output;
    EXPECT_EQ (occurrences (output, "Tamborn Message: javaScript Error:the plant script helper could not start"),
               occurrences (output, "plant scripts need their helper program")) << output;

    // Without the script's slider the level channel stays at 0.
    const auto line = firstLevelLine (output);
    ASSERT_TRUE (line.isNotEmpty()) << output;
    EXPECT_LT (valueOf (line, "peak"), 0.001) << line;
}
