#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The browser client posts its replies to the message thread, which is this one.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
