#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

/** Levels and pitch of one rendered channel. */
struct ChannelLevels
{
    float peak = 0.0f;
    float rms = 0.0f;
    /** From the rising zero crossings; 0 when there are fewer than two. */
    double frequency = 0.0;
    /** The fundamental of the loudest stretch, from its periodicity: also right for tones
        rich in harmonics, which cross zero several times a period. 0 when nothing repeats. */
    double pitch = 0.0;
    bool hasNonFinite = false;
    int denormals = 0;
};

ChannelLevels measureChannel (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate);

/** Counts of non-finite and subnormal samples over all channels of a buffer. */
struct SampleFaults
{
    juce::int64 nonFinite = 0;
    juce::int64 denormals = 0;

    void add (const juce::AudioBuffer<float>& buffer, int numSamples);
};

/** Writes a 32-bit float WAV file; returns false when the file cannot be written. */
bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
