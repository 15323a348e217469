/*
 * Writes small MIDI files and plays them through tambornMidiFileReader one k-period at a time,
 * checking which events come out in which period. Reader wraps a compiled instrument: set()
 * changes its control channels, period() renders one step and collects the output rows from
 * channels, and play() repeats that and records the periods that had output. Expected positions
 * are therefore period indices, computed from seconds with periodsPerSecond. The last test checks
 * the text that tambornMidiFileInfo prints.
 */
#include "EngineTestSupport.h"

#include <map>

namespace
{
    constexpr int ticksPerQuarter = 960;
    // Must equal the ksmps in the orchestra headers below, since one render call of this size is
    // taken as exactly one k-period.
    constexpr int periodSize = 64;

    /** Ticks at 120 beats per minute (the tempo the files below set). */
    double ticksAt (double seconds) { return seconds * 2.0 * ticksPerQuarter; }

    /** One track: tempo 500000 us per quarter and 3/4 at 0, a program change at 0.5 s,
        a note-on at 1.0 s, a note-on of velocity 0 at 1.5 s, a pitch bend at 1.75 s and a
        note-off at 2.0 s. */
    juce::MidiMessageSequence exampleTrack()
    {
        // Event times are in ticks: two quarters of 960 ticks make a second, so the note-on at 1.0
        // s is stored at tick 1920.
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
        track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (3, 4), 0);
        track.addEvent (juce::MidiMessage::programChange (1, 5), ticksAt (0.5));
        track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), ticksAt (1.0));
        track.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 0), ticksAt (1.5));
        track.addEvent (juce::MidiMessage::pitchWheel (1, 0x2005), ticksAt (1.75));
        track.addEvent (juce::MidiMessage::noteOff (1, 60), ticksAt (2.0));
        track.updateMatchedPairs();
        return track;
    }

    juce::File writeMidiFile (const juce::File& file, const juce::MidiMessageSequence& track)
    {
        juce::MidiFile midiFile;
        midiFile.setTicksPerQuarterNote (ticksPerQuarter);
        midiFile.addTrack (track);

        // juce::FileOutputStream appends to a file that already exists, so an old one has to go
        // first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        EXPECT_TRUE (stream.openedOk());
        midiFile.writeTo (stream);
        return file;
    }

    struct Row
    {
        int status, channel, first, second;
        bool operator== (const Row& other) const
        {
            return status == other.status && channel == other.channel && first == other.first && second == other.second;
        }
    };

    // Lets GoogleTest print rows in failure messages; it is found because it stands in the same
    // namespace as Row.
    std::ostream& operator<< (std::ostream& stream, const Row& row)
    {
        return stream << "(" << row.status << ", " << row.channel << ", " << row.first << ", " << row.second << ")";
    }

    /** A reader of track 0 of a file, played at 48000 Hz with ksmps 64; play, loop, scale and
        rewind come from the channels of those names. */
    struct Reader
    {
        // The path goes into the orchestra string without escaping, so it must contain no quotes
        // or backslashes. extraArguments is appended after krewind and must bring its own leading
        // comma, as in ", 1".
        explicit Reader (const juce::String& path, const juce::String& extraArguments = {}, int track = 0)
        {
            juce::String instrument = "instr 1\n"
                "  kplay chnget \"play\"\n  kloop chnget \"loop\"\n  kscale chnget \"scale\"\n  krewind chnget \"rewind\"\n"
                "  ks[], kc[], k1[], k2[], kcount, kany tambornMidiFileReader \"" + path + "\", " + juce::String (track)
                + ", kplay, kloop, kscale, krewind" + extraArguments + "\n"
                "  chnset kcount, \"count\"\n  chnset kany, \"any\"\n";

            // The first three array elements are copied in each period whatever the count is, so a
            // channel may hold a value that is not part of the current output. period() uses the
            // count to leave those out.
            for (int row = 0; row < 3; ++row)
            {
                const auto index = juce::String (row);
                instrument << "  chnset ks[" << index << "], \"s" << index << "\"\n"
                           << "  chnset kc[" << index << "], \"c" << index << "\"\n"
                           << "  chnset k1[" << index << "], \"a" << index << "\"\n"
                           << "  chnset k2[" << index << "], \"b" << index << "\"\n";
            }

            instrument << "endin\n";
            const auto document = makeDocument ("sr = 48000\nksmps = 64\nnchnls = 2\n0dbfs = 1", instrument, "i1 0 3600");
            // The outcome is kept for the test to assert, because a constructor cannot use
            // GoogleTest's ASSERT macros.
            compiled = processor.compile (folder.write ("reader.csd", document), 48000);
            // Both are set before the first period; loop and rewind stay unset and read as 0.
            set ("play", 1);
            set ("scale", 1);
        }

        void set (const char* channel, double value) { processor.csound->SetChannel (channel, value); }

        /** Plays one period and returns the rows it output (the first three of them). */
        std::vector<Row> period()
        {
            processor.render (periodSize);
            std::vector<Row> rows;
            const auto count = static_cast<int> (processor.channel ("count"));

            // Rows past the third are cut off here. A test that needs the true number calls
            // count().
            for (int row = 0; row < juce::jmin (count, 3); ++row)
            {
                const auto index = juce::String (row);
                rows.push_back ({ static_cast<int> (processor.channel ("s" + index)), static_cast<int> (processor.channel ("c" + index)),
                                  static_cast<int> (processor.channel ("a" + index)), static_cast<int> (processor.channel ("b" + index)) });
            }

            return rows;
        }

        /** The rows of every period that output any, by period index. */
        std::map<int, std::vector<Row>> play (int periods)
        {
            // Indices start at 0 with each call, not with the reader's first period, and silent
            // periods get no entry.
            std::map<int, std::vector<Row>> seen;

            for (int index = 0; index < periods; ++index)
                if (auto rows = period(); ! rows.empty())
                    seen[index] = rows;

            return seen;
        }

        double count() { return processor.channel ("count"); }

        TestFolder folder;
        TestProcessor processor;
        bool compiled = false;
    };

    // 48000 / 64 = 750, so period n covers the time from n / 750 s up to the start of period n +
    // 1.
    constexpr int periodsPerSecond = 48000 / periodSize;
}

