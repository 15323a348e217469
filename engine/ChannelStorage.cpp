/*
 * Looks a channel up by name in the constructor, so that later reads go straight to its storage. A
 * control value is read with one atomic load, while a string is compared or copied under the
 * channel's lock, at most 4096 bytes at a time. The bytes stay raw until textOf cuts them and
 * makes a string. A failed lookup leaves a null pointer, which reads as 0 or as empty text.
 */
#include "ChannelStorage.h"

#include <csdl.h>

#include <cstring>

ControlChannelStorage::ControlChannelStorage (CSOUND* engine, const juce::String& name)
{
    if (engine == nullptr || name.isEmpty()
        || csoundGetChannelPtr (engine, &value, name.toRawUTF8(), CSOUND_CONTROL_CHANNEL | CSOUND_OUTPUT_CHANNEL) != CSOUND_SUCCESS)
        value = nullptr;
}

double ControlChannelStorage::read() const noexcept
{
    if (value == nullptr)
        return 0.0;

    static_assert (sizeof (MYFLT) == sizeof (int64_t));
    // The atomic load works on integers, so the value is fetched as 64 bits and memcpy turns them
    // back into a double without converting the number.
    const auto bits = __atomic_load_n (reinterpret_cast<const int64_t*> (value), __ATOMIC_SEQ_CST);
    double result;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

StringChannelStorage::StringChannelStorage (CSOUND* engine, const juce::String& name)
{
    if (engine == nullptr
        || csoundGetChannelPtr (engine, &storage, name.toRawUTF8(), CSOUND_STRING_CHANNEL | CSOUND_OUTPUT_CHANNEL) != CSOUND_SUCCESS
        || storage == nullptr)
    {
        storage = nullptr;
        return;
    }

    lock = reinterpret_cast<spin_lock_t*> (csoundGetChannelLock (engine, name.toRawUTF8()));
}

namespace
{
    /** Calls use (data, length) with the channel's bytes while its lock is held. */
    template <typename Use>
    void withBytes (MYFLT* storage, spin_lock_t* lock, Use&& use)
    {
        const auto* string = reinterpret_cast<const STRINGDAT*> (storage);

        if (lock != nullptr)
            csoundSpinLock (lock);

        // Read only once the lock is held, because the engine may replace the buffer when a longer
        // text is set.
        const auto* data = string->data;
        // The count stops at 4096, so a text of 5000 bytes reports 4096, which is enough to show
        // that it exceeds the limit.
        use (data, data != nullptr ? strnlen (data, StringChannelStorage::maxBytes + 1) : size_t { 0 });

        if (lock != nullptr)
            csoundSpinUnLock (lock);
    }
}

bool StringChannelStorage::holds (const std::string& bytes) const
{
    if (storage == nullptr)
        return bytes.empty();

    bool same = false;
    withBytes (storage, lock, [&] (const char* data, size_t length)
    {
        // Two empty texts are equal without a memcmp, which must not be given the null data of an
        // unset string.
        same = length == bytes.size() && (length == 0 || std::memcmp (data, bytes.data(), length) == 0);
    });
    return same;
}

std::string StringChannelStorage::readBytes() const
{
    // Copied into the stack under the lock, so that the audio thread never waits for an allocation.
    char copy[maxBytes + 1];
    size_t copied = 0;

    if (storage != nullptr)
        withBytes (storage, lock, [&] (const char* data, size_t length)
        {
            if (length > 0)
                std::memcpy (copy, data, length);
            copied = length;
        });

    return { copy, copied };
}

juce::String StringChannelStorage::textOf (const std::string& bytes)
{
    auto length = bytes.size();

    if (length > maxBytes)
    {
        // A cut inside a multi-byte character would leave invalid UTF-8.
        length = maxBytes;

        // If a two-byte character fills bytes 4094 and 4095, byte 4095 is a continuation byte, so
        // the length drops to 4094 and the whole character is left out.
        while (length > 0 && (static_cast<unsigned char> (bytes[length]) & 0xc0) == 0x80)
            --length;
    }

    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (length));
}
