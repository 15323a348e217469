#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class CsoundPluginProcessor;

/** The plain white editor used when no richer one is supplied; the framework's editor base
    keeps the processor that created it. */
class CsoundPluginEditor : public juce::AudioProcessorEditor
{
public:
    explicit CsoundPluginEditor (CsoundPluginProcessor& processor);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CsoundPluginEditor)
};
