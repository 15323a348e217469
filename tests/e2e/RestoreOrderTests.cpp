// Host state and parameters in the orders hosts take when they open a session: activation
// before the restore, a restore with the editor open, a rate change between two renders.
// tamborn-host hands the parameter changes the plug-in reports back to it, as a host's lanes take them.
#include "HostProcess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <stdlib.h>

namespace
{
    class RestoreOrder : public testing::Test
    {
    protected:
        /** A document whose two outputs carry what the instrument body computes as aleft and aright. */
        void writeDocument (const juce::String& widgets, const juce::String& body, int ksmps = 32)
        {
            folder.getChildFile ("Tamborn.csd").replaceWithText (
                "<Tamborn>\nform caption(\"Restore\") size(400, 300)\n" + widgets + "\n</Tamborn>\n"
                "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                "ksmps = " + juce::String (ksmps) + "\nnchnls = 2\n0dbfs = 1\n"
                "instr 1\n" + body + "\nouts aleft, aright\nendin\n"
                "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");
        }

        /** The host's output; the run must succeed. */
        juce::String run (const juce::String& steps, const juce::String& block = "256")
        {
            return E2e::outputOfSuccessfulRun ({ "--plugin", bundle.getFullPathName(), "--block", block, "--seconds", "0.2",
                                                 "--load-state", stateFile.getFullPathName(),
                                                 "--save-state", savedFile.getFullPathName(), "--steps", steps });
        }

        /** The peak of an output in the render of a step (pass sN). */
        static double peakOf (const juce::String& output, const juce::String& pass, int channel = 0)
        {
            const auto start = "level instance=0 pass=" + pass + " channel=" + juce::String (channel) + " ";
            for (const auto& line : juce::StringArray::fromLines (output))
                if (line.startsWith (start))
                    return E2e::valuesOf (line)["peak"].getDoubleValue();

            ADD_FAILURE() << "no " << start << "in:\n" << output;
            return -1.0;
        }

        /** Makes the state file hold the plug-in's state text json, as a host's session file would. */
        void writeState (const juce::String& json)
        {
            E2e::outputOfSuccessfulRun ({ "--plugin", bundle.getFullPathName(), "--seconds", "0",
                                          "--save-state", stateFile.getFullPathName() });
            juce::MemoryBlock file;
            ASSERT_TRUE (stateFile.loadFileAsData (file));
            auto xml = juce::AudioProcessor::getXmlFromBinary (file.getData(), static_cast<int> (file.getSize()));
            ASSERT_NE (xml, nullptr);
            auto* element = xml->getChildByName ("IComponent");
            ASSERT_NE (element, nullptr);

            juce::MemoryOutputStream text;
            text.writeString (json);
            element->deleteAllTextElements();
            element->addTextElement (text.getMemoryBlock().toBase64Encoding());
            file.reset();
            juce::AudioProcessor::copyXmlToBinary (*xml, file);
            ASSERT_TRUE (stateFile.replaceWithData (file.getData(), file.getSize()));
        }

        /** The plug-in's state text in the file the last run saved. */
        juce::String savedText() const
        {
            juce::MemoryBlock file, component;
            EXPECT_TRUE (savedFile.loadFileAsData (file));
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (file.getData(), static_cast<int> (file.getSize())))
                if (auto* element = xml->getChildByName ("IComponent"))
                    component.fromBase64Encoding (element->getAllSubText());
            return juce::String::fromUTF8 (static_cast<const char*> (component.getData()), static_cast<int> (component.getSize()));
        }

        /** An entry of the state the last run saved. */
        juce::var savedEntry (const juce::String& channel) const
        {
            return juce::JSON::parse (savedText())["daw state"][juce::Identifier (channel)];
        }

        static juce::String stateOf (const juce::String& entries)
        {
            return "{\"daw state\": {" + entries + "}, \"dummy\": {\"dummy\": \"dummy\"}}";
        }

        E2e::ScratchFolder scratch { "tamborn_e2e_restore" };
        juce::File folder = scratch.folder;
        juce::File bundle = E2e::installBundleAs (folder, "Tamborn");
        juce::File stateFile = folder.getChildFile ("state.bin");
        juce::File savedFile = folder.getChildFile ("saved.bin");
        const juce::StringArray rates { "44100", "48000" };

        static constexpr const char* knobBody = "kamp chnget \"amp\"\naleft oscili kamp, 440\naright = aleft";
        static constexpr const char* knob = "rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.1)";
    };
}

