/*
 * Turns the channel counts in the document's header into enabled stereo buses for the host,
 * outputs and inputs counted apart.
 */
#include "TambornPluginProcessor.h"

#include <DocumentText.h>
#include <CsdHeader.h>

TambornPluginProcessor::BusesProperties TambornPluginProcessor::busLayoutFromCsd (const juce::File& document)
{
    const auto text = document.existsAsFile() ? loadDocumentText (document) : juce::String();
    const auto outputs = readCsdHeaderValue (text, "nchnls");
    auto inputs = readCsdHeaderValue (text, "nchnls_i");
    // With -1 or 0 here the inputs mirror the outputs.
    if (inputs == -1 || inputs == 0)
        inputs = outputs;

    BusesProperties buses;
    // Odd counts round up: 3 channels give (3 + 1) / 2 = 2 buses.
    for (int k = 1; k <= (outputs + 1) / 2; ++k)
        buses.addBus (false, "Output #" + juce::String (k), juce::AudioChannelSet::stereo(), true);
    for (int k = 1; k <= (inputs + 1) / 2; ++k)
        buses.addBus (true, "n'Input #" + juce::String (k), juce::AudioChannelSet::stereo(), true);
    return buses;
}
