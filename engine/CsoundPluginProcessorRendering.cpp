#include "CsoundPluginProcessor.h"

#include <Vocabulary.h>

#include <algorithm>
#include <cstring>

namespace
{
    // Room for the MIDI of a busy block, so that the audio thread does not allocate.
    constexpr size_t midiBufferBytes = 16384;

    /** The bytes of an event that the engine reads: two for program change and channel
        pressure, three for the rest, never more than the event holds. */
    int engineByteCount (const juce::MidiMessageMetadata& event)
    {
        if (event.numBytes <= 0)
            return 0;

        const auto kind = event.data[0] & 0xf0;
        const auto wanted = (kind == 0xc0 || kind == 0xd0) ? 2 : 3;
        return juce::jmin (wanted, event.numBytes);
    }
}

void CsoundPluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    lastBlockTimeMs.exchange (juce::Time::getMillisecondCounterHiRes());
    endReportedBypass();
    renderBlock (buffer, midiMessages);
}

void CsoundPluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages)
{
    lastBlockTimeMs.exchange (juce::Time::getMillisecondCounterHiRes());
    endReportedBypass();
    renderBlock (buffer, midiMessages);
}

void CsoundPluginProcessor::reportBypass()
{
    if (csound == nullptr)
        return;

    // The flag follows the write, so the block that clears it comes after the 1.
    csound->SetChannel (ReservedChannels::IS_BYPASSED.toRawUTF8(), 1.0);
    bypassReported.store (true);
}

void CsoundPluginProcessor::endReportedBypass()
{
    if (bypassReported.load (std::memory_order_relaxed) && bypassReported.exchange (false) && csound != nullptr)
        csound->SetChannel (ReservedChannels::IS_BYPASSED.toRawUTF8(), 0.0);
}

template <typename SampleType>
void CsoundPluginProcessor::renderBlock (juce::AudioBuffer<SampleType>& buffer, juce::MidiBuffer& midiMessages)
{
    const juce::ScopedNoDenormals noDenormals;
    performedSinceChannelInit = true;

    const auto numSamples = buffer.getNumSamples();
    const auto numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const auto numEngineOutputs = juce::jmin (numOutputs, numCsoundOutputChannels);

    if (getTotalNumInputChannels() == 0)
        buffer.clear();

    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    if (compileResult != 0 || spout == nullptr || ksmps <= 0)
    {
        for (int channel = 0; channel < numOutputs; ++channel)
            buffer.clear (channel, 0, numSamples);
    }
    else
    {
        if (midiWholeBlock)
            for (const auto event : midiMessages)
                if (event.samplePosition >= 0 && event.samplePosition < numSamples)
                    midiInputBuffer.addEvent (event.data, event.numBytes, 0);

        for (int channel = numEngineOutputs; channel < numOutputs; ++channel)
            buffer.clear (channel, 0, numSamples);

        // A host's play head answers for the whole block.
        blockHasPosition = readPlayHead (blockPosition);
        blockPositionIsNew = blockHasPosition;

        auto nextEvent = midiMessages.findNextSamplePosition (0);
        const auto endEvent = midiMessages.findNextSamplePosition (numSamples);
        const auto stride = numCsoundOutputChannels;

        // Runs of samples up to the next control-period boundary. The engine reads the MIDI
        // only inside a period, so handing a run's events over before copying it is the same
        // as handing each over at its own sample.
        for (int start = 0; start < numSamples;)
        {
            if (ksmpsPosition >= ksmps)
            {
                performKsmpsCycle();
                ksmpsPosition = 0;
            }

            const auto run = juce::jmin (numSamples - start, ksmps - ksmpsPosition);

            if (! midiWholeBlock)
            {
                // Events waiting from earlier blocks carry positions of their own block; all
                // go in at 0 so that the engine reads them in the order they arrived.
                for (; nextEvent != endEvent && (*nextEvent).samplePosition < start + run; ++nextEvent)
                {
                    const auto event = *nextEvent;
                    midiInputBuffer.addEvent (event.data, event.numBytes, 0);
                }
            }

            for (int channel = 0; channel < numEngineOutputs; ++channel)
            {
                auto* output = buffer.getWritePointer (channel, start);
                const auto* source = spout + ksmpsPosition * stride + channel;

                for (int i = 0; i < run; ++i)
                    output[i] = static_cast<SampleType> (source[i * stride] / zeroDbFs);
            }

            ksmpsPosition += run;
            start += run;
        }
    }

    midiMessages.clear();

    if (! midiOutputBuffer.isEmpty())
        midiMessages.swapWith (midiOutputBuffer);
}

template void CsoundPluginProcessor::renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&);
template void CsoundPluginProcessor::renderBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&);

void CsoundPluginProcessor::performKsmpsCycle()
{
    if (csound == nullptr)
        return;

    // An ended performance stays silent until the next compile, and reads no MIDI.
    if (csoundFinished)
    {
        midiInputBuffer.clear();
        return;
    }

    engineReadMidi = false;

    if (csound->PerformKsmps() != 0)
    {
        silenceEngineOutput();
        csoundFinished = true;
        midiInputBuffer.clear();
        return;
    }

    // An orchestra without MIDI input never reads: kept, the events would pile up forever.
    if (! engineReadMidi)
        midiInputBuffer.clear();

    if (guiUpdateMode != 0)
    {
        if (guiRefreshCounter > guiRefreshRate)
        {
            guiRefreshCounter = 0;
            guiRefreshSignal.signal();
        }
        else
        {
            ++guiRefreshCounter;
        }
    }

    if (blockHasPosition)
    {
        // Channel initialisation on the message thread writes this one; it never asks the play head.
        if (blockPositionIsNew)
        {
            hostPosition = blockPosition;
            blockPositionIsNew = false;
        }

        transportChannels.write (hostPosition);
    }

    csoundFinished = false;
}

