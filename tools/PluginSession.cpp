#include "PluginSession.h"

PluginSession::PluginSession (std::unique_ptr<juce::AudioPluginInstance> pluginInstance, double rate, int block)
    : instance (std::move (pluginInstance)), sampleRate (rate), blockSize (block)
{
}

std::unique_ptr<PluginSession> PluginSession::load (juce::AudioPluginFormat& format, const juce::String& bundlePath,
                                                    double sampleRate, int blockSize, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundlePath);
    if (descriptions.isEmpty())
    {
        error = "no plug-in found in " + bundlePath;
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        if (error.isEmpty())
            error = "cannot create " + bundlePath;
        return nullptr;
    }

    return std::unique_ptr<PluginSession> (new PluginSession (std::move (instance), sampleRate, blockSize));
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

bool PluginSession::setParameter (const juce::String& name, float normalisedValue)
{
    for (auto* parameter : instance->getParameters())
    {
        if (parameter->getName (128) == name)
        {
            parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));
            return true;
        }
    }
    return false;
}

void PluginSession::prepare()
{
    instance->enableAllBuses();
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    prepared = true;
}

void PluginSession::release()
{
    if (prepared)
        instance->releaseResources();
    prepared = false;
}

juce::MidiBuffer PluginSession::midiForMode (const juce::String& midiMode, double rate, int totalSamples)
{
    juce::MidiBuffer midi;
    auto at = [rate, totalSamples] (double seconds)
    {
        return juce::jlimit (0, juce::jmax (0, totalSamples - 1), juce::roundToInt (seconds * rate));
    };

    if (midiMode.startsWith ("note:"))
    {
        const auto note = juce::jlimit (0, 127, midiMode.fromFirstOccurrenceOf (":", false, false).getIntValue());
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

juce::AudioBuffer<float> PluginSession::render (double seconds, const juce::String& midiMode)
{
    const auto totalSamples = static_cast<int> (seconds * sampleRate);
    const auto numChannels = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    juce::AudioBuffer<float> result (instance->getTotalNumOutputChannels(), totalSamples);
    result.clear();

    const auto allMidi = midiForMode (midiMode, sampleRate, totalSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer blockMidi;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, totalSamples - start);
        block.setSize (numChannels, length, false, false, true);
        block.clear();

        blockMidi.clear();
        blockMidi.addEvents (allMidi, start, length, -start);

        instance->processBlock (block, blockMidi);

        for (int channel = 0; channel < result.getNumChannels(); ++channel)
            result.copyFrom (channel, start, block, channel, 0, length);
    }

    return result;
}

bool PluginSession::saveState (const juce::File& file) const
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);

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
    instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    return true;
}
