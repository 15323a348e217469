/*
 * Assigns the processor class's two static factories, each a lambda that makes its object only
 * when called.
 */
#include "PluginHooks.h"

#include <SharedLookAndFeel.h>
#include <TambornPluginEditor.h>

void installPluginHooks()
{
    TambornPluginProcessor::editorFactory = [] (TambornPluginProcessor& processor) -> juce::AudioProcessorEditor*
    {
        return new TambornPluginEditor (processor);
    };

    TambornPluginProcessor::sharedResourceFactory = []
    {
        // The void pointer still deletes the object as a SharedLookAndFeel.
        return std::shared_ptr<void> (std::make_shared<SharedLookAndFeel>());
    };
}
