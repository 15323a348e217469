/*
 * Holds the helpers that the widget drawing code builds on: choosing a font, reading component
 * properties, classifying picture paths, and painting pictures, toggles, thumbs, shadows and
 * sheen. Property readers turn a widget's named values into typed ones, with a fallback for absent
 * values. Picture paths are classified first, and the resulting kind then decides whether the
 * bitmap or the SVG route paints them. The painters keep no state between calls, but they do
 * change the fill of the graphics context they are given, so callers must set their own colour
 * afterwards.
 */
#include "TambornLookAndFeel2.h"

#include "LookFont.h"
#include "PictureLoader.h"
#include "SvgPictures.h"
#include "Utilities.h"

TambornLookAndFeel2::TambornLookAndFeel2() = default;

TambornLookAndFeel2::~TambornLookAndFeel2() = default;

bool TambornLookAndFeel2::hasCustomFont() const
{
    return LookFont::isDocumentFont (customFont);
}

juce::Font& TambornLookAndFeel2::fontOf (const juce::Component& component)
{
    return LookFont::of (component, *this, customFont);
}

// The font is changed through a reference, so the new height stays with the font the widget keeps
// (or with customFont) and later callers of fontOf see it. The test has to come first: the
// placeholder font is recognised by its huge height, and resizing it would make it pass for a font
// of the document's own.
juce::Font TambornLookAndFeel2::sizedFont (const juce::Component& component, float height, bool boldWhenPlain)
{
    auto& font = fontOf (component);

    if (! LookFont::isDocumentFont (font))
        return { height, boldWhenPlain ? juce::Font::bold : juce::Font::plain };

    font.setHeight (height);
    return font;
}

//==============================================================================
TambornLookAndFeel2::PictureKind TambornLookAndFeel2::pictureKind (const juce::String& path)
{
    // A relative path would be taken from the working directory, which means nothing to a plug-in.
    if (! juce::File::isAbsolutePath (path))
        return PictureKind::none;

    const juce::File file (path);

    // Existence is tested before the extension, so a path to a missing png is none rather than
    // png. A file such as a jpg becomes other: it counts as present, yet drawPicture paints
    // nothing for it.
    if (! file.existsAsFile() || file.hasFileExtension ("csd"))
        return PictureKind::none;

    if (file.hasFileExtension ("png"))
        return PictureKind::png;

    if (file.hasFileExtension ("svg"))
        return PictureKind::svg;

    return PictureKind::other;
}

juce::String TambornLookAndFeel2::readText (const juce::Component& component, const juce::Identifier& key,
                                            const juce::String& fallback)
{
    const auto* value = component.getProperties().getVarPointer (key);
    return value != nullptr ? value->toString() : fallback;
}

double TambornLookAndFeel2::readDouble (const juce::Component& component, const juce::Identifier& key, double fallback)
{
    const auto* value = component.getProperties().getVarPointer (key);
    return value != nullptr ? toDouble (*value) : fallback;
}

int TambornLookAndFeel2::readInteger (const juce::Component& component, const juce::Identifier& key, int fallback)
{
    const auto number = readDouble (component, key, fallback);

    // NaN has to be caught before the cast, since clamping does not remove it and converting it to
    // int is undefined. The clamp then handles values out of range: 1e12 becomes 2147483647, while
    // 2.9 is simply cut to 2.
    if (std::isnan (number))
        return fallback;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
}

bool TambornLookAndFeel2::readFlag (const juce::Component& component, const juce::Identifier& key, bool fallback)
{
    const auto* value = component.getProperties().getVarPointer (key);
    return value != nullptr ? static_cast<bool> (*value) : fallback;
}

//==============================================================================
void TambornLookAndFeel2::drawSvgImage (juce::Graphics& g, const juce::String& svgFilePath, float width, float height,
                                        const juce::AffineTransform& transform)
{
    // Written as a negated comparison so that a NaN size is turned away together with zero and
    // negative ones.
    if (! (width > 0.0f && height > 0.0f) || ! juce::File::isAbsolutePath (svgFilePath))
        return;

    if (const auto picture = SvgPictures::fromFile (juce::File (svgFilePath)))
        SvgPictures::drawStretched (g, *picture, width, height, transform);
}

