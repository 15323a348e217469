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

    /** The pixel at position along a row (or, with alongColumn, down the column) of the image. */
    inline juce::Colour pixelOnLine (const juce::Image& image, int line, int position, bool alongColumn)
    {
        return alongColumn ? image.getPixelAt (line, position) : image.getPixelAt (position, line);
    }

    inline bool sameColour (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    /** The alpha-weighted centres (pixel centres at i + 0.5) of the runs of lit pixels along one line. */
    inline std::vector<float> runCentres (const juce::Image& image, int line, bool alongColumn = false, int threshold = 0)
    {
        std::vector<float> centres;
        float weight = 0.0f, moment = 0.0f;
        const auto length = alongColumn ? image.getHeight() : image.getWidth();

        for (int i = 0; i <= length; ++i)
        {
            const auto level = i < length ? (int) pixelOnLine (image, line, i, alongColumn).getAlpha() : 0;

            if (level > threshold)
            {
                weight += (float) level;
                moment += (float) level * ((float) i + 0.5f);
            }
            else if (weight > 0.0f)
            {
                centres.push_back (moment / weight);
                weight = moment = 0.0f;
            }
        }

        return centres;
    }

    /** The first and one-past-last positions along a line whose pixel matches colour within tolerance. */
    inline juce::Range<int> spanOfColour (const juce::Image& image, int line, juce::Colour colour, int tolerance = 8,
                                          bool alongColumn = false)
    {
        int first = -1, last = -1;
        const auto length = alongColumn ? image.getHeight() : image.getWidth();

        for (int i = 0; i < length; ++i)
            if (sameColour (pixelOnLine (image, line, i, alongColumn), colour, tolerance))
            {
                if (first < 0)
                    first = i;
                last = i;
            }

        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }
}

namespace FlatLookTest
{
    /** Lays the cells out in rows, left to right with a 4 px gap, each row as tall as its tallest cell. */
    inline juce::Image composeSheet (const std::vector<std::vector<juce::Image>>& rows, juce::Colour background)
    {
        constexpr int gap = 4;
        int width = 0, height = gap;
        for (const auto& row : rows)
        {
            int rowWidth = gap, rowHeight = 0;
            for (const auto& cell : row)
            {
                rowWidth += cell.getWidth() + gap;
                rowHeight = juce::jmax (rowHeight, cell.getHeight());
            }
            width = juce::jmax (width, rowWidth);
            height += rowHeight + gap;
        }

        juce::Image sheet (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        juce::Graphics g (sheet);
        g.fillAll (background);

        int y = gap;
        for (const auto& row : rows)
        {
            int x = gap, rowHeight = 0;
            for (const auto& cell : row)
            {
                g.drawImageAt (cell, x, y);
                x += cell.getWidth() + gap;
                rowHeight = juce::jmax (rowHeight, cell.getHeight());
            }
            y += rowHeight + gap;
        }

        return sheet;
    }
}
