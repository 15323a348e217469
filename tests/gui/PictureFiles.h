#pragma once

#include <juce_graphics/juce_graphics.h>

/** Pictures written for the widget tests: solid PNG files and their Base64 text. */
namespace PictureFiles
{
    inline juce::MemoryBlock solidPng (juce::Colour colour, int width = 8, int height = 8)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), colour);

        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return stream.getMemoryBlock();
    }

    inline juce::File writeSolidPng (const juce::File& file, juce::Colour colour)
    {
        const auto data = solidPng (colour);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    inline juce::String solidPngBase64 (juce::Colour colour)
    {
        const auto data = solidPng (colour);
        return juce::Base64::toBase64 (data.getData(), data.getSize());
    }
}