TEST (MidiFileOpcodes, EventsAreOutputInThePeriodHoldingTheirTime)
{
    TestFolder files;
    const auto path = writeMidiFile (files.folder.getChildFile ("example.mid"), exampleTrack()).getFullPathName();

    Reader reader (path);
    ASSERT_TRUE (reader.compiled);
    const auto seen = reader.play (periodsPerSecond * 2 + 20);

    // An event on a boundary belongs to the period it starts: 0.5 s is period 375. The pitch bend
    // at 1.75 s falls at 1312.5 and so within period 1312, which the integer division gives. The
    // note-on of velocity 0 comes out as a note-off, status 128, and meta events as status 0 and
    // channel 0 with their type in the third column.
    const std::map<int, std::vector<Row>> expected {
        { 0, { { 0, 0, 81, 0 }, { 0, 0, 88, 0 } } },
        { periodsPerSecond / 2, { { 208, 1, 5, 0 } } },
        { periodsPerSecond, { { 144, 1, 60, 100 } } },
        { periodsPerSecond * 3 / 2, { { 128, 2, 62, 0 } } },
        { periodsPerSecond * 7 / 4, { { 244, 1, 5, 0 } } },
        { periodsPerSecond * 2, { { 128, 1, 60, 0 } } },
    };

    // The file's end-of-track meta event follows the last note in the same period.
    auto withoutEndOfTrack = seen;
    // A reference into the copied map, so the erase below edits it in place. If the period had no
    // output, the lookup adds an empty entry and the comparison fails normally.
    auto& last = withoutEndOfTrack[periodsPerSecond * 2];
    last.erase (std::remove (last.begin(), last.end(), Row { 0, 0, 47, 0 }), last.end());
    EXPECT_EQ (withoutEndOfTrack, expected);
}

