// What a careful host asks of any plug-in: every rate and block size, repeated prepares,
// state round trips, parameters from several threads, dense MIDI and many instances.
#include "HostProcess.h"

namespace
{
    /** The output of one host run. */
    struct HostOutput
    {
        juce::String text;

        /** key=value pairs of the first line that starts with prefix. */
        juce::StringPairArray line (const juce::String& prefix) const
        {
            for (const auto& candidate : juce::StringArray::fromLines (text))
                if (candidate.startsWith (prefix))
                    return E2e::valuesOf (candidate);

            ADD_FAILURE() << "no line " << prefix << " in:\n" << text;
            return {};
        }

        juce::StringPairArray level (int instance, const juce::String& pass, int channel) const
        {
            return line ("level instance=" + juce::String (instance) + " pass=" + pass
                         + " channel=" + juce::String (channel) + " ");
        }

        juce::StringPairArray blocks (const juce::String& pass = "first") const
        {
            return line ("blocks instance=0 pass=" + pass + " ");
        }
    };

    juce::StringArray joined (juce::StringArray first, const juce::StringArray& second)
    {
        first.addArray (second);
        return first;
    }

    double number (const juce::StringPairArray& values, const char* key)
    {
        return values[key].getDoubleValue();
    }

    /** No NaN, infinity or subnormal sample. */
    void expectClean (const juce::StringPairArray& levels)
    {
        EXPECT_EQ (levels["finite"], "1");
        EXPECT_EQ (levels["denormals"], "0");
    }

    void expectTone (const juce::StringPairArray& levels, double peak, double pitch)
    {
        expectClean (levels);
        EXPECT_NEAR (number (levels, "peak"), peak, 0.01);
        EXPECT_NEAR (number (levels, "pitch"), pitch, pitch * 0.005);
    }

    juce::String documentWith (const juce::String& widgets, const juce::String& orchestra, const juce::String& score)
    {
        return "<Tamborn>\nform caption(\"Conformance\") size(300, 200)\n" + widgets + "</Tamborn>\n"
               "<CsoundSynthesizer>\n<CsOptions>\n-n -d -+rtmidi=NULL -M0\n</CsOptions>\n<CsInstruments>\n"
               "ksmps = 32\nnchnls = 2\n0dbfs = 1\n" + orchestra + "</CsInstruments>\n<CsScore>\n" + score
               + "</CsScore>\n</CsoundSynthesizer>\n";
    }

    /** A sine whose level and pitch are host parameters: "amp" 0..1 and "pitch" 200..1000 Hz. */
    juce::String sliderSine()
    {
        return documentWith ("rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.5)\n"
                             "rslider bounds(80, 10, 60, 60), channel(\"pitch\"), range(200, 1000, 440)\n",
                             "instr 1\nkamp chnget \"amp\"\nkcps chnget \"pitch\"\na1 oscili kamp, kcps\nouts a1, a1\nendin\n",
                             "i1 0 3600\n");
    }

    juce::String fixedSine (double level, double frequency)
    {
        return documentWith ({}, "instr 1\na1 oscili " + juce::String (level) + ", " + juce::String (frequency)
                                     + "\nouts a1, a1\nendin\n",
                             "i1 0 3600\n");
    }

    /** Short voices from MIDI that bend, follow a controller and die away quickly. */
    juce::String midiVoices()
    {
        return documentWith ({},
                             "massign 0, 1\ninstr 1\nicps cpsmidi\niamp ampmidi 0.05\nkbend pchbend 0, 2\n"
                             "kmod midic7 1, 0, 1\nkenv madsr 0.001, 0.01, 0.8, 0.02\n"
                             "a1 oscili iamp * kenv * (1 - 0.5 * kmod), icps * semitone (kbend)\n"
                             "a2 tone a1, 2000\nouts a1, a2\nendin\n",
                             "f0 3600\n");
    }

    juce::String exampleDocument()
    {
        return juce::File (TAMBORN_EXAMPLE_DOCUMENT).loadFileAsString();
    }

