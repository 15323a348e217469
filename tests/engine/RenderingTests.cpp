/*
 * Drives the processor block by block, as a host would, and checks the audio, MIDI, transport
 * channels, latency and GUI refreshes that result. Host blocks and engine control periods have
 * independent lengths, so many expected values follow from where periods of 32 samples fall within
 * a block. Test documents make this visible by playing a period counter, writing channels or
 * sending notes back. In general a document must compile before its output means anything, and a
 * channel value written during one period is seen by the orchestra in the next.
 */
#include "EngineTestSupport.h"

namespace
{
    /** Sample indices at which channel 0 changes value: the starts of control periods. */
    std::vector<int> valueChanges (const juce::AudioBuffer<float>& buffer, float& previous)
    {
        // previous is read and updated, so a caller can pass it from block to block and a change
        // exactly at a block border is still found.
        std::vector<int> changes;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            if (buffer.getSample (0, i) != previous)
                changes.push_back (i);

            previous = buffer.getSample (0, i);
        }

        return changes;
    }

    float peak (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
    }
}

TEST (Rendering, ControlPeriodsCarryOverBlocksAndOutputsAreScaledByZeroDbfs)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("counter.csd")));

    // The period counter starts at 0 and 0dbfs is 4, so a first change is invisible; start below it.
    float previous = -1.0f;
    const auto first = processor.render (100);
    EXPECT_EQ (valueChanges (first, previous), (std::vector<int> { 0, 32, 64, 96 }));

    const auto second = processor.render (100);
    // The first block ends 4 samples into the period begun at 96. Its other 28 samples open this
    // block, so new periods start at 28, 60 and 92.
    EXPECT_EQ (valueChanges (second, previous), (std::vector<int> { 28, 60, 92 }));

    // Period index n plays n / 0dbfs on the left and its negation on the right.
    EXPECT_FLOAT_EQ (first.getSample (0, 40), 1.0f / 4.0f);
    // Sample 40 lies in period 1 (samples 32 to 63), hence one quarter at 0dbfs 4.
    EXPECT_FLOAT_EQ (first.getSample (1, 40), -1.0f / 4.0f);

    // The last period began at sample 192 of the run, so the run's last sample is its eighth frame.
    const auto* spout = processor.csound->GetSpout();
    // The engine's output buffer still holds the last period, interleaved: frame 7 has its left
    // sample at index 14 and its right one at 15. It is unscaled, so it is divided by 0dbfs here.
    EXPECT_FLOAT_EQ (second.getSample (0, 99), static_cast<float> (spout[(199 - 192) * 2] / 4.0));
    EXPECT_FLOAT_EQ (second.getSample (1, 99), static_cast<float> (spout[(199 - 192) * 2 + 1] / 4.0));
    // 192 / 32 = 6, so the last sample plays period 6: 6 / 4 = 1.5.
    EXPECT_FLOAT_EQ (second.getSample (0, 99), 6.0f / 4.0f);
}

TEST (Rendering, BlockOf512RunsSixteenPeriodsFromSampleZero)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("counter.csd")));

    float previous = -1.0f;
    const auto block = processor.render (512);
    const auto changes = valueChanges (block, previous);

    // 512 / 32 = 16 periods; the last starts at 15 × 32 = 480 and plays 15 / 4.
    ASSERT_EQ (changes.size(), 16u);
    EXPECT_EQ (changes.front(), 0);
    EXPECT_EQ (changes.back(), 480);
    EXPECT_FLOAT_EQ (block.getSample (0, 511), 15.0f / 4.0f);
}

