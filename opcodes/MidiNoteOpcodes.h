#pragma once

#include "OpcodeFrame.h"

/** The held-notes list shared by the instruments of one engine instance (engine global
    tambornMidiNotes): senders enter their instance's MIDI note while it lasts, listeners
    output the list every k-period. */
namespace MidiOpcode
{
    /** tambornMidiSender: enters the starting instance's note, takes it out when the instance ends. */
    struct MidiSender : OpcodeDataBlock<0, 0>
    {
        int init() { return registerNote(); }
        int registerNote();
        int unregisterNote();

        static int unregisterNoteThunk (CSOUND* csound, void* data);
    };

    /** tambornMidiListener: note numbers, velocities and channels of all 128 entries, and the
        number of held notes; sorted by note number when its input is 1. */
    struct MidiListener : OpcodeDataBlock<4, 1>
    {
        int init();
        int perform() { return listNotes(); }
        int listNotes();
    };
}
