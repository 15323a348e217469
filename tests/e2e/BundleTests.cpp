// Runs the built plug-in bundle through tamborn-host, as a user's host would load it.
#include "HostProcess.h"

#include <algorithm>

namespace
{
    // The defaults stand for a level line that was not found. A peak of -1 would pass the upper
    // limit in expectSilence, so it is finite = false that makes both expectTone and expectSilence
    // fail on them.
    struct Levels
    {
        double peak = -1.0;
        double frequency = 0.0;
        bool finite = false;
    };

    // Adds parsing of the printed level lines to the exit code and output that the base holds. It
    // has no constructor, so runHost can fill the base by aggregate initialisation.
    struct HostRun : E2e::HostRun
    {
        /** The levels the host printed for one channel of one instance and pass. */
        Levels levels (int instance, const juce::String& pass = "first", int channel = 0) const
        {
            // The trailing space ends the channel number, so that channel 1 does not also match a
            // line for channel 10.
            const auto prefix = "level instance=" + juce::String (instance) + " pass=" + pass
                                + " channel=" + juce::String (channel) + " ";
            for (const auto& line : juce::StringArray::fromLines (output))
            {
                if (! line.startsWith (prefix))
                    continue;

                // The first matching line wins. A key that is absent reads as an empty string,
                // which turns into 0 for the numbers and false for finite.
                const auto values = E2e::valuesOf (line);
                return { values["peak"].getDoubleValue(), values["frequency"].getDoubleValue(), values["finite"] == "1" };
            }
            // ADD_FAILURE marks the test as failed but lets it go on, so a value still has to be
            // returned; the whole output goes into the message because the missing line alone
            // explains little.
            ADD_FAILURE() << "no level line " << prefix << "in:\n" << output;
            return {};
        }
    };

    /** A folder with copies of the bundle under names of our choosing. */
    class BundleFolder : public testing::Test
    {
    protected:
        /** Copies the built bundle as Name.vst3 with Name.so inside, as a user renames a plug-in. */
        juce::File installBundle (const juce::String& name)
        {
            return E2e::installBundleAs (scratch.folder, name);
        }

        // Writes beside the bundles, not inside them. A bundle finds its document by its own name,
        // so Lead.vst3 needs Lead.csd here. An existing file of that name is replaced.
        juce::File writeDocument (const juce::String& fileName, const juce::String& text)
        {
            const auto file = scratch.folder.getChildFile (fileName);
            file.replaceWithText (text);
            return file;
        }

        HostRun runHost (const juce::StringArray& arguments)
        {
            // The rate is fixed because tests turn seconds into sample counts with it: 3 s must
            // give 3 * 48000 samples in the WAV file.
            juce::StringArray command { "--rate", "48000", "--block", "256" };
            command.addArray (arguments);
            return { E2e::runHost (command) };
        }

        // The test framework makes a new fixture object for each test, so bundles, documents and
        // WAV files are not shared between tests, though several runs within one test do share
        // them.
        E2e::ScratchFolder scratch { "tamborn_e2e" };
    };

    /** A document whose instrument plays a sine: at a fixed frequency from the score, or at the
        MIDI note's frequency when frequency is 0. */
    juce::String sineDocument (double frequency, const juce::String& formExtras = {})
    {
        // Tests derive their variants by replacing exact pieces of this text, such as "outs a1,
        // a1" or "i1 0 3600", so rewording a line here can turn such a replacement into a no-op.
        // Adding or removing lines also shifts the line numbers that some tests expect in error
        // messages.
        const auto fromMidi = frequency <= 0.0;
        // The slider's default of 0.5 with 0dbfs = 1 gives the peak of 0.5 that expectTone looks
        // for. Both score variants last 3600 s, far longer than any render here: f0 only keeps the
        // performance alive for MIDI notes, while i1 plays the instrument itself.
        return "<Tamborn>\nform caption(\"Sine\") size(300, 200)" + formExtras + "\n"
               "rslider bounds(10, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.5)\n"
               "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -+rtmidi=NULL -M0\n</CsOptions>\n<CsInstruments>\n"
               "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
               + juce::String (fromMidi ? "massign 0, 1\n" : "")
               + "instr 1\n"
               + (fromMidi ? "icps cpsmidi\n" : "icps = " + juce::String (frequency) + "\n")
               + "kamp chnget \"amp\"\na1 oscili kamp, icps\nouts a1, a1\nendin\n"
                 "</CsInstruments>\n<CsScore>\n"
               + (fromMidi ? "f0 3600\n" : "i1 0 3600\n")
               + "</CsScore>\n</CsoundSynthesizer>\n";
    }

