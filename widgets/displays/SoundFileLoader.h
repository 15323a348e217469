#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Reads a whole sound file for a waveform view. What the header claims is checked before
    anything is allocated or read: the channel count, the frames against what the file can
    hold, and the memory the samples take. */
class SoundFileLoader
{
public:
    /** JUCE's WAV and AIFF readers stall on frames wider than their 5760-byte block. */
    static constexpr int maximumChannels = 64;
    /** The decoded samples, as floats, of one file. */
    static constexpr juce::int64 maximumSampleBytes = juce::int64 (512) << 20;

    struct Result
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
        /** For the console: why nothing was read, or what was cut; empty for a sound file read whole. */
        juce::String note;

        bool isLoaded() const { return samples.getNumChannels() > 0; }
    };

    static Result load (const juce::File& file);
};
