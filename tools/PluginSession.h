#pragma once

#include "SignalReport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

/** The sizes of the blocks one render hands over, in turn. */
class BlockSequence
{
public:
    /** sizes used in turn; empty means preparedSize throughout, unless seed is not negative:
        then pseudo-random sizes in 1..preparedSize from that seed. */
    BlockSequence (int preparedSize, juce::Array<int> sizes, juce::int64 seed);

    int next();
    int getLargest() const;

private:
    int preparedSize;
    juce::Array<int> sizes;
    bool isRandom;
    juce::Random random;
    int position = 0;
};

/** What one render did besides its audio. */
struct RenderStats
{
    int blocks = 0;
    int smallestBlock = 0;
    int largestBlock = 0;
    /** The largest block the plug-in was prepared for by the end. */
    int preparedBlock = 0;
};

/** What a session of parameter writes from two threads saw. */
struct HammerStats
{
    juce::int64 writes = 0;
    int blocks = 0;
    SampleFaults faults;
};

/** One loaded plug-in instance, driven from the message thread. */
class PluginSession
{
public:
    /** Loads the first plug-in of the bundle; on failure returns null and sets error. */
    static std::unique_ptr<PluginSession> load (juce::AudioPluginFormat& format, const juce::String& bundlePath,
                                                double sampleRate, int blockSize, juce::String& error);

    ~PluginSession();

    /** Prints the buses and parameters as "bus ..." and "parameter ..." lines. */
    void describe (juce::OutputStream& out) const;

    /** Sets a parameter, found by name, to a normalised value; false when there is none. */
    bool setParameter (const juce::String& name, float normalisedValue);
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;
    /** The names that setParameter and findParameter know, in the plug-in's order. */
    juce::StringArray getParameterNames() const;

    void prepare();
    /** Prepares again at another rate, with the block size of the session. */
    void prepare (double newSampleRate);
    /** Renders seconds of audio with the MIDI of midiMode ("none", "phrase", "note:N",
        "dense:N") in blocks of the sizes the sequence gives. */
    juce::AudioBuffer<float> render (double seconds, const juce::String& midiMode, BlockSequence blocks,
                                     RenderStats* stats = nullptr);
    void release();
    /** Stops processing and starts it again, as a host does when its transport stops: the
        plug-in then logs what its last blocks made it say. */
    void pauseProcessing();

    /** Renders on a thread of its own while two threads set the named parameters to random
        values for seconds; then each of those threads writes the final values of every other
        name, so that each parameter's last write is known. The message loop runs meanwhile.
        With a midiMode of "note:N" the note is held throughout; other modes play no MIDI. */
    HammerStats hammerParameters (const juce::StringPairArray& finalValues, double seconds, const juce::String& midiMode);

    /** Renders blocks of the prepared size on a thread of its own at the pace of the sample
        rate, as an audio device calls a host, until stopPlaying. */
    void startPlaying();
    void stopPlaying();
    /** The kernel's id of the playing thread, 0 before it runs. */
    long getPlayingThreadId() const  { return playingThreadId.load(); }

    juce::MemoryBlock getState() const;
    void setState (const juce::MemoryBlock& state);
    bool saveState (const juce::File& file) const;
    bool loadState (const juce::File& file);

    juce::String getName() const    { return instance->getName(); }
    juce::AudioProcessor& getProcessor() const  { return *instance; }
    juce::String getBundlePath() const  { return bundlePath; }
    double getSampleRate() const    { return sampleRate; }
    int getBlockSize() const        { return blockSize; }

private:
    PluginSession (std::unique_ptr<juce::AudioPluginInstance> pluginInstance, const juce::String& path, double rate, int block);

    static juce::MidiBuffer midiForMode (const juce::String& midiMode, double sampleRate, int totalSamples);
    int getNumBufferChannels() const;

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String bundlePath;
    double sampleRate;
    int blockSize;
    int preparedBlockSize = 0;
    bool prepared = false;
    std::thread player;
    std::atomic<bool> stopPlayer { false };
    std::atomic<long> playingThreadId { 0 };
};
