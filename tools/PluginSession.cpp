#include "PluginSession.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    /** Why a bundle gave no plug-in, when its folder tells: a VST3 host loads Name.vst3 only
        through the module Contents/x86_64-linux/Name.so. */
    juce::String whyNoPluginIn (const juce::File& bundle)
    {
        if (! bundle.isDirectory())
            return bundle.exists() ? "it is not a folder" : "there is no such bundle";

        const auto modules = bundle.getChildFile ("Contents/x86_64-linux");
        const auto expected = bundle.getFileNameWithoutExtension() + ".so";
        juce::StringArray found;
        for (const auto& file : modules.findChildFiles (juce::File::findFiles, false, "*.so"))
            found.add (file.getFileName());
        found.sort (false);

        if (found.contains (expected))
            return "its module " + modules.getChildFile (expected).getFullPathName() + " did not load";

        auto reason = "a bundle named " + bundle.getFileName() + " needs its module as Contents/x86_64-linux/" + expected
                      + ", but " + (found.isEmpty() ? "that folder holds no module" : "that folder holds " + found.joinIntoString (", "));
        if (found.size() == 1)
            reason << "; rename " << found[0] << " to " << expected << " (the document then is "
                   << bundle.getFileNameWithoutExtension() << ".csd)";
        return reason;
    }

    /** N of a "note:N" MIDI mode. */
    int noteOfMode (const juce::String& midiMode)
    {
        return juce::jlimit (0, 127, midiMode.fromFirstOccurrenceOf (":", false, false).getIntValue());
    }
}

BlockSequence::BlockSequence (int prepared, juce::Array<int> blockSizes, juce::int64 seed)
    : preparedSize (prepared), sizes (std::move (blockSizes)), isRandom (sizes.isEmpty() && seed >= 0),
      random (juce::jmax (juce::int64 (0), seed))
{
}

int BlockSequence::next()
{
    if (isRandom)
        return 1 + random.nextInt (preparedSize);
    if (sizes.isEmpty())
        return preparedSize;

    const auto size = sizes[position];
    position = (position + 1) % sizes.size();
    return size;
}

int BlockSequence::getLargest() const
{
    return sizes.isEmpty() ? preparedSize : *std::max_element (sizes.begin(), sizes.end());
}

//==============================================================================
PluginSession::PluginSession (std::unique_ptr<juce::AudioPluginInstance> pluginInstance, const juce::String& path,
                              double rate, int block)
    : instance (std::move (pluginInstance)), bundlePath (path), sampleRate (rate), blockSize (block)
{
}

std::unique_ptr<PluginSession> PluginSession::load (juce::AudioPluginFormat& format, const juce::String& bundlePath,
                                                    double sampleRate, int blockSize, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundlePath);
    if (descriptions.isEmpty())
    {
        error = "no plug-in found in " + bundlePath + ": " + whyNoPluginIn (juce::File (bundlePath));
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        if (error.isEmpty())
            error = "cannot create " + bundlePath;
        return nullptr;
    }

    return std::unique_ptr<PluginSession> (new PluginSession (std::move (instance), bundlePath, sampleRate, blockSize));
}

void PluginSession::describe (juce::OutputStream& out) const
{
    for (const auto isInput : { true, false })
    {
        for (int i = 0; i < instance->getBusCount (isInput); ++i)
        {
            const auto* bus = instance->getBus (isInput, i);
            out << "bus direction=" << (isInput ? "input" : "output") << " index=" << i
                << " channels=" << bus->getNumberOfChannels() << " name=" << bus->getName() << "\n";
        }
    }

    const auto& parameters = instance->getParameters();
    out << "parameters count=" << parameters.size() << "\n";
    for (int i = 0; i < parameters.size(); ++i)
    {
        // min and max are the plug-in's own texts for the two ends of the range.
        const auto* parameter = parameters[i];
        const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter);
        out << "parameter index=" << i << " id=" << (withId != nullptr ? withId->getParameterID() : juce::String())
            << " value=" << parameter->getValue() << " default=" << parameter->getDefaultValue()
            << " min=" << parameter->getText (0.0f, 128).removeCharacters (" ")
            << " max=" << parameter->getText (1.0f, 128).removeCharacters (" ")
            << " name=" << parameter->getName (128) << "\n";
    }
}

juce::AudioProcessorParameter* PluginSession::findParameter (const juce::String& name) const
{
    for (auto* parameter : instance->getParameters())
        if (parameter->getName (128) == name)
            return parameter;
    return nullptr;
}

juce::StringArray PluginSession::getParameterNames() const
{
    juce::StringArray names;
    for (auto* parameter : instance->getParameters())
        names.add (parameter->getName (128));
    return names;
}

