// Host state saved and restored by separate runs of tamborn-host, as a host saves a session.
#include "HostProcess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <string>

namespace
{
    class StateBundle : public testing::Test
    {
    protected:
        /** A sine whose level is the slider "amp", starting at its default. */
        void writeDocument (double defaultLevel)
        {
            folder.getChildFile ("Tamborn.csd").replaceWithText (
                "<Tamborn>\nform caption(\"State\") size(300, 200)\n"
                "rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, " + juce::String (defaultLevel) + ")\n"
                "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                "instr 1\nkamp chnget \"amp\"\na1 oscili kamp, 440\nouts a1, a1\nendin\n"
                "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");
        }

        /** The peak of the first channel that the host printed; the exit code must be 0. */
        double runHost (const juce::StringArray& extraArguments, const juce::String& rate = "48000")
        {
            juce::StringArray arguments { "--plugin", bundle.getFullPathName(), "--rate", rate,
                                          "--block", "256", "--seconds", "0.3" };
            arguments.addArray (extraArguments);

            const auto output = E2e::outputOfSuccessfulRun (arguments);

            for (const auto& line : juce::StringArray::fromLines (output))
                if (line.startsWith ("level instance=0 pass=first channel=0 "))
                    return line.fromFirstOccurrenceOf ("peak=", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();

            ADD_FAILURE() << "no level line in:\n" << output;
            return -1.0;
        }

        /** The plug-in's own state bytes inside the host's file: XML holding the component state as base 64. */
        std::string savedBytes() const
        {
            juce::MemoryBlock file, component;
            EXPECT_TRUE (stateFile.loadFileAsData (file));

            if (auto xml = juce::AudioProcessor::getXmlFromBinary (file.getData(), static_cast<int> (file.getSize())))
                if (auto* element = xml->getChildByName ("IComponent"))
                    component.fromBase64Encoding (element->getAllSubText());

            return { static_cast<const char*> (component.getData()), component.getSize() };
        }

        void writeSavedBytes (const std::string& bytes) const
        {
            juce::MemoryBlock file;
            EXPECT_TRUE (stateFile.loadFileAsData (file));
            auto xml = juce::AudioProcessor::getXmlFromBinary (file.getData(), static_cast<int> (file.getSize()));
            ASSERT_NE (xml, nullptr);
            auto* element = xml->getChildByName ("IComponent");
            ASSERT_NE (element, nullptr);

            element->deleteAllTextElements();
            element->addTextElement (juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding());
            file.reset();
            juce::AudioProcessor::copyXmlToBinary (*xml, file);
            stateFile.replaceWithData (file.getData(), file.getSize());
        }

        E2e::ScratchFolder scratch { "tamborn_e2e_state" };
        juce::File folder = scratch.folder;
        juce::File bundle = E2e::installBundleAs (folder, "Tamborn");
        juce::File stateFile = folder.getChildFile ("state.bin");
    };
}

TEST_F (StateBundle, SavedValuesComeBackInAFreshInstanceAlsoAtAnotherRate)
{
    writeDocument (0.25);
    EXPECT_NEAR (runHost ({ "--save-state", stateFile.getFullPathName() }), 0.25, 0.02);
    EXPECT_NE (savedBytes().find ("\"amp\": 0.25"), std::string::npos);

    // The document now starts louder: only the restored state brings the saved level back.
    writeDocument (0.5);
    EXPECT_NEAR (runHost ({}), 0.5, 0.02);
    EXPECT_NEAR (runHost ({ "--load-state", stateFile.getFullPathName() }), 0.25, 0.02);
    EXPECT_NEAR (runHost ({ "--load-state", stateFile.getFullPathName() }, "44100"), 0.25, 0.02);
}

TEST_F (StateBundle, GarbageAndTruncatedStatesAreIgnored)
{
    writeDocument (0.25);
    runHost ({ "--save-state", stateFile.getFullPathName() });
    const auto saved = savedBytes();
    writeDocument (0.5);

    // The host wraps our text in its own chunk: damage the text inside and keep its length.
    const auto start = saved.find ("{\n    \"daw state\"");
    const auto end = saved.find ('\0', start);
    ASSERT_NE (start, std::string::npos);
    ASSERT_NE (end, std::string::npos);

    auto truncated = saved;
    std::fill (truncated.begin() + static_cast<std::ptrdiff_t> ((start + end) / 2), truncated.begin() + static_cast<std::ptrdiff_t> (end), '\0');
    auto garbage = saved;
    std::fill (garbage.begin() + static_cast<std::ptrdiff_t> (start), garbage.begin() + static_cast<std::ptrdiff_t> (end), '\x7f');

    for (const auto& blob : { truncated, garbage, saved.substr (0, start + 10) })
    {
        writeSavedBytes (blob);
        EXPECT_NEAR (runHost ({ "--load-state", stateFile.getFullPathName() }), 0.5, 0.02);
    }

    // Damage the host's own wrapping too.
    stateFile.replaceWithText ("\x01\x02garbage");
    EXPECT_NEAR (runHost ({ "--load-state", stateFile.getFullPathName() }), 0.5, 0.02);
}
