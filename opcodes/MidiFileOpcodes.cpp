/*
 * Plays one track of a MIDI file as rows of numbers and prints a summary of a file. openMidiFile
 * has to run first: it copies the track's events into engine memory and sizes the output arrays.
 * readMidiEvents then turns the sample position into a time window one k-period long and outputs
 * the events that fall inside it. The position, loop and stop state live in the opcode's record
 * between calls. Both opcodes load files through readMidiFile, which leaves times in seconds.
 */
#include "MidiFileOpcodes.h"

#include "EngineValues.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdio>

namespace MidiOpcode
{
namespace
{
    constexpr const char* cannotOpen = "Could not open MIDI file. Please make sure you provide a full path\n";

    /** The file a path names; a relative path is taken from the process's working folder. */
    juce::File resolvePath (const char* path)
    {
        // getChildFile returns an absolute path unchanged, so both kinds of path can go through
        // it.
        return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path));
    }

    // True means that the file exists, not that it held MIDI data; callers see unusable content as
    // zero tracks.
    bool readMidiFile (const char* path, juce::MidiFile& midiFile)
    {
        if (*path == 0)
            return false;

        const auto file = resolvePath (path);

        if (! file.existsAsFile())
            return false;

        // A file that is not a MIDI file simply leaves no tracks.
        juce::FileInputStream stream (file);

        if (stream.openedOk())
            midiFile.readFrom (stream);

        // Follows the file's tempo events, so later code can compare event times directly with
        // sample time.
        midiFile.convertTimestampTicksToSeconds();
        return true;
    }

    juce::String formatNumber (double value)
    {
        char text[64];
        // Gives six decimals, so 0.5 prints as "0.500000"; text beyond the buffer is cut off.
        std::snprintf (text, sizeof (text), "%f", value);
        return text;
    }
}

int statusCode (std::uint8_t status, std::uint8_t velocity)
{
    // The mask drops the channel: 0x93 is handled as 0x90. By MIDI convention a note-on with
    // velocity 0 is a note-off, so it yields 128.
    switch (status & 0xf0)
    {
        case 0x90: return velocity != 0 ? 144 : 128;
        case 0x80: return 128;
        case 0xa0: return 160;
        case 0xb0: return 176;
        case 0xc0: return 208;
        case 0xe0: return 244;
        default:   return 0;
    }
}

int MidiFileReader::openMidiFile()
{
    // An instance can be reused by a later note, so the playing state is reset before anything can
    // fail.
    trackIndex = 0;
    samplePosition = 0;
    currentTime = 0;
    startOffset = 0;
    eventCount = 0;
    numTracks = 0;
    fileLength = 0;
    loopEnabled = false;
    stopNotesSent = false;

    // The seventh argument is optional. It counts in seconds and loses its fraction: 1.5 becomes
    // 1.
    if (inputArgumentCount() == 7)
        startOffset = static_cast<int> (*inputNumber (6));

    trackIndex = static_cast<int> (*inputNumber (1));

    juce::MidiFile midiFile;

    if (! readMidiFile (inputText (0), midiFile))
        return initError (cannotOpen);

    fileLength = midiFile.getLastTimestamp();
    numTracks = midiFile.getNumTracks();

    // An index outside the file copies no events and is not an error yet; readMidiEvents reports
    // it.
    if (trackIndex >= 0 && trackIndex < numTracks)
    {
        const auto* track = midiFile.getTrack (trackIndex);
        const auto size = static_cast<size_t> (track->getNumEvents()) * sizeof (TrackEvent);

        if (size > 0)
            csound->AuxAlloc (csound, size, &events);

        auto* stored = static_cast<TrackEvent*> (events.auxp);

        // The parsed file is local to this method, so the events are copied into memory that lasts
        // as long as the instance.
        for (const auto* holder : *track)
        {
            const auto& message = holder->message;
            const auto* raw = message.getRawData();
            const auto rawSize = message.getRawDataSize();
            auto& event = stored[eventCount++];
            event.time = message.getTimeStamp();

            // Each event keeps three bytes. A shorter message is filled up with zeros, so 0xc0
            // 0x05 is stored as 0xc0 0x05 0x00, and a longer one is cut.
            for (int i = 0; i < 3; ++i)
                event.bytes[i] = i < rawSize ? raw[i] : 0;
        }
    }

    for (size_t i = 0; i < 4; ++i)
        EngineValues::resizeArray (csound, outputArray (i), maximumRows);

    return OK;
}