void CsoundPluginProcessor::silenceEngineOutput()
{
    // The engine leaves its last control period in the buffer, which would otherwise repeat.
    if (spout != nullptr && ksmps > 0)
        std::fill_n (spout, static_cast<size_t> (ksmps) * csound->GetNchnls(), 0.0);
}

bool CsoundPluginProcessor::readPlayHead (juce::AudioPlayHead::CurrentPositionInfo& position)
{
    auto* playHead = getPlayHead();

    if (playHead == nullptr)
        return false;

    const auto info = playHead->getPosition();

    if (! info.hasValue())
        return false;

    position.resetToDefault();

    if (const auto bpm = info->getBpm())
        position.bpm = *bpm;

    if (const auto seconds = info->getTimeInSeconds())
        position.timeInSeconds = *seconds;

    if (const auto samples = info->getTimeInSamples())
        position.timeInSamples = *samples;

    if (const auto ppq = info->getPpqPosition())
        position.ppqPosition = *ppq;

    if (const auto signature = info->getTimeSignature())
    {
        position.timeSigNumerator = signature->numerator;
        position.timeSigDenominator = signature->denominator;
    }

    position.isPlaying = info->getIsPlaying();
    position.isRecording = info->getIsRecording();
    return true;
}

void CsoundPluginProcessor::writeTransportChannels (const juce::AudioPlayHead::CurrentPositionInfo& position)
{
    transportChannels.write (position);
}

//==============================================================================
int CsoundPluginProcessor::openMidiInputCallback (CSOUND* engine, void** userData, const char*)
{
    *userData = csoundGetHostData (engine);
    return 0;
}

int CsoundPluginProcessor::openMidiOutputCallback (CSOUND* engine, void** userData, const char*)
{
    *userData = csoundGetHostData (engine);
    return 0;
}

int CsoundPluginProcessor::readMidiCallback (CSOUND*, void* userData, unsigned char* buffer, int capacity)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (userData);

    if (processor == nullptr)
        return 0;

    processor->engineReadMidi = true;
    auto& pending = processor->midiInputBuffer;

    if (pending.isEmpty() || capacity < 3)
        return 0;

    int written = 0;
    auto event = pending.cbegin();

    for (; event != pending.cend(); ++event)
    {
        const auto metadata = *event;
        const auto count = engineByteCount (metadata);

        if (written + count > capacity)
            break;

        std::memcpy (buffer + written, metadata.data, static_cast<size_t> (count));
        written += count;
    }

    if (event == pending.cend())
    {
        pending.clear();
    }
    else
    {
        // Events that did not fit wait for the engine's next read.
        auto& remaining = processor->midiCarryBuffer;
        remaining.clear();

        for (; event != pending.cend(); ++event)
        {
            const auto metadata = *event;
            remaining.addEvent (metadata.data, metadata.numBytes, 0);
        }

        pending.swapWith (remaining);
    }

    return written;
}

int CsoundPluginProcessor::writeMidiCallback (CSOUND*, void* userData, const unsigned char* bytes, int count)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (userData);

    if (processor == nullptr)
        return 0;

    processor->midiOutputBuffer.addEvent (bytes, count, 0);
    return count;
}

//==============================================================================
void CsoundPluginProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    hostBlockSize = samplesPerBlock;
    if (csound != nullptr)
        csound->SetChannel (ReservedChannels::HOST_BUFFER_SIZE.toRawUTF8(), samplesPerBlock);

    midiInputBuffer.ensureSize (midiBufferBytes);
    midiOutputBuffer.ensureSize (midiBufferBytes);
    midiCarryBuffer.ensureSize (midiBufferBytes);

    // The first preparation tells the rate of the engine compiled before it.
    const auto firstPreparation = ! hostRateKnown;
    hostRateKnown = true;

    if (recompilesForRate (sampleRate))
    {
        csoundSampleRate = static_cast<int> (sampleRate);
        recompileAtHostRate();
    }
    else if (firstPreparation)
    {
        noteDocumentSampleRate (static_cast<int> (sampleRate));
    }

    reportLatency();
}

bool CsoundPluginProcessor::recompilesForRate (double sampleRate) const
{
    return getTotalNumOutputChannels() > 0
           && (csoundSampleRate != static_cast<int> (sampleRate) || numCsoundOutputChannels != getTotalNumOutputChannels());
}

void CsoundPluginProcessor::recompileAtHostRate()
{
    compilingForHostRate = true;
    SetupAndCompile (compiledCsdFile, csdDirectory, csoundSampleRate);
    compilingForHostRate = false;
    recompiledInPrepareToPlay = true;
}

void CsoundPluginProcessor::reportLatency()
{
    int latency = latencySetting;

    if (latencySetting == -1)
        latency = 0;
    else if (latencySetting == 0)
        latency = csound != nullptr ? static_cast<int> (csound->GetKsmps()) : 0;

    if (latency != getLatencySamples())
        setLatencySamples (latency);

    followGuiRefreshInterval();
}
