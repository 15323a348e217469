/*
 * Feeds MIDI notes through the host's buffer into a compiled orchestra and checks which notes it
 * lists as held. Messages passed to play() reach instrument 1, which enters the note, while
 * instrument 2 runs throughout and copies the list into named channels that the tests read back.
 * The list lives across calls of play(), so a test's steps build on each other and their order
 * matters.
 */
#include "EngineTestSupport.h"

namespace
{
    /** A document whose MIDI notes start instrument 1, which enters them into the held-notes
        list; instrument 2 lists the notes into channels. */
    struct HeldNotes
    {
        explicit HeldNotes (int sortFlag = 0)
        {
            // The sort flag is pasted into the opcode's argument. Only entries 0 to 2 and the last
            // one, 127, reach channels, so an assertion on any other entry needs its own chnset
            // line here.
            const auto listener = R"(
instr 2
  kn[], kv[], kc[], kcount tambornMidiListener )" + juce::String (sortFlag) + R"(
  chnset kn[0], "n0"
  chnset kn[1], "n1"
  chnset kn[2], "n2"
  chnset kn[127], "n127"
  chnset kv[0], "v0"
  chnset kc[0], "c0"
  chnset kc[1], "c1"
  chnset kcount, "count"
endin
)";
            // "massign 0, 1" sends notes of all MIDI channels to instrument 1; without it the
            // notes the tests play on channel 2 would look for another instrument.
            const auto document = makeDocument ("sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\nmassign 0, 1",
                                                "instr 1\n  tambornMidiSender\nendin\n" + listener,
                                                "i2 0 3600", "-m0 -+rtmidi=NULL -M0 -Q0");
            // The outcome is kept in a flag because a fatal GoogleTest assertion returns from its
            // function and cannot be used in a constructor. Tests must assert it before they play.
            compiled = processor.compile (folder.write ("notes.csd", document));
        }

        void play (std::initializer_list<juce::MidiMessage> messages)
        {
            juce::MidiBuffer midi;

            for (const auto& message : messages)
                midi.addEvent (message, 0);

            // All messages sit at sample 0 of a block of two 32-sample periods. The second,
            // message-free block gives instrument 2 two more periods to publish the changed list.
            processor.render (64, &midi);
            processor.render (64);
        }

        std::vector<double> firstNotes() { return { processor.channel ("n0"), processor.channel ("n1"), processor.channel ("n2") }; }
        double count() { return processor.channel ("count"); }

        TestFolder folder;
        TestProcessor processor;
        bool compiled = false;
    };

    juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
    juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
}

TEST (MidiNoteOpcodes, HeldNotesFromHostMidiAreListedInTheOrderTheyStarted)
{
    HeldNotes notes;
    ASSERT_TRUE (notes.compiled);

    notes.play ({ on (60) });
    notes.play ({ on (64, 2) });
    notes.play ({ on (67) });
    EXPECT_EQ (notes.firstNotes(), (std::vector<double> { 60, 64, 67 }));
    EXPECT_EQ (notes.count(), 3.0);
    EXPECT_EQ (notes.processor.channel ("v0"), 100.0);
    // The engine reports channels counted from 0.
    EXPECT_EQ (notes.processor.channel ("c0"), 0.0);
    EXPECT_EQ (notes.processor.channel ("c1"), 1.0);

    // Releasing the middle entry closes the gap: 60, 64, 67 becomes 60, 67, 0, with the start
    // order kept.
    notes.play ({ off (64, 2) });
    EXPECT_EQ (notes.firstNotes(), (std::vector<double> { 60, 67, 0 }));
    EXPECT_EQ (notes.count(), 2.0);
    EXPECT_EQ (notes.processor.channel ("n127"), 0.0);

    notes.play ({ off (60), off (67) });
    EXPECT_EQ (notes.firstNotes(), (std::vector<double> { 0, 0, 0 }));
    EXPECT_EQ (notes.count(), 0.0);
}

TEST (MidiNoteOpcodes, ANoteHeldTwiceIsListedOnceAndCountsNeverGoBelowZero)
{
    HeldNotes notes;
    ASSERT_TRUE (notes.compiled);

    // The same key on two MIDI channels makes one entry, so the list goes by note number alone.
    notes.play ({ on (60, 1), on (60, 2) });
    EXPECT_EQ (notes.firstNotes(), (std::vector<double> { 60, 0, 0 }));
    EXPECT_EQ (notes.count(), 1.0);

    // The first release removes the entry although channel 2 still holds the key. The second
    // release then finds nothing and must leave the count at 0.
    notes.play ({ off (60, 1) });
    EXPECT_EQ (notes.count(), 0.0);
    EXPECT_EQ (notes.processor.channel ("n0"), 0.0);

    notes.play ({ off (60, 2) });
    EXPECT_EQ (notes.count(), 0.0);

    // Note 0 equals the empty mark: never listed.
    notes.play ({ on (0) });
    EXPECT_EQ (notes.count(), 0.0);
    notes.play ({ off (0) });
    EXPECT_EQ (notes.count(), 0.0);
    EXPECT_EQ (notes.processor.channel ("c0"), -1.0) << "emptied entries carry channel -1";
}

TEST (MidiNoteOpcodes, SortedListingPutsEmptyEntriesLast)
{
    // With the flag set, 67 followed by 60 is listed as 60, 67, 0. A plain ascending sort would
    // put the zeros of the empty entries first.
    HeldNotes notes (1);
    ASSERT_TRUE (notes.compiled);

    notes.play ({ on (67) });
    notes.play ({ on (60) });
    EXPECT_EQ (notes.firstNotes(), (std::vector<double> { 60, 67, 0 }));
    EXPECT_EQ (notes.count(), 2.0);
}

TEST (MidiNoteOpcodes, ARecompileStartsWithoutHeldNotes)
{
    HeldNotes notes;
    ASSERT_TRUE (notes.compiled);
    notes.play ({ on (60) });
    ASSERT_EQ (notes.count(), 1.0);

    // Note 60 is still held when the same processor compiles the document again. The empty play()
    // call then only renders, so that the new instrument 2 overwrites the channels.
    ASSERT_TRUE (notes.processor.compile (notes.folder.folder.getChildFile ("notes.csd")));
    notes.play ({});
    EXPECT_EQ (notes.count(), 0.0);
    EXPECT_EQ (notes.processor.channel ("n0"), 0.0);
}
