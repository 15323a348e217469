#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One loaded plug-in instance, driven from the message thread. */
class PluginSession
{
public:
    /** Loads the first plug-in of the bundle; on failure returns null and sets error. */
    static std::unique_ptr<PluginSession> load (juce::AudioPluginFormat& format, const juce::String& bundlePath,
                                                double sampleRate, int blockSize, juce::String& error);

    /** Prints the buses and parameters as "bus ..." and "parameter ..." lines. */
    void describe (juce::OutputStream& out) const;

    /** Sets a parameter, found by name, to a normalised value; false when there is none. */
    bool setParameter (const juce::String& name, float normalisedValue);

    void prepare();
    /** Renders seconds of audio with the MIDI of midiMode ("none", "phrase", "note:N"). */
    juce::AudioBuffer<float> render (double seconds, const juce::String& midiMode);
    void release();

    bool saveState (const juce::File& file) const;
    bool loadState (const juce::File& file);

    juce::String getName() const    { return instance->getName(); }
    int getNumOutputChannels() const { return instance->getTotalNumOutputChannels(); }

private:
    PluginSession (std::unique_ptr<juce::AudioPluginInstance> pluginInstance, double rate, int block);

    static juce::MidiBuffer midiForMode (const juce::String& midiMode, double sampleRate, int totalSamples);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    double sampleRate;
    int blockSize;
    bool prepared = false;
};