    class Conformance : public testing::Test
    {
    protected:
        /** A bundle named name, paired with a document of its own; a second call only
            replaces the document. */
        juce::File install (const juce::String& name, const juce::String& document)
        {
            auto bundle = scratch.folder.getChildFile (name + ".vst3");
            if (! bundle.isDirectory())
                bundle = E2e::installBundleAs (scratch.folder, name);
            scratch.folder.getChildFile (name + ".csd").replaceWithText (document);
            return bundle;
        }

        juce::File file (const juce::String& name) const    { return scratch.folder.getChildFile (name); }

        /** A run that must succeed, at 48 kHz in blocks of 256 unless the arguments say otherwise. */
        HostOutput run (const juce::File& bundle, const juce::StringArray& arguments)
        {
            juce::StringArray command { "--plugin", bundle.getFullPathName(), "--rate", "48000", "--block", "256" };
            command.addArray (arguments);
            return { E2e::outputOfSuccessfulRun (command) };
        }

        E2e::ScratchFolder scratch { "tamborn_e2e_conformance" };
    };
}

TEST_F (Conformance, ExamplePlaysTheSamePitchAtEverySampleRate)
{
    const auto bundle = install ("Tamborn", exampleDocument());

    for (const auto* rate : { "44100", "48000", "96000" })
    {
        SCOPED_TRACE (rate);
        const auto output = run (bundle, { "--rate", rate, "--seconds", "0.3", "--midi", "note:69" });

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto levels = output.level (0, "first", channel);
            expectClean (levels);
            EXPECT_GT (number (levels, "peak"), 0.02);
            EXPECT_LT (number (levels, "peak"), 1.0);
            EXPECT_NEAR (number (levels, "pitch"), 440.0, 440.0 * 0.005);
        }
    }
}

// The engine runs in control periods of its own, so how the host cuts the time into blocks
// must not change a single sample.
TEST_F (Conformance, EveryBlockSizeAndSequenceRendersTheSameSamples)
{
    const auto bundle = install ("Tamborn", exampleDocument());
    const juce::StringArray common { "--seconds", "0.25", "--midi", "note:69" };

    auto reference = run (bundle, joined ({ "--out", file ("reference.wav").getFullPathName() }, common));
    expectClean (reference.level (0, "first", 0));

    struct Case { const char* prepared; const char* blocks; int preparedAtEnd; };
    const Case cases[] = {
        { "1", "", 1 },
        { "7", "", 7 },
        { "64", "", 64 },
        { "4096", "", 4096 },
        { "512", "random:1", 512 },
        { "256", "random:99", 256 },
        { "4096", "1,4096,3,333", 4096 },
        // Twice the prepared size, after a stretch at that size. The plug-in's wrapper copies
        // through buffers of the prepared size, so the host prepares for the longer block first.
        { "256", "256,256,512", 512 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.prepared) + " " + c.blocks);
        const auto wav = file (juce::String ("blocks-") + c.prepared + ".wav");
        auto arguments = joined ({ "--block", c.prepared, "--out", wav.getFullPathName() }, common);
        if (*c.blocks != 0)
            arguments.addArray ({ "--blocks", c.blocks });

        const auto output = run (bundle, arguments);
        EXPECT_EQ (output.blocks()["prepared"].getIntValue(), c.preparedAtEnd);
        expectClean (output.level (0, "first", 0));
        EXPECT_TRUE (wav.hasIdenticalContentTo (file ("reference.wav")));
    }

    const auto varied = run (bundle, joined ({ "--block", "512", "--blocks", "random:1" }, common)).blocks();
    EXPECT_LT (varied["smallest"].getIntValue(), varied["largest"].getIntValue()) << "sizes vary";
    EXPECT_LE (varied["largest"].getIntValue(), 512);
}

