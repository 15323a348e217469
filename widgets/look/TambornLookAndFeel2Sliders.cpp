/*
 * Paints sliders in their linear, bar, multi-thumb and rotary styles and adjusts their layout and
 * popup font. Options such as track thickness, gradient and picture paths come from properties on
 * the slider, with defaults when they are absent. A linear slider is painted in two passes, track
 * and then thumb, and a picture property switches off the matching pass. A rotary slider is
 * painted in one method, which loads its pictures itself and picks a detailed or a simple knob by
 * radius. That method also changes the slider's style, so painting has a lasting effect on the
 * component.
 */
#include "TambornLookAndFeel2.h"

#include "LookFont.h"
#include "PictureLoader.h"

#include "Utilities.h"

namespace
{
    const juce::Colour whiteSmoke (0xFFF5F5F5);
    const juce::Colour grooveColour (0xFF050505);

    // Callers get widths and heights by subtraction, which can reach zero or go negative near the
    // ends of the range. Such a shape is dropped here, so they need no checks of their own.
    void fillRoundedIfNotEmpty (juce::Graphics& g, float x, float y, float width, float height, float cornerSize)
    {
        if (width > 0.0f && height > 0.0f)
            g.fillRoundedRectangle (x, y, width, height, cornerSize);
    }

    bool isHorizontalStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
            || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    }

    // A style that matches neither this test nor the horizontal one, such as a rotary style, gets
    // no linear track.
    bool isVerticalStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical
            || style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
    }

    /** The four first elements of an array property as a rectangle, if the property is one. */
    std::optional<juce::Rectangle<int>> readBounds (const juce::Component& component, const juce::Identifier& key)
    {
        const auto* value = component.getProperties().getVarPointer (key);

        // Rejects a missing property, a value that is not an array and an array that is too short.
        // Elements after the fourth are ignored.
        if (value == nullptr || ! value->isArray() || value->size() < 4)
            return std::nullopt;

        // NaN is tested first because jlimit would let it through. The limit keeps the cast to int
        // in range, since casting a double that doesn't fit is undefined: 1.0e12 becomes 1000000.
        const auto element = [value] (int index)
        {
            const auto number = toDouble ((*value)[index]);
            return std::isnan (number) ? 0 : (int) juce::jlimit (-1.0e6, 1.0e6, number);
        };

        return juce::Rectangle<int> (element (0), element (1), element (2), element (3));
    }
}

// Starts from the stock JUCE layout and replaces parts of it with rectangles stored as x, y,
// width, height.
juce::Slider::SliderLayout TambornLookAndFeel2::getSliderLayout (juce::Slider& slider)
{
    // Laid out on every resize and look change: the keys are pooled once, not per call.
    static const juce::Identifier textBoxKey { "valueTextBoxBounds" }, sliderKey { "sliderBounds" };
    auto layout = LookAndFeel_V2::getSliderLayout (slider);

    if (const auto textBox = readBounds (slider, textBoxKey))
    {
        layout.textBoxBounds = *textBox;

        // Read inside the text box branch, so slider bounds take effect just when valid text box
        // bounds are present too.
        if (const auto sliderBounds = readBounds (slider, sliderKey))
            layout.sliderBounds = *sliderBounds;
    }

    return layout;
}

// Gives a fixed 15-point bold font unless the slider carries a document font, which keeps its
// typeface and takes on that size and weight.
juce::Font TambornLookAndFeel2::getSliderPopupFont (juce::Slider& slider)
{
    auto& font = fontOf (slider);

    if (! LookFont::isDocumentFont (font))
        return { 15.0f, juce::Font::bold };

    // The variable is a reference, so the new height and bold flag are written into the font
    // object that fontOf hands out as well as into the returned copy.
    font.setHeight (15.0f);
    LookFont::setStyle (font, font.getStyleFlags() | juce::Font::bold);
    return font;
}

