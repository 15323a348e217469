#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The document-window title bar both look-and-feels draw: a vertical gradient of the
    window's background by contrast (0.1 less for an inactive window), the icon and the name
    in a bold font of 0.65 of the bar's height. Draws nothing for an empty bar.
    specifiedTextColour turns a text colour the window or look-and-feel specifies into the one
    drawn, for an active or inactive window; the two look-and-feels differ only there. */
using TitleTextColourRule = juce::Colour (*) (juce::Colour specified, bool isActive);

void drawDocumentWindowTitleBar (const juce::LookAndFeel& lookAndFeel, float contrast,
                                 TitleTextColourRule specifiedTextColour, juce::DocumentWindow& window,
                                 juce::Graphics& g, int w, int h, int titleSpaceX, int titleSpaceW,
                                 const juce::Image* icon, bool drawTitleTextOnLeft);