    // Applies only while the amp slider is at its default of 0.5. The pitch may be off by 0.5 %,
    // which is 2.2 Hz at 440 Hz, so the 440 and 660 Hz documents cannot be mistaken for each
    // other.
    void expectTone (const Levels& levels, double frequency)
    {
        EXPECT_TRUE (levels.finite);
        EXPECT_NEAR (levels.peak, 0.5, 0.05);
        EXPECT_NEAR (levels.frequency, frequency, frequency * 0.005);
    }

    // The finite check is needed beside the limit: comparisons alone would not tell a silent
    // render from one whose levels could not be read.
    void expectSilence (const Levels& levels)
    {
        EXPECT_TRUE (levels.finite);
        EXPECT_LT (levels.peak, 1.0e-6);
    }
}

// A frequency of 0 makes the document take its pitch from the note, and MIDI note 69 is 440 Hz.
// Both channels are checked since the instrument sends the same signal to each.
TEST_F (BundleFolder, MidiNoteBesideTheBundlePlaysItsPitch)
{
    const auto bundle = installBundle ("Tamborn");
    writeDocument ("Tamborn.csd", sineDocument (0.0));
    const auto wav = scratch.folder.getChildFile ("note.wav");

    const auto played = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "1", "--midi", "note:69",
                                   "--out", wav.getFullPathName() });
    EXPECT_EQ (played.exitCode, 0) << played.output;
    expectTone (played.levels (0, "first", 0), 440.0);
    expectTone (played.levels (0, "first", 1), 440.0);
    // One second in two channels of four-byte samples is 384000 bytes; the file must be larger
    // because its header comes on top.
    EXPECT_GT (wav.getSize(), 48000 * 2 * 4);

    // The same document without a note has to stay silent, which shows that the tone above came
    // from the MIDI event and not from the score.
    const auto quiet = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.5", "--midi", "none" });
    EXPECT_EQ (quiet.exitCode, 0);
    expectSilence (quiet.levels (0));
}

// Four output channels appear as two stereo buses, so output index 1 must exist, while two input
// channels fill one bus and leave no input index 1. Setting nchnls_i separately keeps the input
// count from following nchnls.
TEST_F (BundleFolder, ListsBusesFromTheDocument)
{
    const auto bundle = installBundle ("Tamborn");
    writeDocument ("Tamborn.csd", sineDocument (440.0).replace ("nchnls = 2", "nchnls = 4\nnchnls_i = 2"));

    const auto listed = runHost ({ "--plugin", bundle.getFullPathName(), "--list" });
    EXPECT_EQ (listed.exitCode, 0);
    EXPECT_TRUE (listed.output.contains ("bus direction=output index=1 channels=2 name=Output #2")) << listed.output;
    EXPECT_TRUE (listed.output.contains ("bus direction=input index=0 channels=2 name=n'Input #1")) << listed.output;
    EXPECT_FALSE (listed.output.contains ("bus direction=input index=1"));
}