int MidiFileReader::readMidiEvents()
{
    // Also catches a file without tracks, where index 0 is greater than -1.
    if (trackIndex > numTracks - 1)
        return perfError ("Your track index is greater than the number of MIDI tracks in the curent MIDI file.\n");

    // Rewinds before the window is computed, so the restart takes effect in this same period.
    if (*inputNumber (5) == 1)
        samplePosition = 0;

    const auto playing = *inputNumber (2) != 0;
    loopEnabled = *inputNumber (3) != 0;
    // Stretches event times: with 2, an event at 1.5 seconds is due at 3 seconds.
    const auto timeScale = static_cast<double> (*inputNumber (4));
    *outputNumber (5) = 0;

    ARRAYDAT* rows[4] = { outputArray (0), outputArray (1), outputArray (2), outputArray (3) };
    int capacity = maximumRows;

    // The shortest of the four arrays sets the limit, since a row writes to the same index in
    // each.
    for (auto* row : rows)
        capacity = juce::jmin (capacity, EngineValues::arrayLength (row));

    int count = 0;

    // Rows beyond the arrays' size are dropped, never written past them.
    auto appendRow = [&] (int code, int channel, int first, int second)
    {
        if (count >= capacity)
            return;

        rows[0]->data[count] = code;
        rows[1]->data[count] = channel;
        rows[2]->data[count] = first;
        rows[3]->data[count] = second;
        ++count;
        *outputNumber (5) = 1;
    };

    if (playing)
    {
        // Arms the note-offs for the next stop.
        stopNotesSent = false;

        // An init error during the performance pass would crash the engine: this ends the note.
        if (trackIndex < 0)
        {
            *outputNumber (4) = 0;
            return perfError ("There was a problem reading events from track..\n");
        }

        const auto sampleRate = static_cast<double> (csound->GetSr (csound));
        const auto ksmps = static_cast<double> (header.insdshead->ksmps);
        // Position in seconds plus the start offset: sample 44100 at a rate of 44100 with offset 2
        // gives 3. The offset is not stretched by the time scale.
        auto t0 = samplePosition / sampleRate + startOffset;
        currentTime = t0;

        // Wraps only once the window starts past the stretched end of the file. Without looping
        // the position keeps growing and the windows come up empty.
        if (t0 > timeScale * fileLength && loopEnabled)
        {
            t0 = startOffset;
            currentTime = t0;
            // The wrapped period plays the first window; the next one goes on after it.
            samplePosition = ksmps;
        }
        else
        {
            samplePosition += ksmps;
        }

        // The window includes t0 but not t1, so an event exactly at t1 is left to the window that
        // starts there. With 441 samples per period at 44100, a window lasts 0.01 seconds.
        const auto t1 = ksmps / sampleRate + t0;
        const auto* stored = static_cast<const TrackEvent*> (events.auxp);

        // Scans the whole track in each playing period. No cursor is kept, so a rewind, a loop or
        // a changed time scale needs no further bookkeeping.
        for (int i = 0; i < eventCount; ++i)
        {
            const auto& event = stored[i];
            const auto te = timeScale * event.time;

            if (t0 <= te && te < t1)
            {
                const auto status = event.bytes[0];
                // True for 0x80 to 0x9f, the note-off and note-on messages of the sixteen
                // channels.
                const auto isNote = (status & 0xe0) == 0x80;
                // Channels are output from 1: status 0x93 gives 4. Statuses from 0xf0 up belong to
                // no channel and give 0.
                appendRow (statusCode (status, event.bytes[2]),
                           status < 0xf0 ? (status & 15) + 1 : 0,
                           event.bytes[1],
                           isNote ? event.bytes[2] : 0);
            }
        }
    }
    else if (! stopNotesSent)
    {
        // Sends note-offs for the 128 note numbers, as far as the arrays have room. The flag
        // starts false, so an instance that begins stopped sends them too.
        for (int note = 0; note < 128; ++note)
            appendRow (128, 15, note, 0);

        *outputNumber (5) = 1;
        // Limits the note-offs to the first stopped period; resetting the position makes the next
        // play start from the offset again.
        stopNotesSent = true;
        samplePosition = 0;
        currentTime = 0;
    }

    *outputNumber (4) = count;
    return OK;
}

int MidiFileInfo::printMidiFileInfo()
{
    const auto* path = inputText (0);
    juce::MidiFile midiFile;

    if (! readMidiFile (path, midiFile))
        return initError (cannotOpen);

    auto print = [this] (const juce::String& text) { message (text.toRawUTF8()); };

    print ("\n***** Midi file information *****");
    print ("Nidi file name:\"" + juce::String::fromUTF8 (path) + "\"");
    print ("Could not determine the type of midi file...");
    print ("Number of tracks:" + juce::String (midiFile.getNumTracks()));
    print ("Last time stamp in seconds:" + formatNumber (midiFile.getLastTimestamp()));

    print ("The following tempo changes were detected:");
    // The times are already in seconds here, because readMidiFile converted the tracks before
    // returning.
    juce::MidiMessageSequence tempoEvents;
    midiFile.findAllTempoEvents (tempoEvents);

    for (const auto* holder : tempoEvents)
        print ("\tSecondsPerQuarterNote:" + formatNumber (holder->message.getTempoSecondsPerQuarterNote())
               + " at " + formatNumber (holder->message.getTimeStamp()) + " seconds");

    print ("The following time signature changes were detected:");
    juce::MidiMessageSequence timeSignatureEvents;
    midiFile.findAllTimeSigEvents (timeSignatureEvents);

    for (const auto* holder : timeSignatureEvents)
    {
        int numerator = 0, denominator = 0;
        holder->message.getTimeSignatureInfo (numerator, denominator);
        print ("\t" + juce::String (numerator) + "/" + juce::String (denominator)
               + " at " + formatNumber (holder->message.getTimeStamp()) + " seconds");
    }

    return OK;
}
}
