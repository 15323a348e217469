/*
 * Checks that values set at the start, by the orchestra, the document or the host, hold in both
 * the engine's channels and the widget tree, and that pitch and note length follow the host's
 * rate. Each test builds a document, hands it to a HostedInstance, which prepares a processor, and
 * calls play, which renders blocks and then runs the GUI refresh. What was rendered gathers in one
 * recording that the measuring functions read afterwards.
 */
#include "MessageLoop.h"
#include "ProcessorTestDocuments.h"

#include <TambornPluginProcessor.h>
#include <WidgetTree.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr int blockSize = 512;

    /** A document with its own header lines, so that sr can be set or left out. */
    juce::String documentWithHeader (const juce::String& header, const juce::String& guiSection,
                                     const juce::String& instruments, const juce::String& score)
    {
        return "<Tamborn>\n" + guiSection + "\n</Tamborn>\n"
               "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
               + header + "ksmps = 32\nnchnls = 2\n0dbfs = 1\n" + instruments
               + "</CsInstruments>\n<CsScore>\n" + score + "\n</CsScore>\n</CsoundSynthesizer>\n";
    }

    /** One instance as a host drives it: made, prepared at the host's rate, then blocks on
        the audio thread's path with the GUI refresh run between them. */
    struct HostedInstance
    {
        /** besideDocument: further files of the document's folder, name to text. */
        HostedInstance (const juce::String& text, double rate, const juce::StringPairArray& besideDocument = {})
            : document (writeFiles (scratch, text, besideDocument)),
              processor (std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document))),
              sampleRate (rate)
        {
            // The rate and block size are set before prepareToPlay, the order in which a JUCE host
            // wrapper does it.
            processor->setRateAndBufferSizeDetails (rate, blockSize);
            processor->prepareToPlay (rate, blockSize);
        }

        static juce::File writeFiles (const ScratchFolder& folder, const juce::String& text, const juce::StringPairArray& others)
        {
            // The further files are written first, so they are already there when the processor
            // loads the document.
            for (const auto& name : others.getAllKeys())
                folder.write (name, others[name]);
            return folder.write ("Synth.csd", text);
        }

        /** Renders seconds of audio into the recording, then lets the GUI refresh run. */
        void play (double seconds, std::function<void()> beforeFirstBlock = {})
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            // Rounded up to whole blocks: 0.3 seconds at 44100 are 13230 samples, or 25.8 blocks,
            // so 26 are rendered.
            const auto blocks = static_cast<int> (std::ceil (seconds * sampleRate / blockSize));

            for (int i = 0; i < blocks; ++i)
            {
                const juce::ScopedLock lock (processor->getCallbackLock());
                // Runs under the callback lock, directly before the first block, so what it
                // changes has no refresh in between to carry it over.
                if (i == 0 && beforeFirstBlock)
                    beforeFirstBlock();
                processor->processBlock (buffer, midi);
                // Only the left channel is kept, and later calls of play append to it.
                recording.addArray (buffer.getReadPointer (0), blockSize);
            }

            refresh();
        }

        void refresh()
        {
            // A pending asynchronous update is run at once, and then the message loop gets a short
            // turn for timers and posted messages.
            processor->handleUpdateNowIfNeeded();
            runMessageLoopFor (5);
        }

        double channel (const juce::String& name) const { return processor->csound->GetChannel (name.toRawUTF8()); }
        float nodeValue (const juce::String& name) const
        {
            return WidgetTree::getNumber (processor->widgetTree.getChildWithName (name), PropertyIds::value);
        }

        // The order of these members matters: the document is written into scratch and the
        // processor is made from the document. In reverse, the processor is gone before its folder
        // is deleted.
        ScratchFolder scratch;
        juce::File document;
        std::unique_ptr<TambornPluginProcessor> processor;
        double sampleRate;
        juce::Array<float> recording;
    };

    const double hostRates[] = { 44100.0, 48000.0, 96000.0 };
}

