/*
 * Paints text buttons and toggles, either from a pair of picture files named in the component's
 * properties or, without a usable pair, from drawn shapes in the component's colours. Button
 * background and text are separate calls, while the toggle paints its focus outline, body and text
 * in one. Drawn toggles come from a small list of finished pictures that is searched by size,
 * state, colour and shape, and filled on a miss. Because that list belongs to the look-and-feel
 * object, widgets sharing the object share the pictures as well.
 */
#include "TambornLookAndFeel2.h"
#include "LookFont.h"

#include <cmath>

namespace
{
    /** The on and off skins of a button, usable only as a pair of existing picture files. */
    struct ButtonSkin
    {
        explicit ButtonSkin (const juce::Component& button)
            : on (TambornLookAndFeel2::readText (button, "imgbuttonon")),
              off (TambornLookAndFeel2::readText (button, "imgbuttonoff")),
              onKind (TambornLookAndFeel2::pictureKind (on)),
              offKind (TambornLookAndFeel2::pictureKind (off))
        {
        }

        // Kind other passes here, so a pair of existing files that cannot be painted still counts
        // as a skin and keeps the drawn look away.
        bool isUsable() const
        {
            return onKind != TambornLookAndFeel2::PictureKind::none && offKind != TambornLookAndFeel2::PictureKind::none;
        }

        bool both (TambornLookAndFeel2::PictureKind kind) const { return onKind == kind && offKind == kind; }

        // The paths must stay declared before the kinds: members are initialised in declaration
        // order, and the kinds are worked out from the paths.
        juce::String on, off;
        TambornLookAndFeel2::PictureKind onKind, offKind;
    };

    /** 1/1.4 in single precision, applied to each colour channel and truncated. */
    juce::Colour darkened (juce::Colour colour)
    {
        // A channel of 255 gives 182.14 and becomes 182; 100 gives 71.43 and becomes 71. Alpha is
        // left as it is.
        constexpr auto factor = 0.71428573f;
        return juce::Colour ((juce::uint8) ((float) colour.getRed() * factor),
                             (juce::uint8) ((float) colour.getGreen() * factor),
                             (juce::uint8) ((float) colour.getBlue() * factor),
                             colour.getAlpha());
    }
}

void TambornLookAndFeel2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isHighlighted, bool isDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    if (width <= 0 || height <= 0)
        return;

    const ButtonSkin skin (button);
    const auto isOn = button.getToggleState();

    if (skin.isUsable())
    {
        auto over = readText (button, "imgbuttonover");

        // A missing mouse-over picture falls back to the off picture, whatever its extension.
        if (! (juce::File::isAbsolutePath (over) && juce::File (over).existsAsFile()))
            over = skin.off;

        // Mouse-over matters only while the button is off; a button that is on keeps its on
        // picture.
        const auto& path = (isHighlighted && ! isOn) ? over : (isOn ? skin.on : skin.off);

        // The kind of the pair decides how the chosen path is read, the mouse-over picture
        // included. A pair of mixed kinds paints nothing.
        if (skin.both (PictureKind::png) || skin.both (PictureKind::svg))
            drawPicture (g, path, skin.onKind, width, height);

        return;
    }

    const auto w = (float) width;
    const auto h = (float) height;
    const auto corner = 0.1f * h;

    g.setColour (juce::Colour (0xFF0A0A0A));
    g.fillRoundedRectangle (0.0f, 0.0f, 0.95f * w, 0.95f * h, corner);

    auto sheenOpacity = 0.1f;

    // A pressed button loses its shadows and most of its sheen, so it looks pushed in.
    if (! isDown)
    {
        drawShadows (g, w, h, 0.0f, corner);
        sheenOpacity = 0.3f;
    }

    const auto body = button.findColour (isOn ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    g.setGradientFill ({ body, 0.0f, 0.0f, darkened (body), 0.5f * w, 0.5f * h, false });
    g.fillRoundedRectangle (0.01f * w, 0.01f * h, 0.93f * w, 0.93f * h, corner);

    drawSheen (g, { 0.0f, 0.0f, 0.95f * w, 0.95f * h }, h, sheenOpacity, corner);
}

juce::Font TambornLookAndFeel2::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The height is 60 % of the button's up to 15: a button 20 high gets 12, one of 25 or more
    // gets 15.
    return sizedFont (button, juce::jmin ((float) buttonHeight * 0.6f, 15.0f), false);
}