// Each copy has to pick the document that carries its own name. Lead runs alone first, so a
// failure there points to the lookup, and a failure only in the second run points to the two
// copies sharing a process.
TEST_F (BundleFolder, RenamedBundlesFindTheirOwnDocumentsAndRenderSideBySide)
{
    const auto synth = installBundle ("Tamborn");
    const auto lead = installBundle ("Lead");
    writeDocument ("Tamborn.csd", sineDocument (440.0));
    writeDocument ("Lead.csd", sineDocument (660.0));

    const auto alone = runHost ({ "--plugin", lead.getFullPathName(), "--seconds", "0.5" });
    EXPECT_EQ (alone.exitCode, 0) << alone.output;
    expectTone (alone.levels (0), 660.0);

    const auto both = runHost ({ "--plugin", synth.getFullPathName(), "--plugin", lead.getFullPathName(), "--seconds", "0.5" });
    EXPECT_EQ (both.exitCode, 0) << both.output;
    // Instances are numbered in the order of the --plugin arguments: 0 is Tamborn at 440 Hz, 1 is
    // Lead at 660 Hz.
    expectTone (both.levels (0), 440.0);
    expectTone (both.levels (1), 660.0);
}

// Saving and loading happen in two separate host processes, so nothing but the state file can
// carry data from one to the other.
TEST_F (BundleFolder, StateSavedByOneInstanceLoadsIntoAnother)
{
    const auto bundle = installBundle ("Tamborn");
    writeDocument ("Tamborn.csd", sineDocument (440.0));
    const auto state = scratch.folder.getChildFile ("state.bin");

    const auto saved = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.1", "--save-state", state.getFullPathName() });
    EXPECT_EQ (saved.exitCode, 0) << saved.output;
    EXPECT_TRUE (state.existsAsFile());

    const auto loaded = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.5", "--load-state", state.getFullPathName() });
    EXPECT_EQ (loaded.exitCode, 0) << loaded.output;
    expectTone (loaded.levels (0), 440.0);

    // An empty orchestra state leaves no bare quotes in the log.
    for (const auto* run : { &saved, &loaded })
        EXPECT_FALSE (juce::StringArray::fromLines (run->output).contains ("\"\"")) << run->output;
}

// Each mistake is logged once for each instance the host loads, not once more when the
// instance is prepared for the host's rate.
TEST_F (BundleFolder, EachMistakeOfADocumentIsLoggedOncePerLoad)
{
    const auto bundle = installBundle ("Tamborn");
    writeDocument ("Tamborn.csd", sineDocument (440.0)
                                      .replace ("</Tamborn>",
                                                "rsldier bounds(10, 80, 60, 60), channel(\"typo\")\n"
                                                "checkbox bounds(80, 80, 60, 20), channel(\"mute\"), colr(255, 0, 0)\n"
                                                "label bounds(10, 150, 200, 20), channel(\"title\"), text(\"Play; listen\")\n"
                                                "</Tamborn>")
                                      .replace ("outs a1, a1", "outs a1, a1\nnot an opcode here"));

    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.2" });
    EXPECT_EQ (run.exitCode, 3) << run.output;

    const auto count = [&run] (const juce::String& text)
    {
        int found = 0;
        // The search resumes one character after each hit, and indexOf gives -1 when nothing is
        // left, which ends the loop.
        for (auto from = run.output.indexOf (text); from >= 0; from = run.output.indexOf (from + 1, text))
            ++found;
        return found;
    };

    // The host makes an instance to scan the bundle and one to play; its own report of the
    // failure says it once more.
    const auto loads = count ("TambornPluginProcessor::TambornPluginProcessor");
    // Without this check, a log that holds none of these messages would give 0 loads and satisfy
    // the widget comparisons below, which expect as many messages as loads.
    EXPECT_GE (loads, 1);
    EXPECT_EQ (count ("error: syntax error"), loads + 1) << run.output;
    EXPECT_EQ (count ("TAMBORN: line 4 of the GUI section starts with \"rsldier\", which is neither a widget type nor a plant\n"), loads)
        << run.output;
    EXPECT_EQ (count ("TAMBORN: line 5 of the GUI section has the unknown identifier \"colr\", ignored\n"), loads) << run.output;
    EXPECT_EQ (count ("TAMBORN: line 6 of the GUI section has unbalanced parentheses because it was cut at a \";\" that starts a"
                      " comment (also inside quotes): label bounds(10, 150, 200, 20), channel(\"title\"), text(\"Play; listen\")\n"),
               loads) << run.output;
}