TEST (Rendering, ChannelsBeyondTheDocumentsAreSilent)
{
    TestFolder folder;
    const auto mono = folder.write ("mono.csd", makeDocument ("sr = 44100\nksmps = 32\nnchnls = 1\n0dbfs = 1",
                                                              "instr 1\n out oscili:a(0.5, 440)\nendin", "i1 0 3600"));

    {
        TestProcessor processor (mono, 2);
        ASSERT_TRUE (processor.compile (mono));
        EXPECT_EQ (processor.engineOutputChannels(), 1);

        const auto block = processor.render (512);
        EXPECT_GT (peak (block, 0), 0.1f);
        EXPECT_EQ (peak (block, 1), 0.0f);

        // One engine channel never equals the two host channels, so every preparation recompiles.
        processor.prepareToPlay (44100.0, 512);
        EXPECT_TRUE (processor.recompiledInPrepareToPlay);
        // Cleared by hand so that the second check can only pass if the second call recompiled as
        // well.
        processor.recompiledInPrepareToPlay = false;
        processor.prepareToPlay (44100.0, 512);
        EXPECT_TRUE (processor.recompiledInPrepareToPlay);
    }

    TestProcessor quad (testDataFile ("tone.csd"), 4);
    ASSERT_TRUE (quad.compile (testDataFile ("tone.csd")));

    auto buffer = juce::AudioBuffer<float> (4, 256);
    buffer.clear();
    // Channels 2 and 3 are filled beforehand, so their silence proves that the processor clears
    // channels the engine does not feed instead of leaving host samples in them.
    buffer.setSample (2, 10, 0.7f);
    buffer.setSample (3, 20, 0.7f);
    juce::MidiBuffer midi;
    quad.processBlock (buffer, midi);

    EXPECT_GT (peak (buffer, 0), 0.1f);
    EXPECT_GT (peak (buffer, 1), 0.1f);
    EXPECT_EQ (peak (buffer, 2), 0.0f);
    EXPECT_EQ (peak (buffer, 3), 0.0f);
}

TEST (Rendering, PrepareWithTheCompiledRateAndChannelsKeepsTheInstance)
{
    TestProcessor processor (testDataFile ("tone.csd"));
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
    // Kept for comparison only; the processor owns the engine and may replace it at the next
    // recompile.
    auto* instance = processor.csound.get();

    processor.prepareToPlay (44100.0, 256);
    EXPECT_FALSE (processor.recompiledInPrepareToPlay);
    EXPECT_EQ (processor.csound.get(), instance);
    // The new block size must reach the orchestra's channel even when the instance is kept.
    EXPECT_EQ (processor.channel ("HOST_BUFFER_SIZE"), 256.0);

    processor.prepareToPlay (48000.0, 256);
    EXPECT_TRUE (processor.recompiledInPrepareToPlay);
    EXPECT_EQ (processor.compileResult, 0);
    // The host's rate stands over the rate the document's header names.
    EXPECT_EQ (processor.csound->GetSr(), 48000.0);
}

TEST (Rendering, CompileFailureIsSilentAndALaterGoodCompilePlays)
{
    TestProcessor processor;
    EXPECT_FALSE (processor.compile (testDataFile ("broken.csd")));
    EXPECT_NE (processor.compileResult, 0);

    // The plug-in suspends processing after a failed load.
    processor.suspendProcessing (true);

    juce::AudioBuffer<float> buffer (2, 256);

    // A non-zero input, so the silence expected below must come from the processor clearing the
    // buffer.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (channel, i, 0.5f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
    // Calling processBlock directly tests its own handling of a failed compile, without a host
    // that would honour the suspension.
    processor.processBlock (buffer, midi);

    EXPECT_EQ (peak (buffer, 0), 0.0f);
    EXPECT_EQ (peak (buffer, 1), 0.0f);
    EXPECT_TRUE (midi.isEmpty());
    // The note is removed from the block's MIDI, yet the on-screen keyboard state has already seen
    // it.
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 60));

    EXPECT_TRUE (processor.compile (testDataFile ("tone.csd")));
    // A successful compile lifts the suspension set above.
    EXPECT_FALSE (processor.isSuspended());
    EXPECT_GT (peak (processor.render (512), 0), 0.4f);
}

TEST (Rendering, HostMidiReachesTheOrchestraAtTheNextPeriodStart)
{
    // A note at position p is read when the period after the one containing p begins, so its
    // period is p / 32 rounded down, plus 1: 40 gives 2, 64 gives 3 and 511 gives 16.
    const struct { int position; double period; } cases[] = {
        { 0, 1.0 },      // the period at 0 has already begun
        { 40, 2.0 },
        { 63, 2.0 },
        { 64, 3.0 },
        { 511, 16.0 },
    };

    for (const auto& testCase : cases)
    {
        TestProcessor processor;
        ASSERT_TRUE (processor.compile (testDataFile ("midi.csd")));

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 61, 0.5f), testCase.position);
        processor.render (512, &midi);

        // Period 16 starts at sample 512, just past the first block, so another block is needed
        // before the note is read.
        if (testCase.position == 511)
            processor.render (64);

        EXPECT_EQ (processor.channel ("notePeriod"), testCase.period) << "note at " << testCase.position;
        EXPECT_EQ (processor.channel ("noteNumber"), 61.0);
    }
}