void TambornLookAndFeel2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto& ownFont = fontOf (button);
    // A document font is used at the height it already has; only the plain font is sized from the
    // button here.
    const auto font = LookFont::isDocumentFont (ownFont) ? ownFont : juce::Font (juce::jmin ((float) height * 0.6f, 15.0f));
    g.setFont (font);

    const auto isOn = button.getToggleState();
    g.setColour (button.findColour (isOn ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // For an unconnected button of 80 x 24 with the plain font of 14.4, yIndent is 4, cornerSize
    // 12 and fontHeight 9, so both side indents are 8 and textWidth is 64. A connected side
    // divides by 4 instead, giving 5, so the text may come closer to its neighbour. Pressing takes
    // 3 off the width, which moves the centred text 1.5 pixels left.
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) height * 0.3f));
    const auto cornerSize = juce::jmin (height, width) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;
    const auto drawnWidth = isDown ? textWidth - 3 : textWidth;

    if (textWidth > 0 && drawnWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, drawnWidth, height - yIndent * 2,
                          juce::Justification::centred, 2);
}

// The reference points into the vector, and the next call that adds a picture may move or erase
// it. Use it at once, or copy the image, which is cheap because the pixels are shared.
const juce::Image& TambornLookAndFeel2::sharedToggleImage (int width, int height, bool isOn, juce::Colour colour,
                                                          bool isRectangle, int cornerSize)
{
    for (const auto& entry : toggleImages)
        if (entry.width == width && entry.height == height && entry.isOn == isOn && entry.colour == colour
            && entry.isRectangle == isRectangle && entry.cornerSize == cornerSize)
            return entry.picture;

    // Forms have a few kinds of toggle; one whose toggles all differ keeps the newest pictures.
    constexpr size_t maxPictures = 32;
    // The picture added first goes, even if it was used a moment ago, since a hit does not reorder
    // the list.
    if (toggleImages.size() >= maxPictures)
        toggleImages.erase (toggleImages.begin());

    toggleImages.push_back ({ width, height, cornerSize, isOn, isRectangle, colour,
                              drawToggleImage ((float) width, (float) height, isOn, colour, isRectangle, (float) cornerSize) });
    return toggleImages.back().picture;
}

void TambornLookAndFeel2::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const ButtonSkin skin (button);
    const auto corners = readInteger (button, "corners", 2);
    const auto isRectangle = readFlag (button, "shape", false);
    const auto isOn = button.getToggleState();

    // The outline is drawn first, so the body painted afterwards may cover parts of it.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, width, height, 1);
    }

    if (skin.isUsable())
    {
        if (skin.both (PictureKind::png) || skin.both (PictureKind::svg))
            drawPicture (g, isOn ? skin.on : skin.off, skin.onKind, width, height);
    }
    else if (width > 0 && height > 0)
    {
        // With text the toggle is a square at the left, as wide as the button is high; without
        // text it fills the button.
        const auto toggleWidth = button.getButtonText().isNotEmpty() ? height : width;
        const auto body = button.findColour (isOn ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
        // A huge toggle is drawn from a smaller picture, scaled up: the pictures stay small
        // enough to keep, whatever size a document gives.
        constexpr double largestPicturePixels = 1024.0 * 1024.0;
        // The root is taken because the scale applies to both sides. A toggle of 4096 x 1024 has
        // four times the allowed pixels, so the scale is 0.5 and the picture 2048 x 512. The
        // corner size shrinks by the same factor, and at least one pixel is kept per side.
        const auto scale = juce::jmin (1.0, std::sqrt (largestPicturePixels / ((double) toggleWidth * (double) height)));
        const auto& picture = sharedToggleImage (juce::jmax (1, (int) (toggleWidth * scale)), juce::jmax (1, (int) (height * scale)),
                                                 isOn, body, isRectangle, (int) (corners * scale));

        g.setOpacity (body.getFloatAlpha());
        if (scale < 1.0)
            g.drawImage (picture, 0, 0, toggleWidth, height, 0, 0, picture.getWidth(), picture.getHeight());
        else
            g.drawImageAt (picture, 0, 0);
    }

    g.setColour (button.findColour (isOn ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));

    // This replaces the text colour's alpha rather than multiplying it, and has to follow
    // setColour, which would undo it.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    const auto& ownFont = fontOf (button);
    g.setFont (LookFont::isDocumentFont (ownFont) ? ownFont : juce::Font());
    // The fallback font is a setting of the whole process, not of this graphics context, so text
    // drawn elsewhere uses it too.
    juce::Font::setFallbackFontName ("DejaVu Sans");

    // The text starts 5 pixels right of the square toggle: at x = 29 for a button 24 high.
    if (button.getButtonText().isNotEmpty())
        g.drawText (button.getButtonText(), height + 5, 1, width, height - 3, juce::Justification::left, false);
}
