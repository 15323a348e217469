// Damaged and lying sound files beside a document, met the way a user meets them: the editor
// opens on them, audio runs and the GUI refreshes, and the editor is opened a second time.
#include "../BoundedChild.h"
#include "../SamePixels.h"
#include "EditorFixture.h"
#include "MessageLoop.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    const juce::String form = "form size(420, 240), colour(0, 0, 0)\n";

    juce::MemoryBlock written (juce::AudioFormat& format, int channels)
    {
        juce::MemoryBlock bytes;
        {
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (bytes, false),
                                                                                     44100.0, (unsigned int) channels, 16, {}, 0));
            juce::AudioBuffer<float> tone (channels, 1000);
            for (int i = 0; i < tone.getNumSamples(); ++i)
                for (int c = 0; c < channels; ++c)
                    tone.setSample (c, i, 0.8f * std::sin ((float) i * 0.05f));
            writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
        }
        return bytes;
    }

    /** Where the chunk with that identifier starts, or -1. */
    int chunkAt (const juce::MemoryBlock& bytes, const char* identifier)
    {
        for (size_t i = 12; i + 8 <= bytes.getSize(); ++i)
            if (std::memcmp (static_cast<const char*> (bytes.getData()) + i, identifier, 4) == 0)
                return (int) i;
        return -1;
    }

    juce::MemoryBlock withField (juce::MemoryBlock bytes, int offset, juce::uint32 value, int size, bool bigEndian)
    {
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        for (int i = 0; i < size; ++i)
            data[offset + i] = (juce::uint8) (value >> (8 * (bigEndian ? size - 1 - i : i)));
        return bytes;
    }

    juce::MemoryBlock cutAt (const juce::MemoryBlock& bytes, size_t size)
    {
        return { bytes.getData(), juce::jmin (size, bytes.getSize()) };
    }

    juce::MemoryBlock flipped (juce::MemoryBlock bytes, size_t from, size_t to)
    {
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        for (auto i = from; i < juce::jmin (to, bytes.getSize()); ++i)
            data[i] ^= 0xff;
        return bytes;
    }

    /** A 44-byte WAV: the canonical header of 16-bit samples and no data. */
    juce::MemoryBlock bareWavHeader (int channels)
    {
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (36);
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1);
        out.writeShort ((short) channels);
        out.writeInt (44100);
        out.writeInt (44100 * channels * 2);
        out.writeShort ((short) (channels * 2));
        out.writeShort (16);
        out.write ("data", 4);
        out.writeInt (0);
        return out.getMemoryBlock();
    }

    enum class Outcome
    {
        refused,   // not shown, one console line
        shortened, // shown as far as the file goes, one console line
        either     // damaged in a way a reader may or may not take
    };

    struct DamagedSound
    {
        juce::String name;
        juce::MemoryBlock bytes;
        Outcome outcome;
    };

    std::vector<DamagedSound> damagedSounds()
    {
        juce::WavAudioFormat wavFormat;
        juce::AiffAudioFormat aiffFormat;
        juce::FlacAudioFormat flacFormat;
        const auto wav = written (wavFormat, 2);
        const auto aiff = written (aiffFormat, 2);
        const auto fmt = chunkAt (wav, "fmt ");
        const auto data = chunkAt (wav, "data");
        const auto comm = chunkAt (aiff, "COMM");
        const auto ssnd = chunkAt (aiff, "SSND");

        // FLAC: the low 36 bits of the 8 bytes at 18 count the frames (big-endian).
        auto flacClaimingTooMuch = written (flacFormat, 2);
        flacClaimingTooMuch[21] = (char) (flacClaimingTooMuch[21] | 0x0f);
        for (size_t i = 22; i < 26; ++i)
            flacClaimingTooMuch[i] = (char) 0xff;

        // WAV: channels at fmt + 10 (little-endian 16 bits), data size at data + 4.
        // AIFF: channels at COMM + 8, frames at COMM + 10, data size at SSND + 4 (big-endian).
        return {
            { "cut.wav", cutAt (wav, wav.getSize() / 2), Outcome::shortened },
            { "cut-header.wav", cutAt (wav, 30), Outcome::refused },
            { "flipped.wav", flipped (wav, 20, 48), Outcome::either },
            { "claims-4gb.wav", withField (wav, data + 4, 0xfffffff0u, 4, false), Outcome::shortened },
            { "channels-65535.wav", withField (bareWavHeader (1), 22, 65535, 2, false), Outcome::refused },
            { "channels-3000.wav", withField (wav, fmt + 10, 3000, 2, false), Outcome::refused },
            { "cut.aiff", cutAt (aiff, aiff.getSize() / 2), Outcome::shortened },
            { "cut-header.aiff", cutAt (aiff, 30), Outcome::refused },
            { "flipped.aiff", flipped (aiff, 20, 48), Outcome::either },
            { "claims-4gb.aiff", withField (withField (aiff, comm + 10, 0x40000000u, 4, true), ssnd + 4, 0xfffffff0u, 4, true),
              Outcome::shortened },
            { "channels-65535.aiff", withField (cutAt (aiff, (size_t) comm + 26), comm + 8, 65535, 2, true), Outcome::refused },
            { "channels-3000.aiff", withField (aiff, comm + 8, 3000, 2, true), Outcome::refused },
            { "claims-too-much.flac", flacClaimingTooMuch, Outcome::refused },
        };
    }
}

