#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace LookTest
{
    /** An ARGB image of the given size, cleared to background, painted by draw. */
    juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                        juce::Colour background = juce::Colours::transparentBlack);

    /** Paints a component (not on the desktop) into an image of its size. */
    juce::Image renderComponent (juce::Component& component,
                                 juce::Colour background = juce::Colours::transparentBlack);

    /** True when any pixel inside area differs from colour by more than tolerance per channel. */
    bool anyPixelDiffers (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 0);

    /** The number of pixels inside area that are not fully transparent. */
    int countOpaquePixels (const juce::Image& image, juce::Rectangle<int> area);

    /** Compares image with the golden PNG of that name, allowing tolerance per channel on each
        pixel. TAMBORN_GOLDEN=1 writes the golden file anew. On a mismatch the image and a
        difference picture go to the build's look folder, and the result says where. */
    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name, int tolerance = 8);
}