bool PluginSession::setParameter (const juce::String& name, float normalisedValue)
{
    auto* parameter = findParameter (name);
    if (parameter == nullptr)
        return false;

    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));
    return true;
}

void PluginSession::prepare()
{
    instance->enableAllBuses();
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    preparedBlockSize = blockSize;
    prepared = true;
}

void PluginSession::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    prepare();
}

void PluginSession::release()
{
    if (prepared)
        instance->releaseResources();
    prepared = false;
}

void PluginSession::pauseProcessing()
{
    struct Pause : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor (client.getIComponentPtr());
            if (processor != nullptr)
            {
                processor->setProcessing (false);
                processor->setProcessing (true);
            }
        }
    };

    if (! prepared)
        return;

    Pause pause;
    instance->getExtensions (pause);
}

juce::MidiBuffer PluginSession::midiForMode (const juce::String& midiMode, double rate, int totalSamples)
{
    juce::MidiBuffer midi;
    auto at = [rate, totalSamples] (double seconds)
    {
        return juce::jlimit (0, juce::jmax (0, totalSamples - 1), juce::roundToInt (seconds * rate));
    };

    if (midiMode.startsWith ("dense:"))
    {
        // A note every spacing samples, cycling over the 16 channels and five octaves, each
        // held for eight more; between them controllers, pitch bend and channel pressure.
        // All notes are off after two thirds of the time, so that the rest can fall silent.
        const auto spacing = juce::jmax (1, midiMode.fromFirstOccurrenceOf (":", false, false).getIntValue());
        const int controllers[] = { 1, 7, 10, 11, 71, 74 };
        constexpr int heldNotes = 8;
        std::pair<int, int> held[heldNotes] {};
        const auto end = totalSamples * 2 / 3;

        for (int k = 0, position = 0; position < end; ++k, position += spacing)
        {
            auto& slot = held[k % heldNotes];
            if (slot.first != 0)
                midi.addEvent (juce::MidiMessage::noteOff (slot.first, slot.second), position);

            const auto channel = 1 + k % 16;
            slot = { channel, 36 + (k * 7) % 61 };
            midi.addEvent (juce::MidiMessage::noteOn (channel, slot.second, static_cast<juce::uint8> (40 + (k * 13) % 80)), position);

            if (k % 3 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, controllers[(k / 3) % 6], (k * 5) % 128), position);
            else if (k % 3 == 1)
                midi.addEvent (juce::MidiMessage::pitchWheel (channel, (k * 997) % 16384), position);
            else
                midi.addEvent (juce::MidiMessage::channelPressureChange (channel, (k * 3) % 128), position);
        }

        for (const auto& [channel, note] : held)
            if (channel != 0)
                midi.addEvent (juce::MidiMessage::noteOff (channel, note), end);
    }
    else if (midiMode.startsWith ("note:"))
    {
        const auto note = noteOfMode (midiMode);
        const auto length = totalSamples / rate;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, note), at (length * 0.8));
    }
    else if (midiMode == "phrase")
    {
        // A rising arpeggio and its top note held: recognisable by ear and easy to check.
        const int notes[] = { 60, 64, 67, 72, 76, 72 };
        double start = 0.0;
        for (const auto note : notes)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (96)), at (start));
            midi.addEvent (juce::MidiMessage::noteOff (1, note), at (start + 0.22));
            start += 0.25;
        }
    }

    return midi;
}

PluginSession::~PluginSession()
{
    stopPlaying();
}

void PluginSession::startPlaying()
{
    stopPlayer = false;
    player = std::thread ([this]
    {
        playingThreadId = static_cast<long> (::syscall (SYS_gettid));
        juce::AudioBuffer<float> block (getNumBufferChannels(), preparedBlockSize);
        juce::MidiBuffer midi;
        const auto blockMs = 1000.0 * preparedBlockSize / sampleRate;
        auto due = juce::Time::getMillisecondCounterHiRes();

        while (! stopPlayer.load())
        {
            block.clear();
            instance->processBlock (block, midi);
            due += blockMs;

            const auto wait = due - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                std::this_thread::sleep_for (std::chrono::microseconds (static_cast<juce::int64> (wait * 1000.0)));
        }
    });
}

void PluginSession::stopPlaying()
{
    stopPlayer = true;
    if (player.joinable())
        player.join();
}

int PluginSession::getNumBufferChannels() const
{
    return juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
}

