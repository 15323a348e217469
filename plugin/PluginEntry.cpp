#include "PluginHooks.h"

#include <DocumentLocation.h>
#include <TambornPluginProcessor.h>

// The wrapper's factory: the document is paired with the plug-in module by name, so
// a renamed bundle is another plug-in with another document.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    installPluginHooks();

    const auto location = locateDocument (juce::File::getSpecialLocation (juce::File::currentExecutableFile),
                                          juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory));
    auto* processor = new TambornPluginProcessor (location.document, TambornPluginProcessor::busLayoutFromCsd (location.document));

    if (! location.found)
    {
        processor->documentNotFoundText = missingDocumentMessage (location);
        juce::Logger::writeToLog (processor->documentNotFoundText);
    }

    return processor;
}
