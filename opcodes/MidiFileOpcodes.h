#pragma once

#include "OpcodeFrame.h"

#include <cstdint>

namespace MidiOpcode
{
    /** One event of the played track: its time in seconds and its first three bytes. */
    struct TrackEvent
    {
        double time;
        std::uint8_t bytes[3];
    };

    /** tambornMidiFileReader: plays one track of a MIDI file, outputting per k-period the
        events whose times fall into the period as rows of four arrays. The track's events
        are copied at init into engine memory of the instance, so the record stays trivial. */
    struct MidiFileReader : OpcodeDataBlock<6, 7>
    {
        static constexpr int maximumRows = 1024;

        int init() { return openMidiFile(); }
        int perform() { return readMidiEvents(); }
        int openMidiFile();
        int readMidiEvents();

        AUXCH events;
        int eventCount;
        int numTracks;
        int trackIndex;
        double samplePosition;
        double currentTime;
        double fileLength;
        bool loopEnabled;
        bool stopNotesSent;
        int startOffset;
    };

    /** tambornMidiFileInfo: prints the file's track count, length, tempo and time-signature changes. */
    struct MidiFileInfo : OpcodeDataBlock<0, 1>
    {
        int init() { return printMidiFileInfo(); }
        int printMidiFileInfo();
    };

    /** The status code a row carries for an event with status byte status. */
    int statusCode (std::uint8_t status, std::uint8_t velocity);
}