void TambornLookAndFeel2::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                            juce::Slider& slider)
{
    // The bar styles are finished with one fill and skip the track and thumb passes below.
    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
    {
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        fillRoundedIfNotEmpty (g, (float) x, (float) y, (float) width, (float) height, 3.0f);
        return;
    }

    // The track goes first so that the thumb lies on top of it.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void TambornLookAndFeel2::drawLinearSliderBackground (juce::Graphics& g, int /*x*/, int y, int width, int height,
                                                      float sliderPos, float /*minSliderPos*/, float /*maxSliderPos*/,
                                                      juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // With a background picture set, this pass draws nothing at all, value fill included.
    if (pictureKind (readText (slider, "imgsliderbg")) != PictureKind::none)
        return;

    // The thumb pass derives the same r. It shifts the track and the value fill to line up with
    // the thumb, so the two must change together.
    const auto r = (float) (getSliderThumbRadius (slider) - 2);
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    const auto minimum = slider.getMinimum();
    // Where the value fill starts, as a share of the length. An evenly scaled range of -10 to 30
    // gives 0.25; a range without negative values starts at 0.
    const auto zeroPos = minimum < 0.0 ? (float) slider.valueToProportionOfLength (0.0) : 0.0f;
    const auto value = slider.getValue();
    const auto gradient = readInteger (slider, "gradient", 1);
    const auto thickness = (float) readDouble (slider, "trackerthickness", 0.75);
    const auto m = (float) slider.valueToProportionOfLength (slider.getMinValue());
    const auto M = (float) slider.valueToProportionOfLength (slider.getMaxValue());

    // Three-value styles are not included, so their track is filled like that of a single-value
    // slider.
    const auto isTwoValue = style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;

    if (isHorizontalStyle (style))
    {
        const auto e = (float) width - 8.0f;
        const auto H = (float) height;

        // A track of no length has no scale to divide and no groove to fill.
        if (! (e > 0.0f && H > 0.0f))
            return;

        // Middle of the scale. With width 208 and r = 6, e is 200 and C is 110.
        const auto C = 0.5f * e + r + 4.0f;

        g.setColour (whiteSmoke.withAlpha (0.6f));
        g.drawLine (C, 0.25f * H, C, 0.75f * H, 1.5f);

        g.setColour (whiteSmoke.withAlpha (0.3f));
        // Four ticks on either side of the middle, a ninth of the length apart: with e = 200 and C
        // = 110 the outermost lie near 21 and 199.
        for (int k = 1; k <= 4; ++k)
            for (const auto tickX : { C - (float) k * e / 9.0f, C + (float) k * e / 9.0f })
                g.drawLine (tickX, 0.3f * H, tickX, 0.7f * H, 0.7f);

        // The pale strip goes first and sits slightly lower than the dark groove. With H = 40 it
        // spans 17.6 to 23.6 and the groove 17 to 23, which leaves a thin light rim below.
        g.setColour (whiteSmoke.withAlpha (0.1f));
        g.fillRoundedRectangle (r, 0.44f * H, 1.021f * e, 0.15f * H, 0.05f * H);
        g.setColour (grooveColour);
        g.fillRoundedRectangle (r, 0.425f * H, 1.1f * e, 0.15f * H, 0.05f * H);

        if (isTwoValue)
        {
            g.setColour (trackColour);
            // Fills between the two thumbs. With e = 200, r = 6, m = 0.25 and M = 0.75 it starts
            // at 59 and is 103 wide, ending at 162.
            fillRoundedIfNotEmpty (g, 1.5f * r + m * e, 0.425f * H, M * e - m * e + 0.5f * r, 0.15f * H, 0.05f * H);
            return;
        }

        // The thickness is a share of the height: H = 40 at the default 0.75 gives a bar 30 high,
        // starting at y = 5.
        const auto N = H * thickness;
        const auto top = (H - N) / 2.0f;
        const auto zeroPx = e * zeroPos;

        // A gradient of 0 means a flat colour. Otherwise the fill fades in from transparent: over
        // the first quarter when the range has no negative part, or else outwards from the zero
        // point. With e = 200 and zeroPx = 50, a positive value fades from 50 to 200 and a
        // negative one from 62.5 down to 0.
        if (gradient == 0)
            g.setColour (trackColour);
        else if (minimum >= 0.0)
            g.setGradientFill ({ juce::Colours::transparentBlack, 0.0f, 0.0f, trackColour, 0.25f * e, 0.0f, false });
        else
            g.setGradientFill ({ juce::Colours::transparentBlack, value <= 0.0 ? zeroPx * 1.25f : zeroPx, 0.0f,
                          trackColour, value > 0.0 ? e : 0.0f, 0.0f, false });

        // The fill grows from zero towards the thumb. With zeroPx = 50 and r = 6, a thumb at 150
        // gives 56 to 153, ending under the thumb, and a negative value with the thumb at 30 gives
        // 30 to 56.
        if (value > 0.0)
            fillRoundedIfNotEmpty (g, zeroPx + r, top, sliderPos - 0.5f * r - zeroPx, N, 5.0f);
        else
            fillRoundedIfNotEmpty (g, sliderPos, top, juce::jmax (0.0f, zeroPx + r - sliderPos), N, 5.0f);

        return;
    }

    if (! isVerticalStyle (style))
        return;

    // From here on the vertical track mirrors the horizontal one with the axes swapped and
    // slightly different margins: height 206 and r = 6 give c = 200 and F = 109.
    const auto c = (float) height - 6.0f;
    const auto W = (float) width;

    if (! (c > 0.0f && W > 0.0f))
        return;

    const auto F = 0.5f * c + r + 3.0f;

    g.setColour (whiteSmoke.withAlpha (0.6f));
    g.drawLine (0.25f * W, F, 0.75f * W, F, 1.59f);

    g.setColour (whiteSmoke.withAlpha (0.3f));
    for (int k = 1; k <= 4; ++k)
        for (const auto tickY : { F - (float) k * c / 9.0f, F + (float) k * c / 9.0f })
            g.drawLine (0.3f * W, tickY, 0.7f * W, tickY, 0.7f);

    g.setColour (whiteSmoke.withAlpha (0.1f));
    g.fillRoundedRectangle (0.44f * W, r, 0.15f * W, 1.003f * c, 0.05f * W);
    g.setColour (grooveColour);
    g.fillRoundedRectangle (0.425f * W, r, 0.15f * W, 1.1f * c, 0.05f * W);

    if (isTwoValue)
    {
        g.setColour (trackColour);
        // Y grows downwards, so the larger value sets the top edge: c = 200, r = 6, m = 0.25 and M
        // = 0.75 give a top of 59 and a height of 100.
        fillRoundedIfNotEmpty (g, 0.44f * W, juce::jmax (0.0f, c - M * c) + 1.5f * r, 0.15f * W, M * c - m * c, 0.05f * W);
        return;
    }

    const auto P = W * thickness;
    const auto left = (W - P) / 2.0f;
    const auto zeroPx = c * zeroPos;

    if (gradient == 0)
        g.setColour (trackColour);
    else if (minimum >= 0.0)
        g.setGradientFill ({ juce::Colours::transparentBlack, 0.0f, c, trackColour, 0.0f, 0.8f * c, false });
    else
        g.setGradientFill ({ juce::Colours::transparentBlack, 0.0f, value > 0.0 ? zeroPx * 1.25f : zeroPx,
                      trackColour, 0.0f, value > 0.0 ? 0.0f : c, false });

    if (value >= 0.0)
        fillRoundedIfNotEmpty (g, left, (float) y + sliderPos - 2.0f * r, P,
                               std::trunc (juce::jmax (0.0f, c - sliderPos + r + 1.5f - zeroPx)), 3.0f);
    else
        fillRoundedIfNotEmpty (g, left, zeroPx + r, P, std::abs (sliderPos - r - zeroPx), 3.0f);
}

