/*
 * Paints drawing code and components into images and judges the pixels. Component drawing goes
 * through render as well, so both kinds of picture are made alike. The colour check and the golden
 * comparison share channelDistance as their measure. The golden comparison also works with files:
 * depending on an environment variable it either replaces the stored picture or compares with it,
 * and it leaves pictures behind when the two do not match.
 */
#include "LookTestSupport.h"

namespace LookTest
{
    juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw, juce::Colour background)
    {
        // A component may have a zero side, but a JUCE image needs at least 1 px each way.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        juce::Graphics g (image);
        g.fillAll (background);
        draw (g);
        return image;
    }

    juce::Image renderComponent (juce::Component& component, juce::Colour background)
    {
        return render (component.getWidth(), component.getHeight(),
                       [&component] (juce::Graphics& g) { component.paintEntireComponent (g, false); },
                       background);
    }

    // The worst channel counts, alpha included: differences of 4, 0, 9 and 0 give 9, which is over
    // a tolerance of 8.
    static int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
    }

    bool anyPixelDiffers (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        // An area wholly outside the image becomes empty, and the answer is then false, as if its
        // pixels had matched.
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (channelDistance (image.getPixelAt (x, y), colour) > tolerance)
                    return true;
        return false;
    }

    int countOpaquePixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ++count;
        return count;
    }

    static bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        // FileOutputStream carries on at the end of an existing file, so the old picture has to go
        // first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }

    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name, int tolerance)
    {
        const auto golden = juce::File (TAMBORN_LOOK_GOLDEN_DIR).getChildFile (name + ".png");
        const auto output = juce::File (TAMBORN_LOOK_OUTPUT_DIR);

        // A run with the value 1 compares nothing, so its success says only that the file was
        // written.
        if (juce::SystemStats::getEnvironmentVariable ("TAMBORN_GOLDEN", {}) == "1")
        {
            if (! writePng (image, golden))
                return ::testing::AssertionFailure() << "could not write " << golden.getFullPathName();
            return ::testing::AssertionSuccess();
        }

        const auto expected = juce::ImageFileFormat::loadFrom (golden);
        if (! expected.isValid())
        {
            writePng (image, output.getChildFile (name + ".png"));
            return ::testing::AssertionFailure() << "no golden image " << golden.getFullPathName()
                                                 << " (run with TAMBORN_GOLDEN=1 to write it)";
        }

        // The sizes must agree before the loop below reads both images at the same x and y.
        if (expected.getBounds() != image.getBounds())
        {
            writePng (image, output.getChildFile (name + ".png"));
            return ::testing::AssertionFailure() << name << ": size " << image.getWidth() << "x" << image.getHeight()
                                                 << ", golden " << expected.getWidth() << "x" << expected.getHeight();
        }

        // Starts out transparent, so the red marks stand alone in the picture.
        juce::Image difference (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        int differing = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (channelDistance (image.getPixelAt (x, y), expected.getPixelAt (x, y)) > tolerance)
                {
                    ++differing;
                    difference.setPixelAt (x, y, juce::Colours::red);
                }

        if (differing == 0)
            return ::testing::AssertionSuccess();

        // The drawn image is kept under the golden file's name, so the two are easy to set side by
        // side.
        writePng (image, output.getChildFile (name + ".png"));
        writePng (difference, output.getChildFile (name + "-diff.png"));
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from the golden image; see "
                                             << output.getFullPathName();
    }
}
