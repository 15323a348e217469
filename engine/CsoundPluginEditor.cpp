/*
 * Opens at 400 by 300, paints itself white and holds no child components, so resizing lays out
 * nothing.
 */
#include "CsoundPluginEditor.h"

#include "CsoundPluginProcessor.h"

CsoundPluginEditor::CsoundPluginEditor (CsoundPluginProcessor& processor)
    : juce::AudioProcessorEditor (processor)
{
    setSize (400, 300);
}

void CsoundPluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void CsoundPluginEditor::resized()
{
}