TEST (Rendering, OrchestraMidiReplacesTheHostBufferAtSampleZero)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("midi.csd")));

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, 0.5f), 10);
    processor.render (128, &midi);

    // The note started the instrument in the period at 32, which sent a note-on back.
    ASSERT_EQ (midi.getNumEvents(), 1);
    const auto event = *midi.cbegin();
    EXPECT_EQ (event.samplePosition, 0);
    EXPECT_TRUE (event.getMessage().isNoteOn());
    EXPECT_EQ (event.getMessage().getNoteNumber(), 72);

    juce::MidiBuffer next;
    next.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 3);
    processor.render (128, &next);
    // The orchestra sent nothing in this block, and host events are not passed through, so the
    // controller event is gone too.
    EXPECT_TRUE (next.isEmpty());
}

TEST (Rendering, MidiBytesArePackedWithinTheEnginesCapacity)
{
    TestProcessor processor;
    // The queue is filled directly and read through the static callback, so no engine or compiled
    // document is needed.
    auto& pending = processor.pendingMidi();
    unsigned char bytes[16] = {};

    // Reads as the engine would, with the processor as user data, and returns only the bytes
    // reported as written. Leftovers from an earlier read in the shared array therefore do not
    // show.
    auto read = [&] (int capacity)
    {
        const auto count = CsoundPluginProcessor::readMidiCallback (nullptr, &processor, bytes, capacity);
        return std::vector<int> (bytes, bytes + count);
    };

    pending.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    pending.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // Two events go out in one read: 2 + 3 = 5 bytes of the 8 available.
    EXPECT_EQ (read (8), (std::vector<int> { 0xc0, 5, 0x90, 60, 100 }));
    EXPECT_TRUE (pending.isEmpty());

    // The capacity rule: copying stops before the first event that does not fit whole;
    // what did not fit waits for the next read.
    pending.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    pending.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // The program change takes 2 bytes; the note's 3 more would make 5, above the capacity of 4,
    // so it waits.
    EXPECT_EQ (read (4), (std::vector<int> { 0xc0, 5 }));
    EXPECT_EQ (read (4), (std::vector<int> { 0x90, 60, 100 }));

    pending.addEvent (juce::MidiMessage::channelPressureChange (2, 40), 0);
    // At capacity 2 this two-byte message is held back, and it stays queued until the read with
    // room for 3. The low half of 0xd1 is the zero-based channel, so 1 means channel 2.
    EXPECT_EQ (read (2), std::vector<int> {});
    EXPECT_EQ (read (3), (std::vector<int> { 0xd1, 40 }));

    // A system-exclusive message gives its first three bytes, a clock its only byte.
    const juce::uint8 sysex[] = { 1, 2, 3, 4 };
    pending.addEvent (juce::MidiMessage::createSysExMessage (sysex, 4), 0);
    pending.addEvent (juce::MidiMessage::midiClock(), 0);
    // createSysExMessage adds the 0xf0 in front, so the first three bytes are 0xf0, 1 and 2; the
    // rest of the message is dropped, not kept for a later read.
    EXPECT_EQ (read (16), (std::vector<int> { 0xf0, 1, 2, 0xf8 }));

    // Without a processor as user data both callbacks report 0 bytes.
    EXPECT_EQ (CsoundPluginProcessor::readMidiCallback (nullptr, nullptr, bytes, 16), 0);
    EXPECT_EQ (CsoundPluginProcessor::writeMidiCallback (nullptr, nullptr, bytes, 3), 0);
}

TEST (Rendering, TransportChannelsComeFromThePlayHead)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));

    TestPlayHead playHead;
    playHead.position.setBpm (90.0);
    playHead.position.setTimeInSeconds (1.5);
    playHead.position.setTimeInSamples (66150);
    playHead.position.setPpqPosition (2.25);
    playHead.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 8 });
    playHead.position.setIsPlaying (true);
    // The processor keeps only the pointer, so the play head has to stay alive while blocks are
    // rendered.
    processor.setPlayHead (&playHead);
    processor.render (64);

    EXPECT_EQ (processor.channel ("HOST_BPM"), 90.0);
    EXPECT_EQ (processor.channel ("TIME_IN_SECONDS"), 1.5);
    EXPECT_EQ (processor.channel ("TIME_IN_SAMPLES"), 66150.0);
    EXPECT_EQ (processor.channel ("HOST_PPQ_POS"), 2.25);
    EXPECT_EQ (processor.channel ("TIME_SIG_NUM"), 3.0);
    EXPECT_EQ (processor.channel ("TIME_SIG_DENOM"), 8.0);
    EXPECT_EQ (processor.channel ("IS_PLAYING"), 1.0);
    EXPECT_EQ (processor.channel ("IS_RECORDING"), 0.0);

    // A play head that answers nothing leaves the channels as they were.
    playHead.position.setBpm (60.0);
    // The tempo of 60 is set but never delivered, so a 60 in the channel would mean the processor
    // used a position it was not given.
    playHead.answers = false;
    processor.render (64);
    EXPECT_EQ (processor.channel ("HOST_BPM"), 90.0);

    // Channel initialisation writes the last position the audio thread saw.
    processor.setPlayHead (nullptr);
    // The channel is overwritten first, so the 90 read below must come from the position the
    // processor stored and not from an old channel value.
    processor.csound->SetChannel ("HOST_BPM", 0.0);
    processor.initAllCsoundChannels (juce::ValueTree ("TambornWidgetData"));
    EXPECT_EQ (processor.channel ("HOST_BPM"), 90.0);
    EXPECT_EQ (processor.channel ("TIME_SIG_NUM"), 3.0);
}

