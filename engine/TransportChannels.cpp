/*
 * Caches pointers to the engine's transport channels and writes the host's position through them.
 * The pointers belong to the engine given to attach, so it has to run again for each new engine
 * before write is called. The name table and the indices in write must keep the same order, as
 * nothing else ties a value to its channel.
 */
#include "TransportChannels.h"

#include <Vocabulary.h>

namespace
{
    /** In the order write() fills them. */
    const juce::String* const channelNames[] = {
        &ReservedChannels::HOST_BPM,        &ReservedChannels::TIME_IN_SECONDS, &ReservedChannels::IS_PLAYING,
        &ReservedChannels::IS_RECORDING,    &ReservedChannels::HOST_PPQ_POS,    &ReservedChannels::TIME_IN_SAMPLES,
        &ReservedChannels::TIME_SIG_DENOM,  &ReservedChannels::TIME_SIG_NUM,
    };
}

void TransportChannels::attach (CSOUND* engine)
{
    // Stops the build when a name is added without a slot for it, or a slot without a name.
    static_assert (std::size (channelNames) == std::tuple_size<decltype (channels)>::value);

    for (size_t i = 0; i < channels.size(); ++i)
    {
        auto& channel = channels[i];
        // Forgets the previous engine's pointers first, so a null engine leaves every slot empty.
        channel = {};

        if (engine == nullptr)
            continue;

        const auto* name = channelNames[i]->toRawUTF8();

        // A channel the engine refuses keeps a null pointer, which set passes over.
        if (csoundGetChannelPtr (engine, &channel.data, name, CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) != CSOUND_SUCCESS)
            channel.data = nullptr;
        else
            channel.lock = reinterpret_cast<spin_lock_t*> (csoundGetChannelLock (engine, name));
    }
}

void TransportChannels::write (const juce::AudioPlayHead::CurrentPositionInfo& position) noexcept
{
    set (channels[0], position.bpm);
    set (channels[1], position.timeInSeconds);
    set (channels[2], position.isPlaying ? 1.0 : 0.0);
    set (channels[3], position.isRecording ? 1.0 : 0.0);
    set (channels[4], position.ppqPosition);
    set (channels[5], static_cast<MYFLT> (position.timeInSamples));
    set (channels[6], position.timeSigDenominator);
    set (channels[7], position.timeSigNumerator);
}

void TransportChannels::set (Channel& channel, MYFLT value) noexcept
{
    // Other writers never run beside the rendering thread (the message thread's hold the
    // callback lock), so the comparison needs no lock; the lock keeps readers on other
    // threads from a torn value.
    if (channel.data == nullptr || *channel.data == value)
        return;

    if (channel.lock != nullptr)
        csoundSpinLock (channel.lock);

    *channel.data = value;

    if (channel.lock != nullptr)
        csoundSpinUnLock (channel.lock);
}