class DamagedSoundFiles : public EditorFixture
{
protected:
    /** The console lines since the last call that name the file. */
    juce::StringArray linesNaming (const juce::File& file)
    {
        juce::StringArray reports;
        for (const auto& line : juce::StringArray::fromLines (processor->drainConsoleMessages()))
            if (line.contains (file.getFullPathName()))
                reports.add (line);
        return reports;
    }

    /** Every file with the widget line: each opening looks as with a missing file when the
        file is refused, and says so, or what was left out, in one line. */
    void expectEachFileHandled (const juce::String& widgetLine)
    {
        load (form + widgetLine.replace ("SOUND", "absent.wav"));
        const auto missing = openAndSnapshot();
        closeEditor();

        for (const auto& damaged : damagedSounds())
        {
            const auto file = scratch.folder.getChildFile (damaged.name);
            ASSERT_TRUE (file.replaceWithData (damaged.bytes.getData(), damaged.bytes.getSize()));
            load (form + widgetLine.replace ("SOUND", damaged.name));

            for (int round = 1; round <= 2; ++round)
            {
                SCOPED_TRACE (damaged.name + ", opening " + juce::String (round));
                linesNaming (file);
                const auto shown = openAndSnapshot();
                const auto reports = linesNaming (file);

                if (damaged.outcome == Outcome::either)
                {
                    EXPECT_LE (reports.size(), 1) << reports.joinIntoString ("\n");
                }
                else
                {
                    EXPECT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
                    const auto shortened = damaged.outcome == Outcome::shortened;
                    EXPECT_EQ (reports[0].contains ("as far as it goes"), shortened) << reports[0];
                    EXPECT_EQ (reports[0].contains ("not shown"), ! shortened) << reports[0];
                    if (! shortened)
                    {
                        EXPECT_TRUE (samePixels (shown, missing));
                    }
                }

                closeEditor();
            }
        }
    }
};

TEST_F (DamagedSoundFiles, ASoundFileViewShowsOrRefusesEachFileAndTheHostGoesOn)
{
    inBoundedChild ([this] { expectEachFileHandled ("soundfiler bounds(10, 10, 400, 200), file(\"SOUND\")"); });
}

TEST_F (DamagedSoundFiles, ATableWidgetShowsOrRefusesEachFileAndTheHostGoesOn)
{
    inBoundedChild ([this] { expectEachFileHandled ("gentable bounds(10, 10, 400, 200), file(\"SOUND\")"); });
}
