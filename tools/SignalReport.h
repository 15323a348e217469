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
    bool hasNonFinite = false;
};

ChannelLevels measureChannel (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate);

/** Writes a 32-bit float WAV file; returns false when the file cannot be written. */
bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
