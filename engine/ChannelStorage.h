#pragma once

#include <juce_core/juce_core.h>

#include <csound.h>

#include <string>

/** A control channel's value, found once by name and then read without the name lookup.
    The engine creates the channel when it does not exist yet, as its own reads do; the
    storage lives as long as the engine instance. A name taken by a channel of another
    type gives no storage, which reads as 0. */
class ControlChannelStorage
{
public:
    ControlChannelStorage() = default;
    ControlChannelStorage (CSOUND* engine, const juce::String& name);

    /** The value, read atomically as the engine's own channel functions do. */
    double read() const noexcept;

private:
    MYFLT* value = nullptr;
};

/** A string channel's text, found once by name; read under the channel's lock. */
class StringChannelStorage
{
public:
    /** At most this many bytes of a channel's text are taken. */
    static constexpr size_t maxBytes = 4095;

    StringChannelStorage() = default;
    StringChannelStorage (CSOUND* engine, const juce::String& name);

    /** Whether the channel's bytes (up to one beyond the limit) equal bytes. */
    bool holds (const std::string& bytes) const;

    /** The channel's bytes, up to one beyond the limit, so that a cut can tell whether it
        falls inside a character. */
    std::string readBytes() const;

    /** The text of bytes read from a channel: cut to the limit, never inside a character. */
    static juce::String textOf (const std::string& bytes);

private:
    MYFLT* storage = nullptr;
    spin_lock_t* lock = nullptr;
};
