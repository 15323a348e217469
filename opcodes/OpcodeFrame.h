#pragma once

// <chrono> comes before the engine headers: their _CR macro breaks it when it comes later.
#include <chrono>

#include "OpcodeRegistration.h"

#include <csdl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

/** Channel flags of the engine's channel calls. */
namespace ChannelAccess
{
    inline constexpr int readControl = CSOUND_CONTROL_CHANNEL | CSOUND_OUTPUT_CHANNEL;
    inline constexpr int readString = CSOUND_STRING_CHANNEL | CSOUND_OUTPUT_CHANNEL;
    inline constexpr int writeControl = CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL;
    inline constexpr int writeString = CSOUND_STRING_CHANNEL | CSOUND_INPUT_CHANNEL;

    /** The storage of a channel (created with the requested type when missing), or nullptr
        when the engine refuses, e.g. for a name that exists with the other type. */
    template <typename Storage>
    Storage* storage (CSOUND* csound, const char* name, int flags)
    {
        void* channel = nullptr;

        if (csound->GetChannelPtr (csound, reinterpret_cast<MYFLT**> (&channel), name, flags) != 0)
            return nullptr;

        return static_cast<Storage*> (channel);
    }

    /** Writes a control channel's value atomically, as the engine's own channel functions
        and the GUI refresh read it. */
    inline void storeControl (MYFLT* storage, MYFLT value)
    {
        static_assert (sizeof (MYFLT) == sizeof (std::int64_t));
        std::int64_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        __atomic_store_n (reinterpret_cast<std::int64_t*> (storage), bits, __ATOMIC_SEQ_CST);
    }

    /** Runs body with the channel's lock held, when the channel has one. */
    template <typename Body>
    void withChannelLock (CSOUND* csound, const char* name, Body&& body)
    {
        auto* lock = csoundGetChannelLock (csound, name);

        if (lock != nullptr)
            csoundSpinLock (lock);

        body();

        if (lock != nullptr)
            csoundSpinUnLock (lock);
    }
}

/** Remembers that a failure was reported for the note an opcode record serves. The engine
    reuses a record for later notes without clearing it; a note is told apart by its onset. */
struct NoteReport
{
    bool made;
    MYFLT onset;

    /** True once per note: the first time it is asked while that note plays. */
    bool isFirstForNote (const OPDS& header)
    {
        const auto noteOnset = header.insdshead->p2.value;

        if (made && noteOnset == onset)
            return false;

        made = true;
        onset = noteOnset;
        return true;
    }
};

/** The record of one opcode instance, laid out as the engine expects: its opcode header,
    then one argument reference per output slot and per input slot, in type-string order.
    The engine allocates it zeroed and never runs a constructor or destructor on it, so a
    family's own members (declared in a struct derived from this one) must be trivial.

    A family struct provides `int init()` and/or `int perform()`; a pass it lacks returns OK. */
template <std::size_t numOutputs, std::size_t numInputs>
struct OpcodeDataBlock
{
    OPDS header;
    // The engine writes the argument references right after the header.
    std::array<void*, numOutputs + numInputs> arguments;
    CSOUND* csound;
    std::uint32_t offset;
    std::uint32_t nsmps;

    static constexpr std::size_t outputSlots = numOutputs;
    static constexpr std::size_t inputSlots = numInputs;

    int init() { return OK; }
    int perform() { return OK; }

    MYFLT* outputNumber (std::size_t index) const   { return static_cast<MYFLT*> (arguments[index]); }
    MYFLT* inputNumber (std::size_t index) const    { return static_cast<MYFLT*> (arguments[numOutputs + index]); }
    STRINGDAT* outputString (std::size_t index) const { return static_cast<STRINGDAT*> (arguments[index]); }
    STRINGDAT* inputString (std::size_t index) const  { return static_cast<STRINGDAT*> (arguments[numOutputs + index]); }
    ARRAYDAT* outputArray (std::size_t index) const { return static_cast<ARRAYDAT*> (arguments[index]); }
    ARRAYDAT* inputArray (std::size_t index) const  { return static_cast<ARRAYDAT*> (arguments[numOutputs + index]); }

    /** The number of input arguments written on the opcode line; omitted optional ones
        (o, O, j, P) hold their defaults but are not counted. */
    int inputArgumentCount() const { return static_cast<int> (header.optext->t.inArgCount); }

    /** The text of a string input; empty when the variable never held text. */
    const char* inputText (std::size_t index) const
    {
        auto* string = inputString (index);
        return string != nullptr && string->data != nullptr ? string->data : "";
    }

    // Messages: the text is localised and printed with "%s\n".
    void message (const char* text) const
    {
        csound->Message (csound, "%s\n", csound->LocalizeString (text));
    }

    int initError (const char* text) const
    {
        return csound->InitError (csound, "%s\n", csound->LocalizeString (text));
    }

    int perfError (const char* text)
    {
        return csound->PerfError (csound, &header, "%s\n", csound->LocalizeString (text));
    }

    /** For a k-rate failure that ends no note: the engine skips the rest of the instrument's
        k-code in each period that returns NOTOK, so the reason is printed, once per note. */
    int skipRestOfPeriod (NoteReport& report, const char* opcodeName, const std::string& reason)
    {
        if (report.isFirstForNote (header))
            message ((std::string (opcodeName) + ": " + reason
                      + "; the rest of the instrument's k-rate code is skipped while this note plays").c_str());

        return NOTOK;
    }

    /** The storage of a channel; see ChannelAccess::storage. */
    template <typename Storage>
    Storage* channelStorage (const char* name, int flags) const
    {
        return ChannelAccess::storage<Storage> (csound, name, flags);
    }
};


/** The init entry of a family: stores the handle and runs the family's init(). */
template <typename Opcode>
int OpcodeInitThunk (CSOUND* csound, void* data)
{
    static_assert (std::is_trivially_destructible_v<Opcode>,
                   "the engine never destroys an opcode record: its members must be trivial");

    auto* opcode = static_cast<Opcode*> (data);
    opcode->csound = csound;
    return opcode->init();
}

/** The k-rate entry of a family: stores the handle and the period's sample range, runs perform(). */
template <typename Opcode>
int OpcodePerfThunk (CSOUND* csound, void* data)
{
    static_assert (std::is_trivially_destructible_v<Opcode>,
                   "the engine never destroys an opcode record: its members must be trivial");

    auto* opcode = static_cast<Opcode*> (data);
    opcode->csound = csound;

    const auto* instance = opcode->header.insdshead;
    opcode->offset = instance->ksmps_offset;
    opcode->nsmps = instance->ksmps - instance->ksmps_no_end;
    return opcode->perform();
}

/** A built row of the registration table for the family Opcode. */
template <typename Opcode>
OpcodeRegistration makeOpcodeRegistration (const char* name, const char* outputTypes,
                                           const char* inputTypes, int threadMask)
{
    return { name, static_cast<int> (sizeof (Opcode)), threadMask, outputTypes, inputTypes,
             &OpcodeInitThunk<Opcode>, &OpcodePerfThunk<Opcode> };
}
