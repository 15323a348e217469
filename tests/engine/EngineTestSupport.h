#pragma once

#include <CsoundPluginProcessor.h>

#include <gtest/gtest.h>

#include <vector>

/** An engine host that records the calls of its refresh operations and opens its MIDI buffers. */
class TestProcessor : public CsoundPluginProcessor
{
public:
    explicit TestProcessor (const juce::File& csdFile = {}, int numOutputs = 2, int numInputs = 0)
        : CsoundPluginProcessor (csdFile, layoutFor (numOutputs, numInputs))
    {
    }

    static BusesProperties layoutFor (int numOutputs, int numInputs)
    {
        BusesProperties layout;

        if (numInputs > 0)
            layout = layout.withInput ("Input", juce::AudioChannelSet::canonicalChannelSet (numInputs), true);

        if (numOutputs > 0)
            layout = layout.withOutput ("Output", juce::AudioChannelSet::canonicalChannelSet (numOutputs), true);

        return layout;
    }

    void guiRefreshHook() override              { calls.push_back ("hook"); }
    void applyQueuedWidgetUpdates() override    { calls.push_back ("queue"); }
    void pullChannelValues() override           { calls.push_back ("pull"); }

    bool compile (const juce::File& file, int sampleRate = 44100)
    {
        return SetupAndCompile (file, file.getParentDirectory().getFullPathName(), sampleRate);
    }

    double channel (const juce::String& name) { return csound->GetChannel (name.toRawUTF8()); }
    juce::String stringChannel (const juce::String& name) { return readStringChannel (name); }

    juce::MidiBuffer& pendingMidi() { return midiInputBuffer; }
    int engineOutputChannels() const { return numCsoundOutputChannels; }
    int currentKsmps() const { return ksmps; }

    /** Renders numSamples in one block and returns the buffer. */
    juce::AudioBuffer<float> render (int numSamples, juce::MidiBuffer* midi = nullptr)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()), numSamples);
        juce::MidiBuffer none;
        processBlock (buffer, midi != nullptr ? *midi : none);
        return buffer;
    }

    std::vector<std::string> calls;
};

/** A play head that answers a fixed position, or nothing. */
struct TestPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! answers)
            return {};

        return position;
    }

    bool answers = true;
    PositionInfo position;
};

inline juce::File testDataFile (const juce::String& name)
{
    return juce::File (TAMBORN_ENGINE_TEST_DATA).getChildFile (name);
}

/** A folder of its own for the documents one test writes, unique also when tests run in
    parallel processes; removed with the object. */
struct TestFolder
{
    TestFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tamborn-engine-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TestFolder() { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        auto file = folder.getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File folder;
};

/** A complete document with the given orchestra body and score. */
inline juce::String makeDocument (const juce::String& header, const juce::String& instruments,
                                  const juce::String& score, const juce::String& options = "-m0",
                                  const juce::String& guiSection = {})
{
    return guiSection
         + "<CsoundSynthesizer>\n<CsOptions>\n" + options + "\n</CsOptions>\n<CsInstruments>\n"
         + header + "\n" + instruments + "\n</CsInstruments>\n<CsScore>\n" + score
         + "\n</CsScore>\n</CsoundSynthesizer>\n";
}

/** How often part occurs in text, overlapping occurrences included. */
inline int occurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;

    for (auto index = text.indexOf (part); index >= 0; index = text.indexOf (index + 1, part))
        ++count;

    return count;
}