// A note is sent although no document exists, so the silence cannot be put down to a lack of
// input. The run still renders and prints levels, but ends with exit code 3.
TEST_F (BundleFolder, MissingDocumentIsLoggedAndSilent)
{
    const auto bundle = installBundle ("Tamborn");

    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.5", "--midi", "note:69" });
    EXPECT_EQ (run.exitCode, 3) << run.output;
    EXPECT_TRUE (run.output.contains ("Could not find .csd file ")) << run.output;
    EXPECT_TRUE (run.output.contains ("TambornAudio/Tamborn/Tamborn.csd, please make sure it's in the correct folder"));
    // Every place looked at, in order: beside the module, beside the bundle, the common folder.
    const auto places = run.output.fromFirstOccurrenceOf ("Looked for, in this order:\n", false, false);
    // Positions are relative to the text after the heading. The expected 2 for the first entry
    // means it follows at once, behind an indent of two spaces. A place that is not listed gives
    // -1, which fails the comparisons below.
    const auto beside = places.indexOf ("1. " + bundle.getChildFile ("Contents/x86_64-linux/Tamborn.csd").getFullPathName() + "\n");
    const auto sibling = places.indexOf ("2. " + scratch.folder.getChildFile ("Tamborn.csd").getFullPathName() + "\n");
    const auto common = places.indexOf ("3. ");
    EXPECT_EQ (beside, 2) << run.output;
    EXPECT_GT (sibling, beside);
    EXPECT_GT (common, sibling);
    // Only the rest of the third line is compared, and only its end, because the folder in front
    // of it depends on the machine and user.
    EXPECT_TRUE (places.fromFirstOccurrenceOf ("3. ", false, false).upToFirstOccurrenceOf ("\n", false, false)
                     .endsWith ("TambornAudio/Tamborn/Tamborn.csd"));
    expectSilence (run.levels (0));
}

TEST_F (BundleFolder, BrokenDocumentIsSilentAndTheHostsLogSaysWhy)
{
    const auto bundle = installBundle ("Tamborn");
    writeDocument ("Tamborn.csd", sineDocument (440.0).replace ("outs a1, a1", "outs a1, a1\nnot an opcode here"));

    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.5" });
    EXPECT_EQ (run.exitCode, 3) << run.output;
    expectSilence (run.levels (0));

    // The engine's own message, with the line of the typo, reaches the host's log.
    EXPECT_TRUE (run.output.contains ("error: syntax error")) << run.output;
    EXPECT_TRUE (run.output.contains ("Tamborn.csd (1), line 18:")) << run.output;
    EXPECT_TRUE (run.output.contains ("csound not compiled")) << run.output;
}

