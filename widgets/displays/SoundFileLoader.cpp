/*
 * Loads a file in stages, each of which can end the load with a note and an empty buffer:
 * existence, AIFF header, a matching format, then the claimed channels, rate and size. Memory is
 * allocated once these have passed. A frame count beyond the file's size is cut rather than
 * refused, so a note can also come with samples.
 */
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

    /** False for an AIFF file whose COMM chunk is missing or cut: JUCE's reader would take
        its sample rate from bytes it never read. */
    bool aiffHeaderIsWhole (const juce::File& file)
    {
        juce::FileInputStream in (file);
        char form[12] {};
        // Files that are not AIFF, or are too short to tell, count as whole here and are left to
        // the format readers.
        if (! in.openedOk() || in.read (form, 12) != 12 || juce::String (form, 4) != "FORM"
            || (juce::String (form + 8, 4) != "AIFF" && juce::String (form + 8, 4) != "AIFC"))
            return true;

        const auto size = in.getTotalLength();
        for (int chunk = 0; chunk < 4096 && in.getPosition() + 8 <= size; ++chunk)
        {
            char name[4] {};
            in.read (name, 4);
            // Going through uint32 keeps a length of 2 GB or more positive; as a negative number
            // it would move the position backwards.
            const auto length = (juce::int64) (juce::uint32) in.readIntBigEndian();
            if (juce::String (name, 4) == "COMM")
                return length >= 18 && in.getPosition() + 18 <= size;
            // Chunks are padded to an even size, so a length of 5 skips 6 bytes.
            in.setPosition (in.getPosition() + length + (length & 1));
        }
        return false;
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

    if (! aiffHeaderIsWhole (file))
    {
        result.note = refused ("its header is cut short");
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

    // A NaN fails every comparison, so isfinite has to catch it. The upper limit lets callers cast
    // the rate to int.
    if (! std::isfinite (rate) || rate < 1.0 || rate > (double) std::numeric_limits<int>::max() || frames < 0)
    {
        result.note = refused ("its header claims a sample rate of " + juce::String (rate) + " and "
                               + juce::String (frames) + " frames");
        return result;
    }

    if (isUncompressed (*reader))
    {
        // Bits are rounded up to whole bytes: 24-bit stereo takes 2 * 3 = 6 bytes a frame. The
        // minimum of 1 keeps the division below valid when the reader reports 0 bits.
        const auto frameBytes = juce::jmax ((juce::int64) 1, channels * (juce::int64) ((reader->bitsPerSample + 7) / 8));

        // The file size includes the headers, so this is an upper bound. A 1200-byte file at 6
        // bytes a frame holds at most 200 frames, and a claim of 1000 is cut to 200.
        if (const auto held = file.getSize() / frameBytes; frames > held)
        {
            result.note = "its header claims " + juce::String (frames) + " frames, the file holds at most "
                          + juce::String (held) + "; shown as far as it goes";
            frames = held;
        }
    }

    // Dividing the limit avoids the overflow that multiplying a huge frame count could cause.
    // Stereo may have 67108864 frames, and even mono stays low enough for the int casts below.
    if (frames > maximumSampleBytes / (channels * (juce::int64) sizeof (float)))
    {
        result.note = refused (juce::String (channels) + " channels of " + juce::String (frames) + " frames take more than "
                               + juce::String (maximumSampleBytes >> 20) + " MB");
        return result;
    }

    // A file with zero frames still counts as loaded, since isLoaded looks at the channel count.
    result.samples.setSize ((int) channels, (int) frames);
    // setSize does not clear new memory by default, so this leaves silence wherever the read
    // writes nothing.
    result.samples.clear();
    reader->read (&result.samples, 0, (int) frames, 0, true, true);
    result.sampleRate = rate;
    return result;
}