void TambornLookAndFeel2::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // A thumb picture replaces the drawn thumb, so nothing is painted in this pass.
    if (pictureKind (readText (slider, "imgslider")) != PictureKind::none)
        return;

    const auto r = (float) (getSliderThumbRadius (slider) - 2);
    const auto enabled = slider.isEnabled();
    // Focus, hover and press count just while the slider is enabled, so a disabled thumb doesn't
    // react to the mouse.
    const auto knobColour = createBaseColour (slider.findColour (juce::Slider::thumbColourId),
                                              slider.hasKeyboardFocus (false) && enabled,
                                              slider.isMouseOverOrDragging() && enabled,
                                              slider.isMouseButtonDown() && enabled);
    const auto outline = enabled ? 0.8f : 0.3f;
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    switch (style)
    {
        case juce::Slider::LinearHorizontal:
            // The thumb is narrower along the track than across it. With r = 6 it is 9 x 12 and
            // starts 6 pixels before the slider position.
            drawSphereThumb (g, sliderPos - r, fy + fh / 2.0f - r, 1.5f * r, 2.0f * r, knobColour);
            break;

        case juce::Slider::LinearVertical:
            drawSphereThumb (g, fx + fw / 2.0f - r, sliderPos - r, 2.0f * r, 1.5f * r, knobColour);
            break;

        case juce::Slider::TwoValueVertical:
        case juce::Slider::ThreeValueVertical:
            // The minimum's pointer sits left of the centre line and the maximum's right of it.
            // The limits matter in a narrow area: with x = 0, width 20 and r = 6 the left one
            // moves from -2 to 0 and the right one from 10 to 8.
            drawPointerThumb (g, juce::jmax (0.0f, fx + fw / 2.0f - 2.0f * r), minSliderPos - r, 2.0f * r,
                              knobColour, outline, 1);
            drawPointerThumb (g, juce::jmin (fx + fw / 2.0f, fx + fw - 2.0f * r), maxSliderPos - juce::jmin (0.4f * fw, r),
                              2.0f * r, knobColour, outline, 3);
            break;

        case juce::Slider::TwoValueHorizontal:
        case juce::Slider::ThreeValueHorizontal:
        {
            // Moves the two pointers apart by 1% of the height each, the minimum's up and the
            // maximum's down.
            const auto d = 0.01f * fh;
            drawPointerThumb (g, minSliderPos - juce::jmin (0.4f * fh, r), juce::jmax (0.0f, fy + fh / 2.0f - 2.0f * r) - d,
                              2.0f * r, knobColour, outline, 2);
            drawPointerThumb (g, maxSliderPos - r, juce::jmin (fy + fh / 2.0f, fy + fh - 2.0f * r) + d,
                              2.0f * r, knobColour, outline, 4);
            break;
        }

        // The styles without a thumb are listed instead of using a default case, so a compiler
        // that checks enum switches can report a newly added style.
        case juce::Slider::LinearBar:
        case juce::Slider::LinearBarVertical:
        case juce::Slider::Rotary:
        case juce::Slider::RotaryHorizontalDrag:
        case juce::Slider::RotaryVerticalDrag:
        case juce::Slider::RotaryHorizontalVerticalDrag:
        case juce::Slider::IncDecButtons:
            break;
    }
}