TEST (StartValues, WhatTheOrchestraSetsAtITimeStandsAtEveryHostRate)
{
    // The orchestra sets a widget through the widget opcode and a channel directly, both at
    // i-time; the widgets start elsewhere.
    const auto gui = "form size(400, 300)\n"
                     "rslider bounds(0, 0, 60, 60), channel(\"v\"), range(0, 1, 0.2)\n"
                     "hslider bounds(0, 70, 160, 30), channel(\"steps\"), range(0, 10, 2, 1, 1)";
    const auto instruments = "instr 1\ntambornSetValue \"v\", 0.8\nchnset 7, \"steps\"\nendin\n"
                             "instr 2\na1 oscili 0.1, 440\nouts a1, a1\nendin\n";

    for (const auto rate : hostRates)
    {
        // A score length of 0 gives instr 1 its i-time pass and no performance, so its values are
        // set once. Instr 2 keeps the engine playing.
        HostedInstance host (documentWithHeader ({}, gui, instruments, "i1 0 0\ni2 0 3600"), rate);
        host.play (0.3);
        // The first call ended with a refresh. Playing on shows that it did not put the widgets'
        // start values, 0.2 and 2, back into the channels.
        host.play (0.1);

        EXPECT_DOUBLE_EQ (host.channel ("v"), 0.8) << rate;
        EXPECT_FLOAT_EQ (host.nodeValue ("v"), 0.8f) << rate;
        EXPECT_DOUBLE_EQ (host.channel ("steps"), 7.0) << rate;
        EXPECT_FLOAT_EQ (host.nodeValue ("steps"), 7.0f) << rate;
    }
}

TEST (StartValues, APresetListKeepsItsPresetNameOverARecompile)
{
    // Its parameter has no items: the files it would list are not the names it sends.
    const auto gui = "form size(400, 300)\n"
                     "combobox bounds(0, 0, 100, 25), channel(\"preset\"), channelType(\"string\"), populate(\"*.snaps\"), value(\"Lead\")";
    juce::StringPairArray presets;
    // The preset file has the document's name and lies beside it.
    presets.set ("Synth.snaps", R"({"Lead": {}, "Pad": {}})");
    HostedInstance host (documentWithHeader ({}, gui, "instr 1\na1 oscili 0.1, 440\nouts a1, a1\nendin\n", "i1 0 3600"), 44100.0, presets);
    ASSERT_TRUE (host.processor->findHostParameter ("preset")->hostParameter->items.isEmpty());
    // The instance was prepared at 44100, so this is a change of rate. The value has to come
    // through as the name "Lead", not as an index.
    host.processor->prepareToPlay (48000.0, blockSize);
    host.play (0.2);

    EXPECT_EQ (host.processor->readStringChannel ("preset"), "Lead");
}

TEST (StartValues, AParameterSetInTheFirstBlockReachesTheOrchestra)
{
    const auto gui = "form size(400, 300)\nrslider bounds(0, 0, 60, 60), channel(\"amp\"), range(0, 1, 0)";
    const auto instruments = "instr 1\nkamp chnget \"amp\"\nchnset kamp, \"heard\"\na1 oscili kamp, 440\nouts a1, a1\nendin\n";

    for (const auto rate : hostRates)
    {
        // The document asks for 44100 throughout, so two of the three host rates differ from it.
        HostedInstance host (documentWithHeader ("sr = 44100\n", gui, instruments, "i1 0 3600"), rate);
        auto* parameter = host.processor->getParameters()[0];
        // The host's value is normalised to 0..1. The widget's range is also 0 to 1, so 0.9 is
        // expected unscaled on each side.
        host.play (0.5, [parameter] { parameter->setValueNotifyingHost (0.9f); });

        EXPECT_FLOAT_EQ (parameter->getValue(), 0.9f) << rate;
        // The instrument itself copies "amp" to "heard", so this proves that the orchestra read
        // the value and not only that the channel was set. The tolerance covers 0.9f not being
        // exactly 0.9.
        EXPECT_NEAR (host.channel ("heard"), 0.9, 1.0e-6) << rate;
        EXPECT_NEAR (host.nodeValue ("amp"), 0.9f, 1.0e-6f) << rate;
    }
}