TEST (MidiFileOpcodes, TimeScaleStretchesTheTrackAndTheStartOffsetSkipsIntoIt)
{
    TestFolder files;
    const auto path = writeMidiFile (files.folder.getChildFile ("example.mid"), exampleTrack()).getFullPathName();

    Reader slow (path);
    ASSERT_TRUE (slow.compiled);
    // A scale of 2 doubles the event times: the note-on moves from 1.0 s to 2.0 s, period 1500,
    // and the program change from 0.5 s to 1.0 s, period 750.
    slow.set ("scale", 2);
    const auto slowRows = slow.play (periodsPerSecond * 2 + 2);
    ASSERT_EQ (slowRows.count (periodsPerSecond * 2), 1u);
    EXPECT_EQ (slowRows.at (periodsPerSecond * 2).front(), (Row { 144, 1, 60, 100 }));
    EXPECT_EQ (slowRows.count (periodsPerSecond), 1u) << "the program change, at twice its time";

    // The offset of one second makes the note-on due in the very first period, and the events
    // before it are skipped, not sent late.
    Reader offset (path, ", 1");
    ASSERT_TRUE (offset.compiled);
    EXPECT_EQ (offset.period(), (std::vector<Row> { { 144, 1, 60, 100 } }));
}

TEST (MidiFileOpcodes, StoppingSendsNoteOffsOnceAndPlayingAgainStartsOver)
{
    TestFolder files;
    const auto path = writeMidiFile (files.folder.getChildFile ("example.mid"), exampleTrack()).getFullPathName();

    Reader reader (path);
    ASSERT_TRUE (reader.compiled);
    reader.play (10);

    // Stopping outputs 128 note-off rows in a single period, of which period() shows notes 0 to 2.
    // The next period must be silent although play is still 0.
    reader.set ("play", 0);
    EXPECT_EQ (reader.period(), (std::vector<Row> { { 128, 15, 0, 0 }, { 128, 15, 1, 0 }, { 128, 15, 2, 0 } }));
    EXPECT_EQ (reader.count(), 128.0);
    EXPECT_EQ (reader.processor.channel ("any"), 1.0);
    EXPECT_TRUE (reader.period().empty());
    EXPECT_EQ (reader.processor.channel ("any"), 0.0);

    // Playback resumes from the beginning, not from where it stopped: the tempo and time signature
    // rows at 0 return.
    reader.set ("play", 1);
    EXPECT_EQ (reader.period().size(), 2u) << "the events at 0 again";
}

TEST (MidiFileOpcodes, RewindHeldRepeatsTheFirstWindowAndLoopWrapsOnce)
{
    TestFolder files;
    const auto path = writeMidiFile (files.folder.getChildFile ("example.mid"), exampleTrack()).getFullPathName();

    Reader rewinding (path);
    ASSERT_TRUE (rewinding.compiled);
    rewinding.set ("rewind", 1);
    // All five periods have output because a held rewind keeps returning to the start; normal
    // playback would output in period 0 only.
    EXPECT_EQ (rewinding.play (5).size(), 5u);

    Reader looping (path);
    ASSERT_TRUE (looping.compiled);
    looping.set ("loop", 1);
    int tempoPeriods = 0;

    // The track ends at 2.0 s, so ten periods past that are enough to see the wrap and what
    // follows it. A period counts when the tempo event is its first row.
    for (const auto& [index, rows] : looping.play (periodsPerSecond * 2 + 10))
        if (rows.front() == (Row { 0, 0, 81, 0 }))
            ++tempoPeriods;

    // Once at the start and once in the wrapping period, not again in the period after it.
    EXPECT_EQ (tempoPeriods, 2);
}

TEST (MidiFileOpcodes, RowsBeyondTheBuffersAreDropped)
{
    TestFolder files;
    juce::MidiMessageSequence crowded;

    // All 1100 events share one time, so they fall into a single period. The track sets no tempo,
    // and ticksAt still holds because MIDI files default to 120 beats per minute.
    for (int i = 0; i < 1100; ++i)
        crowded.addEvent (juce::MidiMessage::controllerEvent (1 + i % 16, i % 128, 1), ticksAt (0.5));

    const auto path = writeMidiFile (files.folder.getChildFile ("crowded.mid"), crowded).getFullPathName();

    Reader reader (path);
    ASSERT_TRUE (reader.compiled);
    const auto seen = reader.play (periodsPerSecond / 2 + 2);
    ASSERT_EQ (seen.count (periodsPerSecond / 2), 1u);
    EXPECT_EQ (seen.at (periodsPerSecond / 2).front(), (Row { 176, 1, 0, 0 }));

    Reader again (path);
    ASSERT_TRUE (again.compiled);
    // Periods 0 to 374 pass here, so the single step after it is period 375, the one at 0.5 s. Its
    // count stops at 1024, which means 76 of the 1100 rows are dropped.
    again.play (periodsPerSecond / 2);
    again.period();
    EXPECT_EQ (again.count(), 1024.0);
}

