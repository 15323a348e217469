/*
 * Keeps the notes held in one engine instance in a fixed-size list in engine-global storage and
 * copies that list to arrays every k-period. A sender's init pass enters its instance's note and
 * registers the callback that takes it out again; a listener's k-rate pass can sort the list and
 * then outputs it. Both reach the list through the same global name, so either can be the one that
 * creates it. Because the storage is shared, a sort or a count reset made by one listener is
 * visible to all the others.
 */
#include "MidiNoteOpcodes.h"

#include "EngineGlobals.h"
#include "EngineValues.h"
#include "MidiNoteList.h"

#include <algorithm>

namespace MidiOpcode
{
namespace
{
    // Taken from the array's type, so every bound below follows the declaration of the list.
    constexpr int listSize = static_cast<int> (std::tuple_size_v<decltype (MidiNoteList::entries)>);

    MidiNoteList* getOrCreateList (CSOUND* csound)
    {
        return EngineGlobals::getOrCreate<MidiNoteList> (csound, EngineGlobals::midiNotes);
    }

    /** Ascending by note number, empty entries (note 0) after all others. */
    bool noteOrder (const MidiNoteEntry& first, const MidiNoteEntry& second)
    {
        // Two empty entries compare false both ways, which std::sort needs to treat them as equal.
        // For 60 and 0 the result is true, for 0 and 60 false.
        if (first.note == 0 || second.note == 0)
            return first.note != 0 && second.note == 0;

        return first.note < second.note;
    }
}

int MidiSender::registerNote()
{
    csound->RegisterDeinitCallback (csound, this, &MidiSender::unregisterNoteThunk);

    auto* list = getOrCreateList (csound);

    if (list == nullptr)
        return OK;

    const auto note = csound->GetMidiNoteNumber (this);
    const auto channel = csound->GetMidiChannelNumber (this);
    const auto velocity = csound->GetMidiVelocity (this);

    // A note held by another instance is not entered twice; note 0 equals the empty mark.
    for (const auto& entry : list->entries)
        if (entry.note == note)
            return OK;

    // With 128 notes counted the new one is left out, but init still succeeds and the note plays.
    if (list->count >= listSize || list->count < 0)
        return OK;

    list->entries[static_cast<size_t> (list->count)] = { note, channel, velocity };
    ++list->count;
    return OK;
}

int MidiSender::unregisterNote()
{
    auto* list = EngineGlobals::find<MidiNoteList> (csound, EngineGlobals::midiNotes);

    if (list == nullptr)
    {
        message ("Error - global pointer is not valid");
        return OK;
    }

    list->count = std::max (0, list->count - 1);

    const auto note = csound->GetMidiNoteNumber (this);
    int found = -1;

    // The whole array is searched, not just the first count entries, because a listener's init
    // sets count to 0 and leaves the entries in place.
    for (int i = 0; i < listSize; ++i)
    {
        auto& entry = list->entries[static_cast<size_t> (i)];

        if (entry.note == note)
        {
            entry = { 0, -1, 0 };
            found = i;
        }
    }

    // Close the gap; the last entry keeps its value.
    if (found >= 0 && found < listSize - 1)
        std::copy (list->entries.begin() + found + 1, list->entries.end(), list->entries.begin() + found);

    return OK;
}

int MidiSender::unregisterNoteThunk (CSOUND* csound, void* data)
{
    auto* sender = static_cast<MidiSender*> (data);
    // unregisterNote() reaches the engine through this member, so it is set first.
    sender->csound = csound;
    return sender->unregisterNote();
}

int MidiListener::init()
{
    // Sizing happens in the init pass, so the k-rate pass has no array to allocate.
    for (size_t i = 0; i < 3; ++i)
        EngineValues::resizeArray (csound, outputArray (i), listSize);

    if (auto* list = EngineGlobals::find<MidiNoteList> (csound, EngineGlobals::midiNotes))
        list->count = 0;
    else
        getOrCreateList (csound);

    return OK;
}

int MidiListener::listNotes()
{
    const auto sortFlag = inputArgumentCount() > 0 ? static_cast<int> (*inputNumber (0)) : 0;
    auto* list = getOrCreateList (csound);

    if (list == nullptr)
        return OK;

    *outputNumber (3) = list->count;

    // Sorts the shared list itself, not a copy: 64, 60, empty becomes 60, 64, empty for later
    // readers too.
    if (sortFlag == 1)
        std::sort (list->entries.begin(), list->entries.end(), noteOrder);

    auto* notes = outputArray (0);
    auto* velocities = outputArray (1);
    auto* channels = outputArray (2);
    // The shortest array bounds the copy, so no write goes past the end of another one.
    const auto available = std::min ({ listSize, EngineValues::arrayLength (notes),
                                       EngineValues::arrayLength (velocities), EngineValues::arrayLength (channels) });

    for (int i = 0; i < available; ++i)
    {
        const auto& entry = list->entries[static_cast<size_t> (i)];
        notes->data[i] = entry.note;
        velocities->data[i] = entry.velocity;
        channels->data[i] = entry.channel;
    }

    return OK;
}
}