void TambornLookAndFeel2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
{
    // Returns before any painting and also before the style change further down.
    if (readInteger (slider, "filmstrip", 0) == 1)
        return;

    const auto W = slider.getWidth();
    const auto H = slider.getHeight();
    // Half the shorter side in whole pixels, less a margin of 2: an area of 50 x 61 gives 23.
    const auto radius = (float) (juce::jmin (width / 2, height / 2) - 2);
    const auto centreX = (float) x + (float) width * 0.5f;
    const auto centreY = (float) y + (float) height * 0.5f;
    const auto rx = centreX - radius;
    const auto ry = centreY - radius;
    const auto rw = radius * 2.0f;
    // Linear between the end angles, in radians clockwise from twelve o'clock. A start of 1.2 pi
    // and an end of 2.8 pi put the middle position at 2 pi, straight up.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto enabled = slider.isEnabled();
    const auto over = slider.isMouseOverOrDragging() && enabled;

    const auto background = readText (slider, "imgsliderbg");
    const auto backgroundKind = pictureKind (background);

    if (W > 0 && H > 0)
    {
        if (backgroundKind == PictureKind::png)
        {
            auto picture = PictureLoader::loadFile (juce::File (background));

            if (picture.isValid())
            {
                // The picture is first brought to the component's size, so the source rectangle
                // below covers it whole; it is then drawn into the knob's square.
                if (picture.getWidth() != W || picture.getHeight() != H)
                    picture = picture.rescaled (W, H);

                g.drawImage (picture, (int) rx, (int) ry, (int) rw, (int) rw, 0, 0, W, H);
            }
        }
        else if (backgroundKind == PictureKind::svg)
        {
            drawSvgImage (g, background, (float) W, (float) H, {});
        }
    }

    // Painting a rotary slider makes it a vertical-drag one, whatever rotary style it was made with.
    if (slider.getSliderStyle() != juce::Slider::RotaryVerticalDrag)
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);

    // A knob with no radius left after its 2-pixel margin draws nothing.
    if (! (radius > 0.0f))
        return;

    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    const auto outlineColour = slider.findColour (juce::Slider::rotarySliderOutlineColourId);

    // The radius is a whole number here, so the detailed knob begins at 13, meaning an area at
    // least 30 pixels on its shorter side.
    if (radius > 12.0f)
    {
        // The inner radius is the size of the ring's hole as a share of its radius. The outer one
        // is a scale factor for the finished arcs, so 0.8 shrinks them to 80%.
        const auto innerRadius = (float) readDouble (slider, "trackerinnerradius", 0.7);
        const auto outerRadius = (float) readDouble (slider, "trackerouterradius", 1.0);
        // The arcs scale about the drawing area's own middle, which is the knob's centre only
        // when the area starts at the component's origin.
        const auto arcScale = juce::AffineTransform::scale (outerRadius, outerRadius,
                                                            (float) width / 2.0f, (float) height / 2.0f);

        juce::Path valueArc;
        valueArc.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, angle, innerRadius);
        valueArc.applyTransform (arcScale);

        g.setColour (trackColour.withMultipliedAlpha (over ? 1.0f : 0.9f));
        g.fillPath (valueArc);

        const auto thumb = readText (slider, "imgslider");
        const auto thumbKind = pictureKind (thumb);

        if (thumbKind != PictureKind::none)
        {
            // A second fill over the first makes a translucent arc denser: 90% opacity becomes
            // 99%. The opacity is then reset, because it would otherwise also fade the picture.
            g.fillPath (valueArc);
            g.setOpacity (1.0f);

            // A PNG thumb is fitted into a square of W x W at the component's origin, so the pivot
            // is W / 2 on both axes.
            const auto turn = juce::AffineTransform::rotation (angle, (float) W / 2.0f, (float) W / 2.0f);

            if (thumbKind == PictureKind::png && W > 0)
            {
                if (const auto picture = PictureLoader::loadFile (juce::File (thumb)); picture.isValid())
                {
                    juce::DrawableImage drawable (picture);
                    drawable.setTransformToFit ({ 0.0f, 0.0f, (float) W, (float) W }, juce::RectanglePlacement::centred);
                    drawable.draw (g, 1.0f, turn);
                }
            }
            else if (thumbKind == PictureKind::svg)
            {
                drawSvgImage (g, thumb, (float) W, (float) H, turn);
            }
        }

        // Depends on the kind found for the property, not on a successful load, so a PNG that
        // fails to load still leaves the outline out.
        if (backgroundKind == PictureKind::none)
        {
            juce::Path outlineArc;
            outlineArc.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, rotaryEndAngle, innerRadius);
            outlineArc.closeSubPath();
            outlineArc.applyTransform (arcScale);

            g.setColour (outlineColour);
            g.strokePath (outlineArc, juce::PathStrokeType (! enabled ? 0.3f : (over ? 2.0f : 1.2f)));
        }

        if (thumbKind == PictureKind::none)
        {
            juce::Path pointer;
            // A twelve-sided disc that fills the ring's hole: radius 40 and an inner radius of 0.7
            // give 28. It doesn't go through the arcs' scaling, so an outer radius other than 1
            // changes the arcs and leaves the disc as it is.
            pointer.addPolygon ({ centreX, centreY }, 12, innerRadius * radius, 0.0f);
            pointer.applyTransform (juce::AffineTransform::rotation (angle, centreX, centreY));

            if (thumbColour.isTransparent())
                g.setColour (thumbColour);
            else
                g.setGradientFill ({ juce::Colours::white.withAlpha (thumbColour.getAlpha()), 0.0f, 0.0f,
                                     thumbColour.withMultipliedAlpha (over ? 1.0f : 0.9f), 0.6f * rw, 0.4f * rw, false });

            g.fillPath (pointer);
        }

        return;
    }

    // The small knob: a dot with a ring and a pointer line, drawn about the origin, then turned and placed.
    const auto place = juce::AffineTransform::rotation (angle).translated (centreX, centreY);

    juce::Path knob;
    knob.addEllipse (-0.4f * rw, -0.4f * rw, 0.8f * rw, 0.8f * rw);
    // Sets the opacity outright instead of multiplying it as the detailed knob does, so the thumb
    // colour's own alpha has no influence here.
    g.setColour (thumbColour.withAlpha (over ? 1.0f : 0.7f));
    g.fillPath (knob, place);

    juce::Path ring;
    // Creating the stroke replaces whatever the path held, so the pointer line has to be added
    // afterwards. That line runs straight up, which makes angle 0 point to twelve o'clock.
    juce::PathStrokeType (0.1f * rw).createStrokedPath (ring, knob);
    ring.addLineSegment ({ 0.0f, 0.0f, 0.0f, -radius }, 0.1f * rw);
    g.setColour (outlineColour.withAlpha (over ? 0.7f : 0.5f));
    g.fillPath (ring, place);
}
