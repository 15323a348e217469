#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <csound.h>

int main (int argc, char** argv)
{
    // The processors under test need the framework's message thread, but no display.
    const juce::ScopedJuceInitialiser_GUI framework;
    csoundInitialize (CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT);
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