namespace
{
    /** Frequency from the rising zero crossings of a stretch of samples. */
    double measuredPitch (const juce::Array<float>& samples, int begin, int end, double rate)
    {
        int first = -1, last = -1, crossings = 0;
        for (int i = begin + 1; i < end; ++i)
        {
            // A sample of exactly zero belongs to the lower side, so one rise through zero is
            // counted once.
            if (samples[i - 1] <= 0.0f && samples[i] > 0.0f)
            {
                if (first < 0)
                    first = i;
                last = i;
                ++crossings;
            }
        }
        // The crossings enclose one period fewer than their number. Rises at samples 1, 101 and
        // 201 at 44100 give 2 * 44100 / 200 = 441 Hz. Fewer than two rises give 0.
        return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
    }

    /** Seconds from the first to the last sample that sounds. */
    double soundingSeconds (const juce::Array<float>& samples, double rate)
    {
        int first = -1, last = -1;
        // The first sounding sample sets both ends, later ones move only last. Quiet samples in
        // between, as at zero crossings, therefore do not shorten the result.
        for (int i = 0; i < samples.size(); ++i)
            if (std::abs (samples[i]) > 1.0e-4f)
                (first < 0 ? first : last) = i, last = i;
        // Both end samples count, hence the one added: samples 0 to 22049 at 44100 are 0.5
        // seconds.
        return first < 0 ? 0.0 : (last - first + 1) / rate;
    }
}

TEST (StartValues, PitchAndNoteLengthFollowTheHostRateWithAndWithoutADocumentRate)
{
    const auto instruments = "instr 1\na1 oscili 0.5, 440\nouts a1, a1\nendin\n";

    for (const auto* header : { "", "sr = 44100\n", "sr = 48000\n" })
    {
        for (const auto rate : hostRates)
        {
            HostedInstance host (documentWithHeader (header, "form size(100, 100)", instruments, "i1 0 0.5"), rate);
            // Twice the note's length, so that its end lies within the recording.
            host.play (1.0);

            const auto what = juce::String (header).trim() + " at " + juce::String (rate);
            EXPECT_EQ (host.processor->csound->GetSr(), rate) << what;
            // Measured over the first 0.4 seconds, which keeps the end of the note out of the
            // window.
            EXPECT_NEAR (measuredPitch (host.recording, 0, static_cast<int> (0.4 * rate), rate), 440.0, 1.0) << what;
            // The tolerance is 64 samples, two control periods of ksmps = 32.
            EXPECT_NEAR (soundingSeconds (host.recording, rate), 0.5, 64.0 / rate) << what;

            // One line tells the author that the document's rate gave way.
            const auto documentRate = juce::String (header).fromFirstOccurrenceOf ("= ", false, false).getIntValue();
            // A header without a rate gives an empty text and so 0, which stands for no request
            // below.
            const auto console = host.processor->consoleTail.getText();
            const auto notes = juce::StringArray::fromLines (console).indexOf ("TAMBORN: the document asks for sr = "
                                                                               + juce::String (documentRate) + "; it runs at the host's rate of "
                                                                               + juce::String (static_cast<int> (rate)));
            // Counts the characters removed, not the occurrences: one message makes 24, two would
            // make 48. The limit below is therefore the length of the phrase.
            const auto count = console.length() - console.replace ("the document asks for sr", "").length();
            // A message is due only where the document names a rate other than the host's: "sr =
            // 44100" is silent at 44100 and reported at 48000 and 96000.
            EXPECT_EQ (count > 0 ? 1 : 0, documentRate > 0 && documentRate != static_cast<int> (rate) ? 1 : 0) << what << "\n" << console;
            EXPECT_LE (count, static_cast<int> (juce::String ("the document asks for sr").length())) << "one line only: " << what;
            // indexOf compares whole lines and gives -1 if none matches, so this holds the message
            // to its exact wording and both rates.
            EXPECT_EQ (notes >= 0, count > 0) << what;
        }
    }
}
