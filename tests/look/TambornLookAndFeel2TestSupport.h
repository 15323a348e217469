#pragma once

#include "LookTestSupport.h"

#include <TambornLookAndFeel2.h>

namespace LookTest
{
    /** A scratch folder with picture files for the skin properties: solid-colour "png" and
        "svg" pictures, a document, a file of another kind and a folder. Deleted with it. */
    struct PictureFiles
    {
        PictureFiles();
        ~PictureFiles();

        /** A solid png picture of that colour and size, made once per name. */
        juce::String png (const juce::String& name, juce::Colour colour, int width = 8, int height = 8) const;
        /** An svg document holding one rectangle of that colour over its whole 10 x 10 view. */
        juce::String svg (const juce::String& name, juce::Colour colour) const;
        /** A file with the given name and text. */
        juce::String file (const juce::String& name, const juce::String& text) const;

        juce::TemporaryFile scratch;
        juce::File folder;
    };

    /** The smallest rectangle holding every pixel of area that differs from background by more
        than tolerance; empty when there is none. */
    juce::Rectangle<int> differingBounds (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                                          int tolerance = 0);

    /** The alpha-weighted mean x (pixel centres) of the pixels inside area. */
    float alphaCentreX (const juce::Image& image, juce::Rectangle<int> area);

    /** The number of pixels where two images of one size differ by more than tolerance;
        every pixel when their sizes differ. */
    int countDifferingPixels (const juce::Image& first, const juce::Image& second, int tolerance = 0);

    /** The smallest rectangle holding every pixel within tolerance of colour. */
    juce::Rectangle<int> colourBounds (const juce::Image& image, juce::Colour colour, int tolerance);

    /** True when the pixel is within tolerance of colour in every channel. */
    bool pixelIs (const juce::Image& image, int x, int y, juce::Colour colour, int tolerance = 2);
}
