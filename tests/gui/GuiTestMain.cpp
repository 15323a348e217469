#include <PluginHooks.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

void ignoreXErrors();

int main (int argc, char** argv)
{
    ignoreXErrors();
    const juce::ScopedJuceInitialiser_GUI framework;
    // The same hooks the plug-in entry installs: createEditor makes the plug-in's editor.
    installPluginHooks();
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
