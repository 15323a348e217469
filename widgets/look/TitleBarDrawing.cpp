/*
 * Paints one title bar from back to front: gradient, then icon, then name. Icon and name are
 * measured together as one block, which is placed within the title space the caller passes in, and
 * the name gets the width the icon leaves over.
 */
#include "TitleBarDrawing.h"

void drawDocumentWindowTitleBar (const juce::LookAndFeel& lookAndFeel, float contrast,
                                 TitleTextColourRule specifiedTextColour, juce::DocumentWindow& window,
                                 juce::Graphics& g, int w, int h, int titleSpaceX, int titleSpaceW,
                                 const juce::Image* icon, bool drawTitleTextOnLeft)
{
    if (w <= 0 || h <= 0)
        return;

    const auto isActive = window.isActiveWindow();
    const auto background = window.getBackgroundColour();
    // The clamp keeps the amount from going below zero: a contrast of 0.05 gives 0 for an inactive
    // window, so its gradient is flat.
    const auto amount = isActive ? contrast : juce::jmax (0.0f, contrast - 0.1f);

    g.setGradientFill (juce::ColourGradient::vertical (background, 0.0f, background.contrasting (amount), (float) h));
    g.fillAll();

    const juce::Font font ((float) h * 0.65f, juce::Font::bold);
    g.setFont (font);

    auto textW = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    auto iconW = 0;
    auto iconH = 0;

    // An empty icon has no proportions to keep, so it takes no room.
    const auto hasIcon = icon != nullptr && icon->getHeight() > 0;

    if (hasIcon)
    {
        iconH = (int) font.getHeight();
        // Multiplying before dividing keeps the proportions in whole numbers: a 32 by 16 image at
        // a height of 13 takes 32 * 13 / 16 = 26, plus 4 pixels of gap.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    textW = juce::jmin (titleSpaceW, textW + iconW);
    // Centring is over the whole bar, not the title space, so the block can overrun the space's
    // right end and is then pulled back. With w 200, a space from 10 to 110 and a block of 60,
    // textX is first 70 and then 50.
    auto textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (hasIcon)
    {
        g.setOpacity (isActive ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    if (window.isColourSpecified (juce::DocumentWindow::textColourId) || lookAndFeel.isColourSpecified (juce::DocumentWindow::textColourId))
    {
        g.setColour (specifiedTextColour (window.findColour (juce::DocumentWindow::textColourId), isActive));
    }
    else
    {
        g.setColour (background.contrasting (isActive ? 0.7f : 0.4f));
    }

    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}
