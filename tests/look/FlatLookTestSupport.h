#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace FlatLookTest
{
    /** A slider without text box, laid out at the given size with the given look-and-feel. */
    inline std::unique_ptr<juce::Slider> makeSlider (juce::LookAndFeel& lookAndFeel, juce::Slider::SliderStyle style,
                                                     int width, int height, double minimum = 0.0, double maximum = 1.0)
    {
        auto slider = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
        slider->setLookAndFeel (&lookAndFeel);
        slider->setRange (minimum, maximum);
        slider->setBounds (0, 0, width, height);
        return slider;
    }

    /** The intensity-weighted centres (pixel centres at i + 0.5) of the runs of lit pixels in one row. */
    inline std::vector<float> runCentresInRow (const juce::Image& image, int row, int threshold = 0)
    {
        std::vector<float> centres;
        float weight = 0.0f, moment = 0.0f;

        for (int x = 0; x <= image.getWidth(); ++x)
        {
            const auto level = x < image.getWidth() ? (int) image.getPixelAt (x, row).getAlpha() : 0;

            if (level > threshold)
            {
                weight += (float) level;
                moment += (float) level * ((float) x + 0.5f);
            }
            else if (weight > 0.0f)
            {
                centres.push_back (moment / weight);
                weight = moment = 0.0f;
            }
        }

        return centres;
    }

    /** The first and one-past-last columns of a row whose pixel matches colour within tolerance. */
    inline juce::Range<int> spanOfColourInRow (const juce::Image& image, int row, juce::Colour colour, int tolerance = 8)
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, row);
            const auto distance = juce::jmax (std::abs (pixel.getRed() - colour.getRed()), std::abs (pixel.getGreen() - colour.getGreen()),
                                              std::abs (pixel.getBlue() - colour.getBlue()), std::abs (pixel.getAlpha() - colour.getAlpha()));
            if (distance <= tolerance)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    inline bool sameColour (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }
}