void TambornLookAndFeel2::drawPicture (juce::Graphics& g, const juce::String& path, PictureKind kind, int width,
                                       int height)
{
    if (width <= 0 || height <= 0)
        return;

    switch (kind)
    {
        case PictureKind::png:
        {
            auto picture = PictureLoader::loadFile (juce::File (path));

            if (! picture.isValid())
                break;

            // Rescaling yields a new image and only the local variable is pointed at it, so the
            // picture held by the loader keeps its own size. The draw below then copies pixels one
            // to one.
            if (picture.getWidth() != width || picture.getHeight() != height)
                picture = picture.rescaled (width, height);

            g.drawImage (picture, 0, 0, width, height, 0, 0, width, height);
            break;
        }

        case PictureKind::svg:
            drawSvgImage (g, path, (float) width, (float) height, {});
            break;

        case PictureKind::none:
        case PictureKind::other:
            break;
    }
}

void TambornLookAndFeel2::drawShadows (juce::Graphics& g, float width, float height, float offset, float cornerSize)
{
    // Integer steps keep the alphas exact: 255, 127, 85 and 63.
    for (int step = 1; step <= 4; ++step)
    {
        // Each shadow is 95 % of the size and shifted by step percent of it. With width 100 and no
        // offset, step 1 spans 1 to 96 and step 4 spans 4 to 99, so even the farthest one stays
        // inside the width.
        const auto u = (float) step / 100.0f;
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (255 / step)));
        g.fillRoundedRectangle (u * width + offset, u * height + offset, 0.95f * width, 0.95f * height, cornerSize);
    }
}

void TambornLookAndFeel2::drawSheen (juce::Graphics& g, juce::Rectangle<float> area, float height, float opacity,
                                     float cornerSize)
{
    const juce::Colour top (0xFFF5F5F5);
    const juce::Colour clear (0x00FFFFFF);

    // Setting a gradient replaces the whole fill, opacity included, so the opacity has to be set
    // again after each one. Both fades are measured from the height: at height 50 the white is
    // gone 5 pixels below the top edge and, in the second pass, 5 pixels from the left edge,
    // however wide the area is.
    g.setGradientFill ({ top, 0.0f, 0.0f, clear, 0.0f, 0.1f * height, false });
    g.setOpacity (opacity);
    g.fillRoundedRectangle (area, cornerSize);

    g.setGradientFill ({ top, 0.0f, 0.0f, clear, 0.1f * height, 0.0f, false });
    g.setOpacity (opacity);
    g.fillRoundedRectangle (area, cornerSize);
}

juce::Image TambornLookAndFeel2::drawToggleImage (float width, float height, bool isOn, juce::Colour colour,
                                                  bool isRectangle, float cornerSize)
{
    const auto w = width;
    const auto h = height;

    // The sizes are cut to whole pixels, so a width of 0.8 gives 0 and a null image is returned;
    // callers must be ready for that.
    if ((int) w <= 0 || (int) h <= 0)
        return {};

    juce::Image picture (juce::Image::ARGB, (int) w, (int) h, true);
    juce::Graphics g (picture);

    if (isRectangle)
    {
        auto sheenOpacity = 0.4f;

        if (isOn)
        {
            g.setColour (colour);
            g.fillRoundedRectangle (0.01f * w, 0.01f * h, 0.98f * w, 0.98f * h, cornerSize);
        }
        else
        {
            // The shadows go down before the body, which covers all but their right and lower
            // edges. A lit toggle has no shadow and a stronger sheen.
            drawShadows (g, w, h, 1.0f, cornerSize);

            g.setColour (colour);
            g.fillRoundedRectangle (0.01f * w, 0.01f * h, 0.99f * w, 0.99f * h, cornerSize);
            sheenOpacity = 0.2f;
        }

        drawSheen (g, { 0.0f, 0.0f, w, h }, h, sheenOpacity, cornerSize);
        return picture;
    }

    // The LED is built from the outside in: a rim shaded from white to black, a grey ring, then
    // the coloured disc inside it.
    g.setGradientFill ({ juce::Colours::white, -0.3f * w, -0.3f * h, juce::Colours::black, 0.8f * w, 0.8f * h, false });
    g.fillEllipse (0.0f, 0.0f, w, h);

    // An opaque grey disc hides this one completely; it shows through only when the colour is
    // translucent, because the grey takes on the same alpha.
    g.setColour (colour);
    g.fillEllipse (0.09f * w, 0.09f * h, 0.82f * w, 0.82f * h);

    g.setColour (juce::Colour (0xFF464646).withAlpha (colour.getAlpha()));
    g.fillEllipse (0.04f * w, 0.04f * h, 0.92f * w, 0.92f * h);

    g.setColour (colour);
    g.fillEllipse (0.09f * w, 0.09f * h, 0.82f * w, 0.82f * h);

    // An unlit LED is the lit one with a dark disc at 40 % laid over it, so its colour still
    // shows.
    if (! isOn)
    {
        g.setGradientFill ({ juce::Colour (0xFF19191C), 0.0f, 0.0f, juce::Colour (0xFF0F0F12), 0.5f * w, 0.5f * h, false });
        g.setOpacity (0.4f);
        g.fillEllipse (0.1f * w, 0.1f * h, 0.8f * w, 0.8f * h);
    }

    return picture;
}