// A document that does not play fails the run, which still writes what it was asked to, and
// the plug-in's reason comes last, after "error: ", with every line of it.
TEST_F (BundleFolder, ADocumentThatDoesNotPlayFailsTheRunWithThePluginsReason)
{
    // The reason holds fragments that must turn up in this order in the host's final report, the
    // first being the start of its "error: " line. An empty document means that no file is written
    // at all.
    struct Case
    {
        const char* name;
        juce::String document;
        juce::StringArray reason;
    };

    const Case cases[] {
        { "missing", {}, { "error: Could not find .csd file ", "  1. ", "  2. ", "  3. " } },
        { "not compiled", sineDocument (440.0).replace ("outs a1, a1", "outs a1, a1\nnot an opcode here"),
          { "error: the document did not compile, so the plug-in plays silence; the engine said:",
            "  error: syntax error", "line 18:", "  cannot compile orchestra" } },
        { "no engine section", sineDocument (440.0).upToFirstOccurrenceOf ("<CsoundSynthesizer>", false, false),
          { "error: the document did not compile: it has no <CsoundSynthesizer> section" } },
    };

    const auto bundle = installBundle ("Tamborn");
    const auto document = scratch.folder.getChildFile ("Tamborn.csd");
    const auto wav = scratch.folder.getChildFile ("silent.wav");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both files are removed first, so the missing case really has no document and a WAV file
        // left by the previous case cannot pass for one written by this run.
        document.deleteFile();
        wav.deleteFile();
        if (c.document.isNotEmpty())
            document.replaceWithText (c.document);

        const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.2", "--out", wav.getFullPathName() });
        EXPECT_EQ (run.exitCode, 3) << run.output;
        expectSilence (run.levels (0));
        // The render is not skipped when the document fails: the silent file is written even
        // though the exit code is 3.
        EXPECT_TRUE (wav.existsAsFile());

        // The host's report follows everything the plug-in logged, its lines in order.
        const auto report = run.output.fromLastOccurrenceOf ("TambornPluginProcessor::~TambornPluginProcessor", false, false);
        // Each search starts where the previous fragment was found, which is how the order is
        // checked.
        auto position = 0;
        for (const auto& part : c.reason)
        {
            const auto found = report.indexOf (position, part);
            EXPECT_GE (found, 0) << part << " in:\n" << run.output;
            // A fragment that is not found gives -1; taking the larger value keeps the last good
            // position, so the remaining fragments are still searched for from there.
            position = juce::jmax (position, found);
        }
        // The first "error: " of the report must be the one that opens the reason, so nothing else
        // may be reported as an error before it.
        EXPECT_EQ (report.indexOf ("error: "), report.indexOf (c.reason[0])) << report;

        // Asked only for the parameter list, the host lists them and fails all the same.
        const auto listed = runHost ({ "--plugin", bundle.getFullPathName(), "--list" });
        EXPECT_EQ (listed.exitCode, 3) << listed.output;
        EXPECT_TRUE (listed.output.contains ("parameters count=")) << listed.output;
        EXPECT_TRUE (listed.output.contains (c.reason[0])) << listed.output;
    }

    // Once the document plays again, so does the run.
    document.replaceWithText (sineDocument (440.0));
    const auto fixed = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.2" });
    EXPECT_EQ (fixed.exitCode, 0) << fixed.output;
    EXPECT_FALSE (fixed.output.contains ("error: ")) << fixed.output;
}

// What the orchestra prints while it plays reaches the host's output at the end of the render
// that made it, without the editor open or the message loop run.
TEST_F (BundleFolder, WhatTheDocumentPrintsWhileItPlaysIsLoggedAfterEachRender)
{
    const auto bundle = installBundle ("Tamborn");
    // The score times decide which render prints what. Instruments 2, 3 and 4 start at 0, 0.1 and
    // 0.2 s, within the first render of 0.5 s, and instrument 5 starts at 0.7 s, which only the
    // second can reach. Table 99 is never made: tab_i looks it up when its note starts, giving an
    // INIT error, while tablekt does so during performance, giving a PERF error.
    writeDocument ("Tamborn.csd", sineDocument (440.0)
                                      .replace ("endin\n", "endin\n"
                                                "instr 2\nprints \"first words\\n\"\nendin\n"
                                                "instr 3\nival tab_i 0, 99\nendin\n"
                                                "instr 4\nktab init 99\nkndx init 0\nkval tablekt kndx, ktab\nendin\n"
                                                "instr 5\nprints \"second words\\n\"\nendin\n")
                                      .replace ("i1 0 3600\n", "i1 0 3600\ni2 0 0.1\ni3 0.1 0.1\ni4 0.2 0.1\ni5 0.7 0.1\n"));

    // Setting a parameter after the first render makes the host render again and print levels for
    // the pass "after". The faulty instruments end only their own notes, so the exit code stays 0.
    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.5", "--set-param-after", "amp=0.25" });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    const auto firstLevels = run.output.indexOf ("level instance=0 pass=first");
    const auto afterLevels = run.output.indexOf ("level instance=0 pass=after");
    // These two positions are the landmarks for the comparisons below, which would mean nothing if
    // either were -1, hence ASSERT and not EXPECT.
    ASSERT_GT (firstLevels, 0) << run.output;
    ASSERT_GT (afterLevels, firstLevels) << run.output;

    for (const auto* message : { "first words", "INIT ERROR in instr 3", "PERF ERROR in instr 4" })
    {
        const auto at = run.output.indexOf (message);
        EXPECT_GE (at, 0) << message << " in:\n" << run.output;
        EXPECT_LT (at, firstLevels) << message << " in:\n" << run.output;
    }

    // These words must lie between the two level lines: after the first render's levels, since
    // they were not yet printed then, and before the second's, since they may not wait until the
    // host closes.
    const auto second = run.output.indexOf ("second words");
    EXPECT_GT (second, firstLevels) << run.output;
    EXPECT_LT (second, afterLevels) << run.output;
}

