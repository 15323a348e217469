#include "SoundFileLoader.h"

#include <cmath>

namespace
{
    /** Formats whose samples are stored uncompressed: the file's size bounds their frames. */
    bool isUncompressed (const juce::AudioFormatReader& reader)
    {
        const auto name = reader.getFormatName();
        return name == juce::WavAudioFormat().getFormatName() || name == juce::AiffAudioFormat().getFormatName();
    }

    juce::String refused (const juce::String& reason)
    {
        return "not shown: " + reason;
    }
}

SoundFileLoader::Result SoundFileLoader::load (const juce::File& file)
{
    Result result;

    if (! file.existsAsFile())
    {
        result.note = refused ("the file does not exist");
        return result;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader { formats.createReaderFor (file) };

    if (reader == nullptr)
    {
        result.note = refused ("no audio format here reads it");
        return result;
    }

    const auto channels = (juce::int64) reader->numChannels;
    const auto rate = reader->sampleRate;
    auto frames = reader->lengthInSamples;

    if (channels < 1 || channels > maximumChannels)
    {
        result.note = refused (channels < 1 ? juce::String ("its header claims no channels")
                                             : "its header claims more than " + juce::String (maximumChannels)
                                                   + " channels (it reads as " + juce::String (channels) + ")");
        return result;
    }

    if (! std::isfinite (rate) || rate < 1.0 || rate > (double) std::numeric_limits<int>::max() || frames < 0)
    {
        result.note = refused ("its header claims a sample rate of " + juce::String (rate) + " and "
                               + juce::String (frames) + " frames");
        return result;
    }

    if (isUncompressed (*reader))
    {
        const auto frameBytes = juce::jmax ((juce::int64) 1, channels * (juce::int64) ((reader->bitsPerSample + 7) / 8));

        if (const auto held = file.getSize() / frameBytes; frames > held)
        {
            result.note = "its header claims " + juce::String (frames) + " frames, the file holds at most "
                          + juce::String (held) + "; shown as far as it goes";
            frames = held;
        }
    }

    if (frames > maximumSampleBytes / (channels * (juce::int64) sizeof (float)))
    {
        result.note = refused (juce::String (channels) + " channels of " + juce::String (frames) + " frames take more than "
                               + juce::String (maximumSampleBytes >> 20) + " MB");
        return result;
    }

    result.samples.setSize ((int) channels, (int) frames);
    result.samples.clear();
    reader->read (&result.samples, 0, (int) frames, 0, true, true);
    result.sampleRate = rate;
    return result;
}
