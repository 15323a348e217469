#include <PluginHooks.h>

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The processor's timers need a message manager.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // createEditor makes the plug-in's editor, as in the plug-in.
    installPluginHooks();
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
