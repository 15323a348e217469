/*
 * Writes throwaway picture files and measures rendered images for the look-and-feel tests. The
 * file helpers share one scratch folder and return full paths as text, ready for a skin property
 * or a drawing call. The measuring helpers scan pixels row by row. Apart from the alpha mean they
 * all decide through pixelIs, so one tolerance rule tells what counts as the same colour.
 */
#include "TambornLookAndFeel2TestSupport.h"

namespace LookTest
{
    // The folder takes over the path that scratch reserved, so scratch has to stay declared before
    // folder: members are initialised in declaration order.
    PictureFiles::PictureFiles() : folder (scratch.getFile())
    {
        folder.createDirectory();
    }

    PictureFiles::~PictureFiles()
    {
        juce::ImageCache::releaseUnusedImages();
        // The tree has to go here, because scratch's own destructor runs later and deletes one
        // path, not a folder with contents.
        folder.deleteRecursively();
    }

    juce::String PictureFiles::png (const juce::String& name, juce::Colour colour, int width, int height) const
    {
        const auto target = folder.getChildFile (name);

        // A name that exists is returned as it is, so a second call with another colour or size
        // still yields the first picture.
        if (! target.existsAsFile())
        {
            juce::Image picture (juce::Image::ARGB, width, height, true);
            picture.clear (picture.getBounds(), colour);
            juce::FileOutputStream stream (target);
            juce::PNGImageFormat().writeImageToStream (picture, stream);
        }

        return target.getFullPathName();
    }

    juce::String PictureFiles::svg (const juce::String& name, juce::Colour colour) const
    {
        // The colour is written as six hex digits without its alpha, so a translucent colour is
        // drawn opaque.
        return file (name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
                           "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#"
                               + colour.toDisplayString (false) + "\"/></svg>");
    }

    juce::String PictureFiles::file (const juce::String& name, const juce::String& text) const
    {
        const auto target = folder.getChildFile (name);
        target.replaceWithText (text);
        return target.getFullPathName();
    }

    juce::Rectangle<int> differingBounds (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                                          int tolerance)
    {
        // An empty rectangle means nothing found yet. Pixels (3, 4) and (6, 5) grow it to (3, 4,
        // 4, 2).
        juce::Rectangle<int> found;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! pixelIs (image, x, y, background, tolerance))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                            : found.getUnion ({ x, y, 1, 1 });

        return found;
    }

    float alphaCentreX (const juce::Image& image, juce::Rectangle<int> area)
    {
        double weighted = 0.0;
        double total = 0.0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto alpha = (double) image.getPixelAt (x, y).getAlpha();
                // Opaque pixels at x = 2 and x = 3 give (2.5 + 3.5) / 2 = 3.0.
                weighted += alpha * ((double) x + 0.5);
                total += alpha;
            }

        // -1 marks an area without any alpha; a real mean is never negative, as the area is
        // clipped to the image.
        return total > 0.0 ? (float) (weighted / total) : -1.0f;
    }

    int countDifferingPixels (const juce::Image& first, const juce::Image& second, int tolerance)
    {
        // The floor of 1 keeps images of different sizes from counting as equal when neither holds
        // a pixel.
        if (first.getBounds() != second.getBounds())
            return juce::jmax (first.getWidth() * first.getHeight(), second.getWidth() * second.getHeight(), 1);

        int count = 0;
        for (int y = 0; y < first.getHeight(); ++y)
            for (int x = 0; x < first.getWidth(); ++x)
                if (! pixelIs (second, x, y, first.getPixelAt (x, y), tolerance))
                    ++count;
        return count;
    }

    juce::Rectangle<int> colourBounds (const juce::Image& image, juce::Colour colour, int tolerance)
    {
        juce::Rectangle<int> found;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixelIs (image, x, y, colour, tolerance))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });

        return found;
    }

    bool pixelIs (const juce::Image& image, int x, int y, juce::Colour colour, int tolerance)
    {
        return ! anyPixelDiffers (image, { x, y, 1, 1 }, colour, tolerance);
    }
}
