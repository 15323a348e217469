/*
 * Paints each menu item by cutting strips off one shrinking rectangle: icon or tick from the left,
 * submenu arrow from the right, then text and shortcut key in what remains. A separator takes a
 * path of its own and returns early. Colour, opacity and font are set on the graphics context
 * before the parts that inherit them, so the order of those calls matters.
 */
#include "PopupMenuLookAndFeel.h"

void PopupMenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int, int, const juce::PopupMenu::Options&)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void PopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                              bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Centres the pair of lines: a height of 10 drops 10 / 2 - 1 = 4 rows, so they fall on
        // rows 4 and 5. Heights below 2 would give -1, hence the jmax.
        r.removeFromTop (juce::jmax (0, r.getHeight() / 2 - 1));

        // A dark line over a light one, engraved into the menu.
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        // A highlighted item ignores textColourToUse.
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour);
    }

    // Replaces the alpha of the colour just set, so it has to follow setColour; tick, arrow, text
    // and shortcut inherit it.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    const auto maxFontHeight = (float) area.getHeight() / 1.4f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (juce::jmax (0.0f, maxFontHeight));

    g.setFont (font);

    // Taken off even without an icon or tick, so that texts line up. A 22 px item leaves r 20
    // high, which gives a 15 px strip and a 9 by 14 area.
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 3) / 4).reduced (3).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked && ! iconArea.isEmpty())
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    // Measured on a fresh font, so the height cap above does not shrink the arrow.
    const auto arrowH = 0.6f * getPopupMenuFont().getAscent();

    // An item too small for the arrow's strip gets no arrow rather than one outside it.
    if (hasSubMenu && (float) r.getWidth() >= arrowH && (float) r.getHeight() >= arrowH)
    {
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Copied after the cap: a 28 px item limits the font to 20, and the shortcut to 15.
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void PopupMenuLookAndFeel::drawPopupMenuColumnSeparatorWithOptions (juce::Graphics&, const juce::Rectangle<int>&,
                                                                    const juce::PopupMenu::Options&)
{
    // The gap between columns shows the menu background.
}

int PopupMenuLookAndFeel::getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&)
{
    return 10;
}