TEST_F (RestoreOrder, StateRestoredAfterActivationStandsAtEveryRate)
{
    writeDocument (knob, knobBody);
    writeState (stateOf ("\"amp\": 0.7"));

    // The host reads the state at creation, activates, restores its session and plays.
    for (const auto& rate : { "44100", "48000", "96000" })
    {
        const auto output = run (juce::String ("get-state,prepare:") + rate + ",load,render,loop:1,render,save");
        EXPECT_NEAR (peakOf (output, "s4"), 0.7, 0.01) << rate;
        EXPECT_NEAR (peakOf (output, "s6"), 0.7, 0.01) << rate;
        EXPECT_NEAR (static_cast<double> (savedEntry ("amp")), 0.7, 0.001) << rate << savedText();
    }

    // The host changes rate between two renders, and then sets the knob itself.
    const auto output = run ("get-state,prepare:44100,load,render,prepare:48000,render,loop:0.5,set:amp=0.4,prepare:96000,render,save");
    EXPECT_NEAR (peakOf (output, "s4"), 0.7, 0.01);
    EXPECT_NEAR (peakOf (output, "s6"), 0.7, 0.01);
    EXPECT_NEAR (peakOf (output, "s10"), 0.4, 0.01);
    EXPECT_NEAR (static_cast<double> (savedEntry ("amp")), 0.4, 0.001) << savedText();
}

TEST_F (RestoreOrder, TwoWidgetsOnOneChannelKeepTheHostsValueOverARecompile)
{
    writeDocument (juce::String (knob) + "\nnslider bounds(80, 10, 60, 20), channel(\"amp\"), range(0, 1, 0.1)", knobBody);

    for (const auto& rate : rates)
    {
        const auto output = run ("get-state,set:amp=0.7,prepare:" + rate + ",render,loop:0.5,render,save");
        EXPECT_NEAR (peakOf (output, "s4"), 0.7, 0.01) << rate;
        EXPECT_NEAR (peakOf (output, "s6"), 0.7, 0.01) << rate;
        EXPECT_NEAR (static_cast<double> (savedEntry ("amp")), 0.7, 0.001) << rate << savedText();
    }
}

TEST_F (RestoreOrder, RestoredItemOfAStringComboBoxSurvivesARateChange)
{
    // The level is the length of the item's text: Red 0.3, Blue 0.4, Green 0.5.
    writeDocument ("combobox bounds(10, 10, 80, 20), channel(\"colour\"), channelType(\"string\"), text(\"Red\", \"Green\", \"Blue\"), value(\"Green\")",
                   "Scolour chnget \"colour\"\nkamp = strlenk(Scolour) / 10\naleft oscili kamp, 440\naright = aleft");
    writeState (stateOf ("\"colour\": \"Blue\""));

    for (const auto& [first, second] : { std::pair { "44100", "48000" }, std::pair { "48000", "44100" } })
    {
        const auto output = run (juce::String ("prepare:") + first + ",load,render,prepare:" + second + ",render,save");
        EXPECT_NEAR (peakOf (output, "s3"), 0.4, 0.01) << first;
        EXPECT_NEAR (peakOf (output, "s5"), 0.4, 0.01) << first;
        EXPECT_EQ (savedEntry ("colour").toString(), "Blue") << first << savedText();
    }
}

TEST_F (RestoreOrder, RestoredTextAndFileReachTheOrchestraAtEveryRate)
{
    // Left: the text's length in tenths; right: 0.5 once the file button names a file.
    writeDocument ("texteditor bounds(10, 10, 200, 20), channel(\"words\"), text(\"ab\")\n"
                   "filebutton bounds(10, 40, 80, 20), channel(\"path\"), mode(\"file\")",
                   "Swords chnget \"words\"\nSpath chnget \"path\"\n"
                   "aleft oscili strlenk(Swords) / 10, 440\naright oscili (strlenk(Spath) > 0 ? 0.5 : 0), 440");
    const auto sample = folder.getChildFile ("take.wav");
    sample.create();
    writeState (stateOf ("\"path\": \"" + sample.getFullPathName() + "\", \"words\": \"abcdefg\""));

    // The editor opened later shows the text and leaves the channels as the state set them.
    juce::StringArray orders;
    for (const auto& rate : rates)
    {
        orders.add ("get-state,prepare:" + rate + ",load,render");
        orders.add ("load,prepare:" + rate + ",render");
        if (::getenv ("DISPLAY") != nullptr)
            orders.add ("prepare:" + rate + ",load,render,open-editor,render");
    }

    for (const auto& order : orders)
    {
        const auto output = run (order);
        const auto last = "s" + juce::String (juce::StringArray::fromTokens (order, ",", {}).size());
        EXPECT_NEAR (peakOf (output, last, 0), 0.7, 0.01) << order;
        EXPECT_NEAR (peakOf (output, last, 1), 0.5, 0.01) << order;
    }
}