TEST (MidiFileOpcodes, BadPathsAndTracksAreReported)
{
    TestFolder files;
    const auto path = writeMidiFile (files.folder.getChildFile ("example.mid"), exampleTrack()).getFullPathName();

    // A bad path does not stop compilation; the error appears only when the instrument runs. The
    // same holds for the track numbers below.
    Reader missing (files.folder.getChildFile ("none.mid").getFullPathName());
    ASSERT_TRUE (missing.compiled);
    missing.period();
    EXPECT_TRUE (missing.processor.drainConsoleMessages().contains ("Could not open MIDI file. Please make sure you provide a full path"));

    Reader beyond (path, {}, 3);
    ASSERT_TRUE (beyond.compiled);
    beyond.period();
    EXPECT_TRUE (beyond.processor.drainConsoleMessages().contains ("Your track index is greater than the number of MIDI tracks"));

    Reader negative (path, {}, -1);
    ASSERT_TRUE (negative.compiled);
    // Two seconds of periods, to show that the error is reported once and not again in each
    // period.
    negative.play (periodsPerSecond * 2);
    EXPECT_EQ (negative.count(), 0.0);
    const auto console = negative.processor.drainConsoleMessages();
    EXPECT_EQ (occurrences (console, "There was a problem reading events from track"), 1) << console;
    // The line number is counted through the text that makeDocument and Reader put together, so a
    // line added above the opcode in either changes it.
    EXPECT_TRUE (console.contains ("PERF ERROR in instr 1 (opcode tambornMidiFileReader) line 15: There was a problem reading events from track"))
        << console;
}

TEST (MidiFileOpcodes, RelativePathsAreTakenFromTheWorkingFolder)
{
    TestFolder files;
    writeMidiFile (files.folder.getChildFile ("example.mid"), exampleTrack());
    const auto previous = juce::File::getCurrentWorkingDirectory();
    files.folder.setAsCurrentWorkingDirectory();

    Reader reader ("example.mid");
    const auto rows = reader.period();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // keep the whole process in this folder. The reader is built and played before that, while the
    // relative name still resolves.
    previous.setAsCurrentWorkingDirectory();
    ASSERT_TRUE (reader.compiled);
    EXPECT_EQ (rows.size(), 2u);
}

TEST (MidiFileOpcodes, InfoPrintsTracksLengthTemposAndTimeSignatures)
{
    TestFolder files;
    const auto path = writeMidiFile (files.folder.getChildFile ("example.mid"), exampleTrack()).getFullPathName();

    TestProcessor processor;
    const auto document = makeDocument ("sr = 48000\nksmps = 64\nnchnls = 2\n0dbfs = 1",
                                        "instr 1\n  tambornMidiFileInfo \"" + path + "\"\nendin\n", "i1 0 0.01");
    ASSERT_TRUE (processor.compile (files.write ("info.csd", document), 48000));
    processor.render (periodSize);
    const auto console = processor.drainConsoleMessages();

    // Each text is searched for on its own, so their order is not checked. The file name line is
    // matched only up to the quote because the path differs from run to run. The tempo of 500000
    // microseconds per quarter is printed as 0.500000 seconds.
    const char* lines[] = {
        "***** Midi file information *****\n",
        "Nidi file name:\"",
        "Could not determine the type of midi file...\n",
        "Number of tracks:1\n",
        "Last time stamp in seconds:2.000000\n",
        "The following tempo changes were detected:\n\tSecondsPerQuarterNote:0.500000 at 0.000000 seconds\n",
        "The following time signature changes were detected:\n\t3/4 at 0.000000 seconds\n",
    };

    for (const auto* line : lines)
        EXPECT_TRUE (console.contains (line)) << line << "\n" << console;
}