TEST (Rendering, TransportChannelsFollowAPlayHeadThatMovesStopsAndLoops)
{
    // Each period plays what the orchestra read: the sample position on the left, the play
    // state and tempo on the right. The orchestra then spoils the tempo channel, which the
    // play head's value must replace again after the period.
    TestFolder folder;
    // The right channel packs two values into one sample: play state × 1000 plus tempo, so 1090
    // means playing at 90. If the tempo were not rewritten after a period, the -1 would show as
    // 999.
    const auto document = folder.write ("transport.csd", makeDocument ("sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1",
                                                                       "instr 1\n"
                                                                       " kSamples chnget \"TIME_IN_SAMPLES\"\n"
                                                                       " kPlaying chnget \"IS_PLAYING\"\n"
                                                                       " kBpm chnget \"HOST_BPM\"\n"
                                                                       " chnset k(-1), \"HOST_BPM\"\n"
                                                                       " outs upsamp(kSamples), upsamp(kPlaying * 1000 + kBpm)\n"
                                                                       "endin",
                                                                       "i1 0 3600"));
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (document));

    struct Position { juce::int64 samples; bool playing; double bpm; };
    const Position blocks[] = {
        { 0, true, 90.0 },   { 64, true, 90.0 },   { 128, true, 100.0 },    // moving, a tempo change
        { 192, false, 100.0 }, { 192, false, 100.0 },                       // stopped
        { 256, true, 100.0 }, { 64, true, 100.0 }, { 128, true, 100.0 },    // a loop back to 64
    };

    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    // Until the first period has ended nothing has been written, so the first period reads zeros.
    Position previous { 0, false, 0.0 };

    for (size_t block = 0; block < std::size (blocks); ++block)
    {
        const auto& now = blocks[block];
        playHead.position.setTimeInSamples (now.samples);
        playHead.position.setIsPlaying (now.playing);
        playHead.position.setBpm (now.bpm);

        // 64 samples are two periods: the first still sees what the last period of the
        // previous block wrote, the second this block's position.
        const auto output = processor.render (64);

        for (int period = 0; period < 2; ++period)
        {
            // In the third block, for example, the first period still plays 64 and 1090, and the
            // second plays 128 and 1100.
            const auto& expected = period == 0 ? previous : now;
            EXPECT_EQ (output.getSample (0, period * 32), static_cast<float> (expected.samples)) << "block " << block << ", period " << period;
            EXPECT_EQ (output.getSample (1, period * 32), static_cast<float> ((expected.playing ? 1000.0 : 0.0) + expected.bpm))
                << "block " << block << ", period " << period;
        }

        previous = now;
    }

    // The play head is declared after the processor and is destroyed before it, so it is detached
    // while both exist.
    processor.setPlayHead (nullptr);
}

TEST (Rendering, WithoutAPlayHeadNoTransportIsWritten)
{
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
    // An impossible tempo serves as a marker: it survives the render only if no transport is
    // written.
    processor.csound->SetChannel ("HOST_BPM", -5.0);
    processor.render (256);
    EXPECT_EQ (processor.channel ("HOST_BPM"), -5.0);

    // Before any block the defaults go in: 120 beats per minute in 4/4.
    processor.initAllCsoundChannels (juce::ValueTree ("TambornWidgetData"));
    EXPECT_EQ (processor.channel ("HOST_BPM"), 120.0);
    EXPECT_EQ (processor.channel ("TIME_SIG_DENOM"), 4.0);
}