juce::AudioBuffer<float> PluginSession::render (double seconds, const juce::String& midiMode, BlockSequence blocks,
                                                RenderStats* stats)
{
    const auto totalSamples = static_cast<int> (seconds * sampleRate);
    const auto numChannels = getNumBufferChannels();
    juce::AudioBuffer<float> result (instance->getTotalNumOutputChannels(), totalSamples);
    result.clear();

    const auto allMidi = midiForMode (midiMode, sampleRate, totalSamples);
    juce::AudioBuffer<float> block (numChannels, juce::jmax (blockSize, blocks.getLargest()));
    juce::MidiBuffer blockMidi;
    RenderStats counts;

    for (int start = 0, length = 0; start < totalSamples; start += length)
    {
        length = juce::jmin (blocks.next(), totalSamples - start);

        // The plug-in's wrapper keeps buffers of the prepared size: a longer block is only
        // handed over after a prepare for it, as the plug-in interface demands. (The hosted
        // instance skips a prepare whose size it has been told already.)
        if (length > preparedBlockSize)
        {
            instance->prepareToPlay (sampleRate, length);
            preparedBlockSize = length;
        }

        block.setSize (numChannels, length, false, false, true);
        block.clear();

        blockMidi.clear();
        blockMidi.addEvents (allMidi, start, length, -start);

        instance->processBlock (block, blockMidi);

        for (int channel = 0; channel < result.getNumChannels(); ++channel)
            result.copyFrom (channel, start, block, channel, 0, length);

        counts.smallestBlock = counts.blocks == 0 ? length : juce::jmin (counts.smallestBlock, length);
        counts.largestBlock = juce::jmax (counts.largestBlock, length);
        ++counts.blocks;
    }

    counts.preparedBlock = preparedBlockSize;
    if (stats != nullptr)
        *stats = counts;

    return result;
}

HammerStats PluginSession::hammerParameters (const juce::StringPairArray& finalValues, double seconds,
                                             const juce::String& midiMode)
{
    juce::Array<juce::AudioProcessorParameter*> parameters;
    juce::Array<float> finals;
    for (const auto& name : finalValues.getAllKeys())
    {
        if (auto* parameter = findParameter (name))
        {
            parameters.add (parameter);
            finals.add (juce::jlimit (0.0f, 1.0f, finalValues[name].getFloatValue()));
        }
    }

    HammerStats stats;
    std::atomic<bool> stopAudio { false };
    std::atomic<int> writersAtFinalValues { 0 }, writersDone { 0 };
    std::atomic<juce::int64> writes { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (getNumBufferChannels(), preparedBlockSize);
        // A held note, so that the parameters act on a sound.
        juce::MidiBuffer midi;
        if (midiMode.startsWith ("note:"))
            midi.addEvent (juce::MidiMessage::noteOn (1, noteOfMode (midiMode), static_cast<juce::uint8> (100)), 0);

        while (! stopAudio.load())
        {
            block.clear();
            instance->processBlock (block, midi);
            stats.faults.add (block, block.getNumSamples());
            midi.clear();
            ++stats.blocks;
        }
    });

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    auto writer = [&] (int index)
    {
        juce::Random random (index + 1);
        juce::int64 count = 0;

        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            for (auto* parameter : parameters)
            {
                const auto value = random.nextFloat();

                // Both ways a host and an editor set a value, with and without a gesture.
                switch (count++ % 3)
                {
                    case 0:
                        parameter->beginChangeGesture();
                        parameter->setValueNotifyingHost (value);
                        parameter->endChangeGesture();
                        break;
                    case 1:
                        parameter->setValueNotifyingHost (value);
                        break;
                    default:
                        parameter->setValue (value);
                        break;
                }
            }
        }

        // Once both have stopped, each thread owns every other parameter's final value.
        ++writersAtFinalValues;
        while (writersAtFinalValues.load() < 2)
            std::this_thread::yield();

        for (int i = index; i < parameters.size(); i += 2, ++count)
            parameters[i]->setValueNotifyingHost (finals[i]);

        writes += count;
        ++writersDone;
    };

    std::thread first (writer, 0), second (writer, 1);

    while (writersDone.load() < 2)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    first.join();
    second.join();

    // Long enough for the message thread to pass the final values on, as a host's does.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    stopAudio = true;
    audio.join();

    stats.writes = writes.load();
    return stats;
}

juce::MemoryBlock PluginSession::getState() const
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void PluginSession::setState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

bool PluginSession::saveState (const juce::File& file) const
{
    const auto state = getState();

    // An empty state is still a state: the file is written, not deleted.
    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed())
        return false;
    return stream.write (state.getData(), state.getSize());
}

bool PluginSession::loadState (const juce::File& file)
{
    juce::MemoryBlock state;
    if (! file.loadFileAsData (state))
        return false;
    setState (state);
    return true;
}