// A bundle renamed without its module loads nothing; the host says what the bundle lacks.
TEST_F (BundleFolder, ABundleWhoseModuleWasNotRenamedIsExplained)
{
    const auto built = installBundle ("Tamborn");
    // Only the outer folder gets the new name; the module inside remains Tamborn.so. A matching
    // Synth.csd is in place, so the document cannot be the reason for the failure.
    const auto synth = scratch.folder.getChildFile ("Synth.vst3");
    ASSERT_TRUE (built.moveFileTo (synth));
    writeDocument ("Synth.csd", sineDocument (440.0));

    const auto run = runHost ({ "--plugin", synth.getFullPathName(), "--seconds", "0.2" });
    // Exit code 1 stands for a plug-in that could not be loaded, in contrast to 3 for one that
    // loads but whose document does not play.
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("error: no plug-in found in " + synth.getFullPathName()
                                      + ": a bundle named Synth.vst3 needs its module as Contents/x86_64-linux/Synth.so,"
                                        " but that folder holds Tamborn.so; rename Tamborn.so to Synth.so")) << run.output;

    // Renamed as the message says, the bundle plays its document.
    const auto modules = synth.getChildFile ("Contents/x86_64-linux");
    ASSERT_TRUE (modules.getChildFile ("Tamborn.so").moveFileTo (modules.getChildFile ("Synth.so")));
    const auto played = runHost ({ "--plugin", synth.getFullPathName(), "--seconds", "0.2" });
    EXPECT_EQ (played.exitCode, 0) << played.output;
    expectTone (played.levels (0), 440.0);
}

TEST_F (BundleFolder, OutputIsDigitalSilenceOnceTheScoreHasEnded)
{
    const auto bundle = installBundle ("Tamborn");
    // The only note ends at 0.5 s, leaving the score empty for the remaining 2.5 s of the render.
    writeDocument ("Tamborn.csd", sineDocument (440.0).replace ("i1 0 3600", "i1 0 0.5"));
    const auto wav = scratch.folder.getChildFile ("ended.wav");

    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "3", "--out", wav.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = E2e::readWav (wav);
    // The count must be right before the loop below, which reads every channel up to sample 3 *
    // 48000 through a raw pointer.
    ASSERT_EQ (rendered.getNumSamples(), 3 * 48000);
    // The first 24000 samples are the 0.5 s of the note. Without sound there, the search for
    // silence would also pass on a document that never played.
    EXPECT_GT (rendered.getMagnitude (0, 0, 24000), 0.4f);

    for (int channel = 0; channel < rendered.getNumChannels(); ++channel)
    {
        const auto* samples = rendered.getReadPointer (channel);
        // The search starts at 1 s, half a second after the note's end, and accepts nothing but
        // exact zeros, so even a faint residue counts as sound. If there is none, find_if returns
        // the end pointer and the difference is 144000; otherwise the difference is the index of
        // the first sample that is not zero.
        const auto firstSound = std::find_if (samples + 48000, samples + 3 * 48000, [] (float sample) { return sample != 0.0f; });
        EXPECT_EQ (firstSound - samples, 3 * 48000) << "channel " << channel;
    }
}