TEST (Rendering, GuiRefreshIsTriggeredEveryRatePlusTwoPeriods)
{
    // A refresh comes once every rate + 2 periods: 128 gives one at 130 and two by 260, 0 gives 10
    // / 2 = 5, and 3 gives 10 / 5 = 2.
    const struct { int mode; int rate; int periods; int expected; } cases[] = {
        { 1, 128, 129, 0 },
        { 1, 128, 130, 1 },
        { 1, 128, 260, 2 },
        { 1, 0, 10, 5 },
        { 0, 0, 10, 0 },
        { 2, 3, 10, 2 },
    };

    for (const auto& testCase : cases)
    {
        TestProcessor processor;
        ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
        processor.guiUpdateMode = testCase.mode;
        processor.guiRefreshRate = testCase.rate;

        int refreshes = 0;

        for (int period = 0; period < testCase.periods; ++period)
        {
            processor.render (32);
            // Emptied before the pending update is run, so the calls found below belong to this
            // period alone.
            processor.calls.clear();
            // Runs a pending update at once on this thread, so the test needs no message loop.
            processor.handleUpdateNowIfNeeded();

            if (! processor.calls.empty() || (testCase.mode == 0 && processor.isUpdatePending()))
                ++refreshes;
        }

        EXPECT_EQ (refreshes, testCase.expected) << "mode " << testCase.mode << ", rate " << testCase.rate
                                                 << ", " << testCase.periods << " periods";
    }
}

TEST (Rendering, LatencyFollowsTheSetting)
{
    // A setting of 0 still reports 32 samples, while -1 reports none.
    const struct { int setting; int expected; } cases[] = { { 32, 32 }, { 0, 32 }, { 16, 16 }, { -1, 0 } };

    for (const auto& testCase : cases)
    {
        TestProcessor processor;
        ASSERT_TRUE (processor.compile (testDataFile ("tone.csd")));
        // Changed after the compile, so it is prepareToPlay that must take it up.
        processor.latencySetting = testCase.setting;
        processor.prepareToPlay (44100.0, 512);
        EXPECT_EQ (processor.getLatencySamples(), testCase.expected) << "setting " << testCase.setting;
    }
}

TEST (Rendering, FinishedPerformanceSuspendsProcessingAtTheNextDrain)
{
    TestFolder folder;
    // The score lasts 0.01 s, 441 samples at 44100, so the 4096 rendered below run well past its
    // end.
    const auto shortScore = folder.write ("short.csd", makeDocument ("sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1",
                                                                     "instr 1\n outs oscili:a(0.5, 440), oscili:a(0.5, 440)\nendin",
                                                                     "i1 0 0.01", "-m0 -+rtmidi=NULL -M0"));
    TestProcessor processor;
    ASSERT_TRUE (processor.compile (shortScore));
    // Takes away the compile's messages, so the next drain concerns the performance.
    processor.drainConsoleMessages();

    processor.render (4096);
    // Rendering past the end does not suspend by itself; the drain below does.
    EXPECT_FALSE (processor.isSuspended());

    const auto console = processor.drainConsoleMessages();
    // The engine's end notice is kept from the console, though the end itself is acted on.
    EXPECT_FALSE (console.contains ("Score finished in csoundPerformKsmps()"));
    EXPECT_TRUE (processor.isSuspended());

    // Host MIDI that no ended performance reads does not pile up.
    for (int block = 0; block < 8; ++block)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 5);
        processor.render (256, &midi);
    }

    // A queue that only grew would hold eight notes by now.
    EXPECT_TRUE (processor.pendingMidi().isEmpty());
}

TEST (Rendering, DoublePrecisionBlocksRenderTheSameSamples)
{
    TestProcessor single;
    TestProcessor twice;
    ASSERT_TRUE (single.compile (testDataFile ("tone.csd")));
    ASSERT_TRUE (twice.compile (testDataFile ("tone.csd")));

    // 300 is no multiple of 32, so the comparison also covers a block that ends inside a period.
    const auto floats = single.render (300);
    juce::AudioBuffer<double> doubles (2, 300);
    juce::MidiBuffer midi;
    twice.processBlock (doubles, midi);

    // Two separate engines play the same document from its start, so equal sample positions can be
    // compared.
    for (int i = 0; i < 300; i += 7)
        EXPECT_FLOAT_EQ (static_cast<float> (doubles.getSample (1, i)), floats.getSample (1, i)) << "sample " << i;

    EXPECT_GT (doubles.getMagnitude (0, 0, 300), 0.4);
}
