#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <csound.h>

#include <array>

/** The engine channels that carry the host's transport (tempo, position, play state, time
    signature), written through pointers and locks taken once per compiled engine instead of
    being looked up by name in every control period. */
class TransportChannels
{
public:
    /** Takes the channels of a compiled engine, creating any the orchestra does not declare;
        nullptr forgets them. */
    void attach (CSOUND* engine);

    /** Gives every channel the value of position that it does not hold yet; a channel whose
        value is unchanged is left alone. Does nothing while no engine is attached. */
    void write (const juce::AudioPlayHead::CurrentPositionInfo& position) noexcept;

private:
    struct Channel
    {
        MYFLT* data = nullptr;
        spin_lock_t* lock = nullptr;
    };

    static void set (Channel& channel, MYFLT value) noexcept;

    std::array<Channel, 8> channels;
};
