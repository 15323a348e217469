#include "PluginHooks.h"
#include "WindowManagerAtoms.h"

#include <DocumentLocation.h>
#include <TambornPluginProcessor.h>

// Made when the host loads the module: the framework's window system starts with the
// plug-in's factory, before any code of the plug-in runs.
static const WindowManagerAtoms windowManagerAtoms;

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
