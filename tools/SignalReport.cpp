/*
 * Measures rendered audio and saves it as WAV. measureChannel scans one channel for levels, rising
 * zero crossings and faulty samples, then passes it to estimatePitch only when it is finite and
 * not silent. estimatePitch first asks loudestStretch where to look, so silence around a note does
 * not weaken the result. Only SampleFaults keeps totals from one call to the next.
 */
#include "SignalReport.h"

#include <cmath>
#include <vector>

namespace
{
    bool isDenormal (float sample)
    {
        return std::fpclassify (sample) == FP_SUBNORMAL;
    }

    /** The first index of the stretch of windowLength samples with the most energy. */
    int loudestStretch (const float* samples, int numSamples, int windowLength)
    {
        // Sums the first window in full, so the caller must supply at least windowLength samples.
        double energy = 0.0;
        for (int i = 0; i < windowLength; ++i)
            energy += static_cast<double> (samples[i]) * samples[i];

        auto best = energy;
        int bestStart = 0;
        const auto hop = juce::jmax (1, windowLength / 8);

        for (int start = 0; start + hop + windowLength <= numSamples; start += hop)
        {
            // Slides the window by adding the samples that enter and subtracting those that leave,
            // which costs two hops of work instead of a whole window.
            for (int i = start; i < start + hop; ++i)
                energy += static_cast<double> (samples[i + windowLength]) * samples[i + windowLength]
                          - static_cast<double> (samples[i]) * samples[i];

            // The small margin keeps the earlier stretch when a later one is louder only by
            // rounding.
            if (energy > best * 1.0001)
            {
                best = energy;
                bestStart = start + hop;
            }
        }
        return bestStart;
    }

    /** The fundamental between 40 Hz and 5 kHz from the cumulative-mean-normalised difference
        function: the first lag well below the mean, refined between its neighbours. */
    double estimatePitch (const float* samples, int numSamples, double sampleRate)
    {
        // At 48000 Hz the lags run from 9 to 1200 and the window holds at most 4800 samples.
        const auto minLag = juce::jmax (2, static_cast<int> (sampleRate / 5000.0));
        const auto maxLag = static_cast<int> (sampleRate / 40.0);
        const auto windowLength = juce::jmin (numSamples - maxLag - 1, static_cast<int> (sampleRate * 0.1));

        // Also catches a negative length from a short buffer; at 48000 Hz fewer than 2401 samples
        // give 0.
        if (windowLength < maxLag)
            return 0.0;

        // The search stops maxLag + 1 samples early, so that window[i + lag] stays inside the
        // buffer at the largest lag.
        const auto* window = samples + loudestStretch (samples, numSamples - maxLag - 1, windowLength);
        std::vector<double> difference (static_cast<size_t> (maxLag + 2), 0.0);

        // One lag beyond maxLag is computed because the refinement below reads the right-hand
        // neighbour.
        for (int lag = 1; lag <= maxLag + 1; ++lag)
        {
            double sum = 0.0;
            for (int i = 0; i < windowLength; ++i)
            {
                const auto delta = static_cast<double> (window[i]) - window[i + lag];
                sum += delta * delta;
            }
            difference[static_cast<size_t> (lag)] = sum;
        }

        std::vector<double> normalised (difference.size(), 1.0);
        double runningSum = 0.0;
        for (size_t lag = 1; lag < difference.size(); ++lag)
        {
            runningSum += difference[lag];
            // Divides each difference by the mean of those up to its lag: differences 4, 4, 1 give
            // 1 * 3 / 9 = 0.33 at lag 3. A constant signal has a zero sum and gets 1, which counts
            // as no match.
            normalised[lag] = runningSum > 0.0 ? difference[lag] * static_cast<double> (lag) / runningSum : 1.0;
        }

        auto chosen = -1;
        for (int lag = minLag; lag <= maxLag; ++lag)
        {
            // Multiples of the period match about as well, so the first dip is taken, not the
            // deepest, and followed down to its bottom.
            if (normalised[static_cast<size_t> (lag)] < 0.15)
            {
                while (lag < maxLag && normalised[static_cast<size_t> (lag + 1)] < normalised[static_cast<size_t> (lag)])
                    ++lag;
                chosen = lag;
                break;
            }
        }

        if (chosen < 0)
            return 0.0;

        const auto before = normalised[static_cast<size_t> (chosen - 1)];
        const auto at = normalised[static_cast<size_t> (chosen)];
        const auto after = normalised[static_cast<size_t> (chosen + 1)];
        const auto curvature = before - 2.0 * at + after;
        // Vertex of the parabola through the three points: 0.10, 0.02, 0.06 give 0.5 * 0.04 / 0.12
        // = 0.17, so lag 100 becomes 100.17.
        const auto offset = curvature > 0.0 ? 0.5 * (before - after) / curvature : 0.0;

        // At the ends of the lag range the chosen point need not be a true minimum, so the shift
        // is held to half a lag.
        return sampleRate / (chosen + juce::jlimit (-0.5, 0.5, offset));
    }
}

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
            // Skipped samples leave peak and sum intact but still count in the RMS divisor.
            levels.hasNonFinite = true;
            continue;
        }

        if (isDenormal (sample))
            ++levels.denormals;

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

    // A single NaN would spread through the running sums of the pitch search.
    if (! levels.hasNonFinite && levels.peak > 0.0f)
        levels.pitch = estimatePitch (samples, numSamples, sampleRate);

    return levels;
}

void SampleFaults::add (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            if (! std::isfinite (samples[i]))
                ++nonFinite;
            else if (isDenormal (samples[i]))
                ++denormals;
        }
    }
}

bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // A JUCE file output stream appends to an existing file, so the old one must go first.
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

    // The writer now owns the stream; until this point a failure leaves it to the unique_ptr.
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
