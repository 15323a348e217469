#pragma once

// Before the engine headers: their _CR macro breaks <chrono> when it comes later.
#include <juce_data_structures/juce_data_structures.h>

#include "EngineValues.h"

#include <cstring>
#include <vector>

/** Channel and cache helpers shared by the widget and channel opcode families. */
namespace WidgetOpcodeSupport
{
    /** Writes a control channel; false when the engine refuses the channel. */
    template <typename Opcode>
    bool writeControl (const Opcode& opcode, const char* name, MYFLT value)
    {
        auto* storage = opcode.template channelStorage<MYFLT> (name, ChannelAccess::writeControl);

        if (storage == nullptr)
            return false;

        ChannelAccess::storeControl (storage, value);
        return true;
    }

    /** Replaces a string channel's text by a copy in engine memory, under the channel's lock. */
    template <typename Opcode>
    bool writeString (const Opcode& opcode, const char* name, const char* text)
    {
        auto* storage = opcode.template channelStorage<STRINGDAT> (name, ChannelAccess::writeString);

        if (storage == nullptr)
            return false;

        ChannelAccess::withChannelLock (opcode.csound, name, [&] { EngineValues::setString (opcode.csound, storage, text); });
        return true;
    }

    /** A cache of count elements of T in the instance's engine memory, grown (never shrunk)
        with its earlier elements kept; new elements are zero. */
    template <typename T>
    T* ensureCache (CSOUND* csound, AUXCH& cache, int count)
    {
        const auto wanted = static_cast<std::size_t> (juce::jmax (1, count)) * sizeof (T);

        if (cache.auxp != nullptr && cache.size >= wanted)
            return static_cast<T*> (cache.auxp);

        std::vector<char> kept;

        if (cache.auxp != nullptr)
            kept.assign (static_cast<char*> (cache.auxp), static_cast<char*> (cache.auxp) + cache.size);

        csound->AuxAlloc (csound, wanted, &cache);

        if (! kept.empty())
            std::memcpy (cache.auxp, kept.data(), juce::jmin (kept.size(), wanted));

        return static_cast<T*> (cache.auxp);
    }

    /** Replaces a cached text (nullptr for none) by a copy of text in engine memory. */
    inline void replaceCachedText (CSOUND* csound, char*& cached, const char* text)
    {
        if (cached != nullptr)
            csound->Free (csound, cached);

        cached = csound->Strdup (csound, const_cast<char*> (text));
    }

    /** An identifier from text, empty for an empty text (the framework refuses empty names). */
    inline juce::Identifier identifierFor (const char* text)
    {
        return text != nullptr && text[0] != 0 ? juce::Identifier (text) : juce::Identifier();
    }
}
