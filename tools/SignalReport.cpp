#include "SignalReport.h"

#include <cmath>

ChannelLevels measureChannel (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate)
{
    ChannelLevels levels;
    const auto numSamples = buffer.getNumSamples();
    if (numSamples == 0)
        return levels;

    const auto* samples = buffer.getReadPointer (channel);
    double sumOfSquares = 0.0;
    int firstCrossing = -1, lastCrossing = -1, crossings = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto sample = samples[i];
        if (! std::isfinite (sample))
        {
            levels.hasNonFinite = true;
            continue;
        }

        levels.peak = juce::jmax (levels.peak, std::abs (sample));
        sumOfSquares += static_cast<double> (sample) * sample;

        if (i > 0 && samples[i - 1] <= 0.0f && sample > 0.0f)
        {
            if (firstCrossing < 0)
                firstCrossing = i;
            lastCrossing = i;
            ++crossings;
        }
    }

    levels.rms = static_cast<float> (std::sqrt (sumOfSquares / numSamples));

    // Counting whole periods between the first and last crossing keeps the estimate
    // independent of silence before and after the note.
    if (crossings >= 2 && lastCrossing > firstCrossing)
        levels.frequency = (crossings - 1) * sampleRate / (lastCrossing - firstCrossing);

    return levels;
}

bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate,
                                                                           static_cast<unsigned int> (buffer.getNumChannels()),
                                                                           32, {}, 0));
    if (writer == nullptr)
        return false;

    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