TEST_F (RestoreOrder, ITimeCodeSeesWhatTheHostSetOrRestoredAtEveryRate)
{
    writeDocument (knob, "iamp chnget \"amp\"\naleft oscili iamp, 440\naright = aleft");
    writeState (stateOf ("\"amp\": 0.7"));

    for (const auto& rate : rates)
    {
        EXPECT_NEAR (peakOf (run ("prepare:" + rate + ",load,render"), "s3"), 0.7, 0.01) << rate;
        EXPECT_NEAR (peakOf (run ("load,prepare:" + rate + ",render"), "s3"), 0.7, 0.01) << rate;
        EXPECT_NEAR (peakOf (run ("set:amp=0.6,prepare:" + rate + ",render"), "s3"), 0.6, 0.01) << rate;
    }
}

TEST_F (RestoreOrder, HostBufferSizeIsTheHostsBlockAtEveryRate)
{
    // A control period longer than the host's blocks; the level is the block size in thousandths.
    writeDocument ({}, "kblock chnget \"HOST_BUFFER_SIZE\"\naleft oscili kblock / 1000, 440\naright = aleft", 512);

    for (const auto& rate : rates)
        EXPECT_NEAR (peakOf (run ("prepare:" + rate + ",render", "64"), "s2"), 0.064, 0.002) << rate;
}

TEST_F (RestoreOrder, RadioGroupMovedByTheHostWithTheEditorClosedKeepsOneMemberOn)
{
    writeDocument ("checkbox bounds(10, 10, 80, 20), channel(\"waveSine\"), radioGroup(1), value(1)\n"
                   "checkbox bounds(10, 40, 80, 20), channel(\"waveSaw\"), radioGroup(1)",
                   "kon = chnget:k(\"waveSine\") + chnget:k(\"waveSaw\")\naleft oscili kon / 4, 440\naright = aleft");

    for (const auto& rate : rates)
    {
        const auto output = run ("prepare:" + rate + ",set:waveSaw=1,render,loop:0.5,render,save");
        EXPECT_NEAR (peakOf (output, "s3"), 0.25, 0.01) << rate;
        EXPECT_NEAR (peakOf (output, "s5"), 0.25, 0.01) << rate;
        EXPECT_EQ (static_cast<double> (savedEntry ("waveSine")), 0.0) << rate << savedText();
    }
}

TEST_F (RestoreOrder, StateSavedBeforeAWidgetChangedKeepsWhatStillFits)
{
    // "a" belonged to a text editor when the state was saved; it is a combo box now, and
    // the entries come in key order.
    writeDocument ("combobox bounds(10, 10, 80, 20), channel(\"a\"), text(\"One\", \"Two\")\n" + juce::String (knob), knobBody);
    writeState (stateOf ("\"a\": \"slow\", \"amp\": 0.7"));

    for (const auto& rate : rates)
    {
        const auto output = run ("prepare:" + rate + ",load,render");
        EXPECT_NEAR (peakOf (output, "s3"), 0.7, 0.01) << rate;
        EXPECT_TRUE (output.contains ("the value of channel a does not fit its widget")) << output;
        EXPECT_FALSE (output.contains ("Host state ignored")) << output;
    }
}

TEST_F (RestoreOrder, StateRestoredWithTheEditorOpenKeepsItsOwnValues)
{
    if (::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";

    // The state names the preset file its button showed; the preset holds another level.
    const auto preset = folder.getChildFile ("Soft.snaps");
    preset.replaceWithText ("{\"Soft\": {\"amp\": 0.25}}");
    writeDocument (juce::String (knob) + "\npresetbutton bounds(100, 10, 80, 20), channel(\"pb\")", knobBody);
    writeState (stateOf ("\"amp\": 0.7, \"pb\": \"" + preset.getFullPathName() + "\""));

    for (const auto& rate : rates)
    {
        const auto output = run ("prepare:" + rate + ",open-editor,load,loop:0.5,render,close-editor,save");
        EXPECT_NEAR (peakOf (output, "s5"), 0.7, 0.01) << rate;
        EXPECT_NEAR (static_cast<double> (savedEntry ("amp")), 0.7, 0.001) << rate << savedText();
    }
}
