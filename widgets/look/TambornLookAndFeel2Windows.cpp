/*
 * Paints the window-level parts: title bars, alert boxes, tooltips, scrollbars and group outlines.
 * The methods do not depend on one another. Tooltips and scrollbars use colours from this
 * look-and-feel, while alerts and groups ask the component itself. Group boxes also read sizes and
 * an optional picture from their properties.
 */
#include "TambornLookAndFeel2.h"

#include "LookFont.h"
#include "SvgPictures.h"
#include "TitleBarDrawing.h"

#include "Utilities.h"

namespace
{
    /** The alert icon: a red stop-sign octagon with a white bar, 48 x 48 units. */
    constexpr const char* alertIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <polygon points="14,1 34,1 47,14 47,34 34,47 14,47 1,34 1,14" fill="#ffffff"/>
  <polygon points="15,4 33,4 44,15 44,33 33,44 15,44 4,33 4,15" fill="#c4161c"/>
  <rect x="11" y="20" width="26" height="8" fill="#ffffff"/>
</svg>)";
}

// Hands the work to the free function of the same name; the leading :: is needed, because
// otherwise the name would resolve to this member.
void TambornLookAndFeel2::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                      int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                      bool drawTitleTextOnLeft)
{
    const auto textColour = [] (juce::Colour text, bool isActive)
    {
        // An active window keeps its text colour, since a contrast of 0 adds nothing; an inactive
        // one is blended 40% towards black or white. A transparent colour is returned as it is,
        // because the blend would make it visible.
        return text.isTransparent() ? text : text.contrasting (isActive ? 0.0f : 0.4f);
    };
    ::drawDocumentWindowTitleBar (*this, titleBarContrast, textColour, window, g, w, h, titleSpaceX, titleSpaceW, icon,
                                  drawTitleTextOnLeft);
}

void TambornLookAndFeel2::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                        const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (juce::Colour (0xFF52636A));

    // Any alert type other than NoIcon gets the same stop sign, drawn 80 x 80 at (20, 20). If the
    // SVG text yields no picture, the box appears without an icon.
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        if (const auto icon = SvgPictures::fromText (alertIconSvg))
            SvgPictures::drawStretched (g, *icon, 80.0f, 80.0f, juce::AffineTransform::translation (20.0f, 20.0f));
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The text moves right by 110 to clear the icon, and does so without an icon too. An area at x
    // = 10 and 400 wide becomes x = 120 and 200 wide; one under 200 wide is held at 0.
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + 110, textArea.getY(),
                                              juce::jmax (0, textArea.getWidth() - 200), textArea.getHeight())
                            .toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), 1);
}

void TambornLookAndFeel2::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colours::white);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<int> (0, 0, width, height).toFloat());
}

void TambornLookAndFeel2::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int, int, int width, int height,
                                         bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    const auto background = findColour (juce::ScrollBar::backgroundColourId);
    g.fillAll (background);

    // The thumb is inset by 3 on its long sides: a vertical one starting at 40 with size 30 covers
    // 43 to 71. The vertical form keeps at least one pixel of length, while a horizontal one can
    // shrink to nothing.
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<int> (3, thumbStartPosition + 3, width - 6, juce::jmax (1, thumbSize - 2))
                           : juce::Rectangle<int> (thumbStartPosition + 3, 3, juce::jmax (0, thumbSize - 2), height - 6);

    // A bar 6 pixels thick or less has no room between the insets, so no thumb is drawn.
    if (thumb.getWidth() > 0 && thumb.getHeight() > 0)
    {
        g.setColour (background.contrasting (0.3f));
        g.fillRoundedRectangle (thumb.toFloat(), 5.0f);
    }
}

int TambornLookAndFeel2::getMinimumScrollbarThumbSize (juce::ScrollBar& scrollBar)
{
    // Twice the bar's thickness, so the default 18 gives a thumb of at least 36.
    return 2 * juce::jmin (scrollBar.getWidth(), scrollBar.getHeight());
}

int TambornLookAndFeel2::getDefaultScrollbarWidth()
{
    return 18;
}

int TambornLookAndFeel2::getScrollbarButtonSize (juce::ScrollBar& scrollBar)
{
    return 2 + (scrollBar.isVertical() ? scrollBar.getWidth() : scrollBar.getHeight());
}

void TambornLookAndFeel2::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                                     const juce::Justification& position, juce::GroupComponent& group)
{
    const auto picture = readText (group, "imggroupbox");
    const auto kind = pictureKind (picture);
    const auto outlineThickness = (float) readInteger (group, "outlinethickness", 1);
    const auto lineThickness = readInteger (group, "linethickness", 1);

    if (kind == PictureKind::none)
    {
        if (width > 0 && height > 0)
        {
            const auto cornerSize = (float) readInteger (group, "cornersize", 5);
            g.setColour (group.findColour (juce::TextButton::buttonColourId));
            g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

            g.setColour (group.findColour (juce::GroupComponent::outlineColourId));
            g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, cornerSize, outlineThickness);

            // The line thickness works as a switch here, and the stroke takes its width from the
            // outline thickness. Above a width of 20 the line's ends, 10 pixels in from both
            // sides, cannot cross.
            if (lineThickness >= 1 && width > 20)
                g.drawLine (10.0f, 20.0f, (float) width - 10.0f, 20.0f, outlineThickness);
        }
    }
    else
    {
        drawPicture (g, picture, kind, width, height);
    }

    const auto& ownFont = fontOf (group);
    // A font from the document is used as it is; otherwise the title gets the bold default. The
    // fallback name set next is global to JUCE, so it reaches text outside this component as well.
    const auto font = LookFont::isDocumentFont (ownFont) ? ownFont : juce::Font ("DejaVu Sans", 12.5f, juce::Font::bold);
    juce::Font::setFallbackFontName ("DejaVu Sans");

    g.setFont (font);
    g.setColour (group.findColour (juce::GroupComponent::textColourId));

    const auto flags = position.getFlags();
    // Compares the complete flags, so a combined value such as centredLeft gets no margin. Plain
    // left starts the title at 10, and plain right ends its area at 190 in a group 200 wide.
    const auto left = flags == juce::Justification::left ? 10 : 0;
    const auto right = flags == juce::Justification::right ? width - 10 : width;

    g.drawFittedText (shortenTextToFit (text, font, (float) width), juce::Rectangle<int> (left, 5, right, (int) font.getHeight()),
                      position, 36);
}