// A prepare at a new rate compiles the orchestra again: the values the host set, also those
// set before the first prepare, must outlive it rather than the document's own.
TEST_F (Conformance, RepeatedPrepareAndReleaseKeepTheSoundAndTheHostsValues)
{
    const auto bundle = install ("Tamborn", sliderSine());

    for (const auto* firstRate : { "48000", "44100" })
    {
        SCOPED_TRACE (firstRate);
        const auto output = run (bundle, { "--rate", firstRate, "--seconds", "0.2", "--set-param", "amp=0.2",
                                           "--set-param", "pitch=0.75", "--cycles", "48000,96000,44100,48000" });

        for (const auto* pass : { "first", "cycle1", "cycle2", "cycle3", "cycle4" })
        {
            SCOPED_TRACE (pass);
            expectTone (output.level (0, pass, 0), 0.2, 800.0);
        }
    }
}

TEST_F (Conformance, StateRestoredInAFreshInstanceSavesTheSameBytes)
{
    // A cutoff of 0.2 falls between the slider's steps: restoring must not snap it to one.
    struct Case { const char* name; juce::String document; juce::StringArray parameters; };
    const Case cases[] = {
        { "sine", sliderSine(), { "--set-param", "amp=0.3", "--set-param", "pitch=0.25" } },
        { "example", exampleDocument(), { "--set-param", "gain=0.4", "--set-param", "cutoff=0.2", "--set-param", "detune=0",
                                          "--midi", "note:60" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bundle = install ("Tamborn", c.document);
        const auto first = file (juce::String (c.name) + "-1.state"), second = file (juce::String (c.name) + "-2.state");

        // In one process: restored at once, and after the fresh instance has played.
        const auto saved = run (bundle, joined ({ "--seconds", "0.1", "--check-state", "--save-state", first.getFullPathName() },
                                                c.parameters));
        const auto check = saved.line ("state instance=0 ");
        EXPECT_EQ (check["restored"], "same");
        EXPECT_EQ (check["played"], "same");
        EXPECT_GT (check["bytes"].getIntValue(), 0);

        // In another process, at another rate, which compiles the orchestra again.
        run (bundle, { "--rate", "96000", "--seconds", "0.1", "--load-state", first.getFullPathName(),
                       "--save-state", second.getFullPathName() });
        EXPECT_TRUE (first.hasIdenticalContentTo (second));
    }

    // And the restored values are what plays.
    const auto restored = run (install ("Tamborn", sliderSine()),
                               { "--seconds", "0.2", "--load-state", file ("sine-2.state").getFullPathName() });
    expectTone (restored.level (0, "first", 0), 0.3, 400.0);
}

// Two threads set the parameters, each ending with its half of the final values, while a
// third renders and the message thread passes the values on.
TEST_F (Conformance, ParametersSetFromTwoThreadsWhileRenderingEndAsLastWritten)
{
    struct Case
    {
        const char* name;
        juce::String document;
        juce::StringArray finals;
        const char* midi;
        /** What plays afterwards, when the document makes it plain; 0 when it does not. */
        double peak, pitch;
    };
    const Case cases[] = {
        { "sine", sliderSine(), { "amp=0.3", "pitch=0.75" }, "none", 0.3, 800.0 },
        { "example", exampleDocument(), { "cutoff=0.5", "resonance=0.25", "release=0.125", "gain=0.5", "detune=1" },
          "note:69", 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray arguments { "--seconds", "0.2", "--hammer", "0.3", "--midi", c.midi };
        for (const auto& pair : c.finals)
            arguments.addArray ({ "--set-param-after", pair });

        const auto output = run (install ("Tamborn", c.document), arguments);

        const auto hammer = output.line ("hammer instance=0 ");
        EXPECT_EQ (hammer["finite"], "1");
        EXPECT_EQ (hammer["denormals"], "0");
        EXPECT_GT (hammer["writes"].getLargeIntValue(), 1000);
        EXPECT_GT (hammer["blocks"].getIntValue(), 10);

        for (const auto& pair : c.finals)
        {
            const auto name = pair.upToFirstOccurrenceOf ("=", false, false);
            EXPECT_FLOAT_EQ (output.line ("value instance=0 name=" + name + " ")["value"].getFloatValue(),
                             pair.fromFirstOccurrenceOf ("=", false, false).getFloatValue()) << name;
        }

        // What plays is the last value written, not one of the thousands before it.
        if (c.peak > 0.0)
            expectTone (output.level (0, "after", 0), c.peak, c.pitch);
        else
            expectClean (output.level (0, "after", 0));
    }
}

// Values below the smallest normal float, and a decay that passes through them, come out as
// zeros: the plug-in renders with denormals flushed.
TEST_F (Conformance, OutputHoldsNoDenormalsWhenTheOrchestraComputesThem)
{
    const auto bundle = install ("Tamborn", documentWith ({},
        "instr 1\nasmall = 1e-39\nkdecay expseg 1, p3, 1e-300\nadecay oscili kdecay, 440\nouts asmall, adecay\nendin\n",
        "i1 0 0.2\n"));

    for (const auto* block : { "1", "256" })
    {
        SCOPED_TRACE (block);
        const auto output = run (bundle, { "--block", block, "--seconds", "0.3" });
        expectClean (output.level (0, "first", 0));
        expectClean (output.level (0, "first", 1));
        EXPECT_EQ (number (output.level (0, "first", 0), "peak"), 0.0);
        EXPECT_GT (number (output.level (0, "first", 1), "peak"), 0.001);
    }
}

// Notes, controllers, pitch bend and pressure every few samples on all 16 channels, then all
// notes off: every voice must start, and every one must stop. (The plug-in interface carries
// at most 2048 events a block, so the densest cases keep below that.)
TEST_F (Conformance, DenseMidiOnAllChannelsPlaysAndEveryNoteEnds)
{
    const auto bundle = install ("Tamborn", midiVoices());

    struct Case { const char* midi; const char* block; const char* blocks; };
    const Case cases[] = {
        { "dense:4", "256", "" },
        { "dense:4", "1", "" },
        { "dense:2", "1024", "" },
        { "dense:8", "4096", "" },
        { "dense:3", "512", "random:5" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.midi) + " " + c.block + " " + c.blocks);
        const auto wav = file ("dense.wav");
        juce::StringArray arguments { "--seconds", "0.3", "--midi", c.midi, "--block", c.block, "--out", wav.getFullPathName() };
        if (*c.blocks != 0)
            arguments.addArray ({ "--blocks", c.blocks });

        const auto output = run (bundle, arguments);
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto levels = output.level (0, "first", channel);
            expectClean (levels);
            EXPECT_GT (number (levels, "peak"), 0.05);
            EXPECT_LT (number (levels, "peak"), 4.0);
        }

        // The last note-off came at 0.2 s; the voices take 20 ms to die away.
        const auto rendered = E2e::readWav (wav);
        const auto tailStart = static_cast<int> (0.25 * 48000);
        ASSERT_EQ (rendered.getNumSamples(), static_cast<int> (0.3 * 48000));
        for (int channel = 0; channel < rendered.getNumChannels(); ++channel)
            EXPECT_LT (rendered.getMagnitude (channel, tailStart, rendered.getNumSamples() - tailStart), 1.0e-4f) << channel;
    }

    const auto quiet = run (bundle, { "--seconds", "0.2", "--midi", "none" });
    expectClean (quiet.level (0, "first", 0));
    EXPECT_EQ (number (quiet.level (0, "first", 0), "peak"), 0.0);
}

// Each copy of the plug-in has a module and document of its own; one process holds them all.
TEST_F (Conformance, SixteenInstancesInOneProcessEachPlayTheirOwnDocument)
{
    juce::StringArray arguments { "--seconds", "0.2" };
    for (int i = 0; i < 16; ++i)
    {
        const auto bundle = install ("Voice" + juce::String (i + 1), fixedSine (0.1 + 0.05 * i, 250.0 + 50.0 * i));
        if (i > 0)
            arguments.addArray ({ "--plugin", bundle.getFullPathName() });
    }

    const auto output = run (file ("Voice1.vst3"), arguments);

    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE (i);
        expectTone (output.level (i, "first", 0), 0.1 + 0.05 * i, 250.0 + 50.0 * i);
    }
}