TEST_F (BundleFolder, MidiFileReaderOnANegativeTrackEndsItsNoteWithoutTakingTheHostDown)
{
    const auto bundle = installBundle ("Tamborn");
    const auto midiFile = scratch.folder.getChildFile ("phrase.mid");
    {
        // The inner block closes the output stream before the host starts, so that the file is
        // completely written when the plug-in reads it. The track holds one note, 960 ticks or one
        // quarter note long.
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 960);
        juce::MidiFile file;
        file.setTicksPerQuarterNote (960);
        file.addTrack (track);
        juce::FileOutputStream stream (midiFile);
        ASSERT_TRUE (stream.openedOk());
        file.writeTo (stream);
    }

    // The reader's count output replaces the slider as amplitude. If the negative track delivered
    // a note, the count would rise above 0 and the sine would be heard, so silence shows that none
    // was reported.
    writeDocument ("Tamborn.csd", sineDocument (440.0).replace (
        "kamp chnget \"amp\"",
        "ks[], kc[], k1[], k2[], kcount, kany tambornMidiFileReader \"" + midiFile.getFullPathName() + "\", -1, 1, 0, 1, 0\n"
        "kamp = kcount"));

    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "1" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    expectSilence (run.levels (0));
}

TEST_F (BundleFolder, ClosingWithAHeldMidiSenderNoteReportsNoError)
{
    const auto bundle = installBundle ("Tamborn");
    // xtratim keeps the instrument alive for 60 s after its note is released, so with a render of
    // 0.5 s the voice with the MIDI sender still exists when the host closes the plug-in.
    writeDocument ("Tamborn.csd", sineDocument (0.0).replace ("icps cpsmidi\n", "icps cpsmidi\ntambornMidiSender\nxtratim 60\n"));

    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.5", "--midi", "note:60" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    // MIDI note 60 is 261.6 Hz; the tone proves that the instrument really ran before the shutdown
    // being tested.
    expectTone (run.levels (0), 261.6);
    EXPECT_FALSE (run.output.contains ("global pointer is not valid")) << run.output;
}

// The plug-in looks at its document every 10.02 s, on its own message thread.
TEST_F (BundleFolder, LiveReloadOfAnEditedDocumentChangesTheSound)
{
    const auto bundle = installBundle ("Tamborn");
    // The document needs autoUpdate() in its form line to be watched, and the edited version keeps
    // it. The edit waits under another name until the host copies it over the document after the
    // first render.
    const auto document = writeDocument ("Tamborn.csd", sineDocument (440.0, " autoUpdate()"));
    const auto edited = writeDocument ("edited.txt", sineDocument (660.0, " autoUpdate()"));

    // The wait of 11.5 s is longer than the interval between two looks at the document, so at
    // least one falls after the copy and before the second render.
    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "0.5",
                                "--copy-after", edited.getFullPathName(), document.getFullPathName(), "--wait", "11.5" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    expectTone (run.levels (0, "first"), 440.0);
    expectTone (run.levels (0, "after"), 660.0);
}

TEST_F (BundleFolder, ExampleDocumentPlaysThePhrase)
{
    const auto bundle = installBundle ("Tamborn");
    // Here the document goes inside the bundle, beside the module, which is the first place
    // searched; the other tests put theirs beside the bundle.
    juce::File (TAMBORN_EXAMPLE_DOCUMENT).copyFileTo (bundle.getChildFile ("Contents/x86_64-linux/Tamborn.csd"));

    const auto run = runHost ({ "--plugin", bundle.getFullPathName(), "--seconds", "1.5", "--midi", "phrase" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    const auto levels = run.levels (0);
    EXPECT_TRUE (levels.finite);
    // The limits are loose because the example's sound is not set here: it must be audible and
    // stay below full scale.
    EXPECT_GT (levels.peak, 0.05);
    EXPECT_LT (levels.peak, 1.0);
}
