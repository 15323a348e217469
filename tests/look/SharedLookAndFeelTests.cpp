/*
 * Checks that two SharedLookAndFeel instances hand out one look-and-feel object, installed as
 * JUCE's default, which outlives the first instance and stops being the default once the second
 * has gone.
 */
#include <SharedLookAndFeel.h>

#include <gtest/gtest.h>

TEST (SharedLookAndFeel, OneInstanceStaysTheDefaultUntilItsLastHolderGoes)
{
    auto first = std::make_unique<SharedLookAndFeel>();
    auto second = std::make_unique<SharedLookAndFeel>();
    auto* shared = &(*first)->lookAndFeel;

    EXPECT_EQ (shared, &(*second)->lookAndFeel);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);

    // A window of the second instance keeps drawing with the shared object.
    juce::Component window;
    window.setLookAndFeel (shared);
    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (&window.getLookAndFeel(), shared);

    // setLookAndFeel takes no ownership, so the window must let go before the last holder does.
    window.setLookAndFeel (nullptr);
    second.reset();
    EXPECT_EQ (dynamic_cast<TambornLookAndFeel2*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