void TambornLookAndFeel2::drawPointerThumb (juce::Graphics& g, float x, float y, float diameter, juce::Colour colour,
                                            float outlineThickness, int direction)
{
    const auto d = diameter;

    // The negated form also rejects NaN, for which both comparisons are false.
    if (! (d > outlineThickness && d > 0.0f))
        return;

    const auto centreX = x + d * 0.5f;
    const auto centreY = y + d * 0.5f;

    juce::Path pointer;
    // A trapezium with its narrow edge on top: for a diameter of 10 at (0, 0) the corners are (2,
    // -2), (8, -2), (10, 10) and (0, 10). It turns about the centre of the diameter square, (5,
    // 5), so direction 1 carries the middle of the narrow edge from (5, -2) to (12, 5), and the
    // thumb reaches beyond its square on that side.
    pointer.startNewSubPath (x + 0.2f * d, y - 0.2f * d);
    pointer.lineTo (x + 0.8f * d, y - 0.2f * d);
    pointer.lineTo (x + d, y + d);
    pointer.lineTo (x, y + d);
    pointer.closeSubPath();
    pointer.applyTransform (juce::AffineTransform::rotation ((float) direction * juce::MathConstants<float>::halfPi,
                                                             centreX, centreY));

    const auto white = juce::Colours::white;
    juce::ColourGradient body (white.overlaidWith (colour.withMultipliedAlpha (0.7f)), x, y,
                               white.overlaidWith (colour.withMultipliedAlpha (0.5f)), x, y + d, false);
    body.addColour (0.4, white.overlaidWith (colour));
    g.setGradientFill (body);
    g.fillPath (pointer);

    // The radius is 0.7 of the diameter, just reaching the narrow edge. The shade is clear up to
    // half of it and then darkens: for a diameter of 10 it begins 3.5 from the centre and is full
    // at 7.
    juce::ColourGradient shade (juce::Colours::transparentBlack, centreX, centreY,
                                juce::Colours::black.withAlpha (0.5f * outlineThickness * colour.getFloatAlpha()),
                                x - 0.2f * d, centreY, true);
    shade.addColour (0.5, juce::Colours::transparentBlack);
    shade.addColour (0.7, juce::Colours::black.withAlpha (0.07f * outlineThickness));
    g.setGradientFill (shade);
    g.fillPath (pointer);

    g.setColour (juce::Colours::black.withAlpha (0.5f * colour.getFloatAlpha()));
    g.strokePath (pointer, juce::PathStrokeType (outlineThickness));
}

void TambornLookAndFeel2::drawSphereThumb (juce::Graphics& g, float x, float y, float width, float height,
                                           juce::Colour colour)
{
    if (! (width > 0.0f && height > 0.0f))
        return;

    // The gradient is placed in the picture's coordinates, not the thumb's.
    juce::ColourGradient sphere (juce::Colours::white, 0.0f, 0.0f, colour, width * 0.5f, height * 0.5f, false);
    sphere.addColour (0.4, juce::Colours::white.overlaidWith (colour));

    g.setGradientFill (sphere);
    g.fillEllipse (x, y, width, height);

    // The second pass lies one pixel right and down at 40 %, which leaves a soft edge on that
    // side. Setting the fill again would reset the opacity, so the opacity comes after it.
    g.setGradientFill (sphere);
    g.setOpacity (0.4f);
    g.fillEllipse (x + 1.0f, y + 1.0f, width, height);
}

juce::Image TambornLookAndFeel2::createTickImage (juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (picture);

    juce::Path tick;
    tick.startNewSubPath (3.0f, 7.0f);
    tick.lineTo (5.0f, 10.0f);
    tick.lineTo (10.0f, 0.0f);

    g.setColour (colour);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    return picture;
}

juce::Colour TambornLookAndFeel2::createBaseColour (juce::Colour colour, bool hasKeyboardFocus, bool isMouseOver,
                                                    bool isButtonDown)
{
    const auto base = colour.withMultipliedSaturation (hasKeyboardFocus ? 1.3f : 0.9f);

    // Pressed is tested before mouse-over, because a pressed button usually has the mouse over it
    // too and should show the stronger contrast.
    if (isButtonDown)
        return base.contrasting (0.2f);

    if (isMouseOver)
        return base.contrasting (0.1f);

    return base;
}

juce::TextLayout TambornLookAndFeel2::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, juce::Font (13.0f), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    return layout;
}
