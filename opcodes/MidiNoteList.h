#pragma once

#include <array>
#include <cstdint>

/** One held MIDI note; note 0 marks an empty entry. */
struct MidiNoteEntry
{
    std::int32_t note = 0;
    std::int32_t channel = 0;
    std::int32_t velocity = 0;
};

/** The notes held in one engine instance; count is the index the next note goes to. */
struct MidiNoteList
{
    std::array<MidiNoteEntry, 128> entries {};
    std::int32_t count = 0;
};
