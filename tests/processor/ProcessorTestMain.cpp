#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The processor's timer and the engine's asynchronous updates need a message manager.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
