/*
 * Paints sliders in a flat style: straight tracks with a value bar and a thumb, range sliders with
 * a thumb at each end, and rotary knobs made of a ring, a value arc, a body and a marker. For
 * straight sliders drawLinearSlider is the way in and hands the same arguments to the background
 * and then to the thumb, while drawRotarySlider paints a whole knob by itself. Measures and
 * colours are read from the slider at each drawing, so no drawing state is kept in the look
 * between calls. getSliderLayout lets properties on the slider replace the computed areas, and the
 * knob takes its own area from there. A slider whose film strip value is 1 is left unpainted by
 * both ways in.
 */
#include "FlatButtonLookAndFeel.h"

#include "ComponentValues.h"

#include <optional>

namespace
{
    bool isFilmStrip (const juce::Slider& slider)
    {
        return ComponentValues::integer (slider, "filmstrip", 0) == 1;
    }

    bool isBarStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    }

    /** The proportion of the slider's length where the value 0 lies, for ranges that start below 0. */
    float zeroProportion (juce::Slider& slider)
    {
        // For a linear range of -10 to 30 this gives 0.25, so a bar grows from a quarter of the
        // track. A range that starts at 0 or above gives 0, and its bar grows from the track's
        // end.
        return slider.getMinimum() < 0.0 ? (float) slider.valueToProportionOfLength (0.0) : 0.0f;
    }

    /** Four numbers from an array value, or nothing when it holds fewer or something else. */
    std::optional<juce::Rectangle<int>> boundsFrom (const juce::var& value)
    {
        // A property that was never set is a void value with no array behind it, so it ends here
        // as nothing and the computed layout stands.
        const auto* array = value.getArray();
        if (array == nullptr || array->size() < 4)
            return std::nullopt;

        // Only real numbers pass: one text element makes the whole array count as absent.
        // Fractions are accepted and cut towards zero below, so 10.9 becomes 10.
        for (int i = 0; i < 4; ++i)
            if (! (array->getReference (i).isInt() || array->getReference (i).isInt64() || array->getReference (i).isDouble()))
                return std::nullopt;

        return juce::Rectangle<int> ((int) array->getReference (0), (int) array->getReference (1),
                                     (int) array->getReference (2), (int) array->getReference (3));
    }

    /** Fills a rounded rectangle unless it is empty or its geometry is not finite. */
    void fillRoundedIfVisible (juce::Graphics& g, float x, float y, float w, float h, float corner)
    {
        // A NaN size already fails the comparison with 0, but an infinite one passes it, and a
        // position is not compared at all; the finite checks are there for those.
        if (w > 0.0f && h > 0.0f && std::isfinite (x) && std::isfinite (y) && std::isfinite (w) && std::isfinite (h))
            g.fillRoundedRectangle (x, y, w, h, juce::jmax (0.0f, corner));
    }

    /** The centre marker and four fainter ones on each side; drawAcross (position, from, to, width)
        draws one line across the track, from and to being fractions of the slider's thickness. */
    template <typename DrawAcross>
    void drawGapMarkers (juce::Graphics& g, float centre, float step, float centreWidth, DrawAcross drawAcross)
    {
        // The colour has to come before the opacity, because setOpacity changes the alpha of the
        // fill that is current at that moment.
        g.setColour (juce::Colour (245, 245, 245));
        g.setOpacity (0.6f);
        drawAcross (centre, 0.25f, 0.75f, centreWidth);

        g.setOpacity (0.3f);
        // Callers pass a ninth of the track as step, so the outermost markers lie 4/9 of the track
        // from the centre. With centre 54 and step 10 they fall at 14, 24, 34 and 44, and at 64,
        // 74, 84 and 94.
        for (int i = 1; i <= 4; ++i)
        {
            drawAcross (centre + (float) i * step, 0.3f, 0.7f, 0.7f);
            drawAcross (centre - (float) i * step, 0.3f, 0.7f, 0.7f);
        }
    }
}

// Starts from the framework's layout and replaces each rectangle on its own. A slider may
// therefore set just one of the two, and the other is not adjusted to make room for it.
juce::Slider::SliderLayout FlatButtonLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    static const juce::Identifier textBoxKey { "valueTextBoxBounds" }, sliderKey { "sliderBounds" };
    auto layout = juce::LookAndFeel_V2::getSliderLayout (slider);

    if (const auto textBox = boundsFrom (slider.getProperties()[textBoxKey]))
        layout.textBoxBounds = *textBox;

    if (const auto sliderArea = boundsFrom (slider.getProperties()[sliderKey]))
        layout.sliderBounds = *sliderArea;

    return layout;
}

void FlatButtonLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h,
                                              float sliderPos, float minPos, float maxPos,
                                              juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (isFilmStrip (slider))
        return;

    if (isBarStyle (style))
    {
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        fillRoundedIfVisible (g, (float) x, (float) y, (float) w, (float) h, 3.0f);
        return;
    }

    // The order matters: the thumb overlaps the value bar and has to be painted after it.
    drawLinearSliderBackground (g, x, y, w, h, sliderPos, minPos, maxPos, style, slider);
    drawLinearSliderThumb (g, x, y, w, h, sliderPos, minPos, maxPos, style, slider);
}

void FlatButtonLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int, int y, int width, int height,
                                                        float sliderPos, float, float,
                                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto thickness = ComponentValues::number (slider, "trackerthickness", 0.75f);
    const auto gapMarkers = ComponentValues::integer (slider, "gapmarkers", 0);
    const auto trackBackground = ComponentValues::colour (slider, "trackerbgcolour", juce::Colours::black);
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    // The radius is asked of LookAndFeel_V2 by name, which bypasses any override.
    // drawLinearSliderThumb computes it in the same way, and the two must stay alike for bar and
    // thumb to line up.
    const auto r = (float) (juce::LookAndFeel_V2::getSliderThumbRadius (slider) - 2);
    const auto zero = zeroProportion (slider);
    const auto w = (float) width;
    const auto h = (float) height;

    const auto isHorizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
                           || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;

    if (isHorizontal)
    {
        // The examples below use a width of 98 and r = 6, which give a trackW of 90.
        const auto trackW = w - 8.0f;

        // Too short for a track: nothing of the formulas below would be a real shape.
        if (trackW <= 0.0f || h <= 0.0f)
            return;

        // The centre marker lies at 45 + 6 + 3 = 54 and the step is 10. The lambda turns the
        // marker's fractions into heights, so drawGapMarkers itself need not know the direction of
        // the slider.
        if (gapMarkers != 0)
            drawGapMarkers (g, 0.5f * trackW + r + 3.0f, trackW / 9.0f, 1.5f, [&] (float px, float from, float to, float lineWidth)
            {
                g.drawLine (px, from * h, px, to * h, lineWidth);
            });

        g.setColour (trackBackground);
        fillRoundedIfVisible (g, 1.5f * r, 0.425f * h, trackW + 1.1f * r, 0.15f * h, 0.05f * h);

        g.setColour (trackColour);

        if (style == juce::Slider::TwoValueHorizontal)
        {
            const auto pmin = (float) slider.valueToProportionOfLength (slider.getMinValue());
            const auto pmax = (float) slider.valueToProportionOfLength (slider.getMaxValue());
            // The power shifts the start right by an amount that grows with the position: 0 stays
            // 0, while 45 becomes about 46.7. With pmin 0.5 and pmax 0.75 the bar starts at about
            // 46.7 + 9 = 55.7 and is 0.25 * 90 = 22.5 wide.
            fillRoundedIfVisible (g, std::pow (pmin * trackW, 1.01f) + 1.5f * r, 0.425f * h,
                                  (pmax - pmin) * trackW, 0.15f * h, 0.05f * h);
        }
        else
        {
            // The bar is centred across the track: a thickness of 0.75 and a height of 40 give a
            // bar of 30 with 5 free above and below.
            const auto barThickness = thickness * h;
            const auto top = (h - barThickness) / 2.0f;
            // The place of the value 0, from which the bar grows either way. With zero at 0.25 it
            // is 6 + 22.5 = 28.5.
            const auto start = r + zero * trackW;

            // A positive value fills from start to half a radius past sliderPos, where the thumb
            // covers the end: sliderPos 60 gives a width of 60 - 3 - 22.5 = 34.5, ending at 63.
            // Otherwise the bar runs from sliderPos up to start, and the clamp leaves it empty
            // when sliderPos is already beyond start.
            if (slider.getValue() > 0.0)
                fillRoundedIfVisible (g, start, top, sliderPos - 0.5f * r - zero * trackW, barThickness, 5.0f);
            else
                fillRoundedIfVisible (g, sliderPos, top, juce::jmax (0.0f, start - sliderPos), barThickness, 5.0f);
        }

        return;
    }

    const auto trackH = h - 6.0f;

    if (trackH <= 0.0f || w <= 0.0f)
        return;

    // The same markers as on a horizontal track, with the axes swapped: positions run down the
    // height and the fractions are taken of the width.
    if (gapMarkers != 0)
        drawGapMarkers (g, 0.5f * trackH + r + 3.0f, trackH / 9.0f, 1.59f, [&] (float py, float from, float to, float lineWidth)
        {
            g.drawLine (from * w, py, to * w, py, lineWidth);
        });

    g.setColour (trackBackground);
    fillRoundedIfVisible (g, 0.425f * w, r, 0.15f * w, 1.005f * trackH + 2.0f * r - 6.0f, 0.05f * w);

    g.setColour (trackColour);

    if (style == juce::Slider::TwoValueVertical)
    {
        const auto pmin = (float) slider.valueToProportionOfLength (slider.getMinValue());
        const auto pmax = (float) slider.valueToProportionOfLength (slider.getMaxValue());
        // Proportions grow upwards but y grows downwards, so the top edge comes from the larger
        // value. With trackH 90, r = 6, pmin 0.25 and pmax 0.75 the top is 22.5 + 9 = 31.5 and the
        // height is 45.
        fillRoundedIfVisible (g, 0.44f * w, juce::jmax (0.0f, trackH - pmax * trackH) + 1.5f * r,
                              0.15f * w, (pmax - pmin) * trackH, 0.05f * w);
        return;
    }

    const auto barThickness = thickness * w;
    const auto left = (w - barThickness) / 2.0f;

    if (slider.getValue() >= 0.0)
    {
        const auto top = (float) y + sliderPos - r;
        // Added to top, sliderPos cancels out, so the lower end stays at y + r + (1 - zero) *
        // trackH while the value moves the upper one. With y 0, trackH 90, r = 6, zero 0.25 and
        // sliderPos 40, top is 34 and the height 39.5, cut to 39 whole pixels.
        const auto barHeight = (float) (int) juce::jmax (0.0f, trackH - sliderPos + 2.0f * r - zero * trackH);
        fillRoundedIfVisible (g, left, top, barThickness, barHeight, 3.0f);
    }
    else
    {
        fillRoundedIfVisible (g, left, zero * trackH + r, barThickness, std::abs (sliderPos - r - zero * trackH), 3.0f);
    }
}

void FlatButtonLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float minPos, float maxPos,
                                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto r = (float) (juce::LookAndFeel_V2::getSliderThumbRadius (slider) - 2);
    const auto enabled = slider.isEnabled();
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto w = (float) width;
    const auto h = (float) height;

    auto knobColour = slider.findColour (juce::Slider::thumbColourId)
                          .withMultipliedSaturation (slider.hasKeyboardFocus (false) && enabled ? 1.3f : 0.9f);

    // The pressed state is tested first because a slider being dragged also answers true to
    // isMouseOverOrDragging and would otherwise get the weaker contrast.
    if (slider.isMouseButtonDown() && enabled)
        knobColour = knobColour.contrasting (0.2f);
    else if (slider.isMouseOverOrDragging() && enabled)
        knobColour = knobColour.contrasting (0.1f);

    // Comes after the focus and mouse changes so that a transparent track colour overrides them
    // all.
    if (slider.findColour (juce::Slider::trackColourId).isTransparent())
        knobColour = juce::Colours::transparentBlack;

    // Used by the range thumbs alone; the single thumb below has no outline.
    const auto outlineThickness = enabled ? 0.8f : 0.3f;

    if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical)
    {
        // A zero radius or an empty track leaves no thumb to draw.
        if (r <= 0.0f || (style == juce::Slider::LinearHorizontal && width <= 0))
            return;

        juce::Rectangle<float> thumb;
        juce::Point<float> gradientEnd;

        if (style == juce::Slider::LinearHorizontal)
        {
            // The division relies on the width check above. The stretch moves the thumb further
            // right as the value grows, from no shift at the left end to r at the right: with fx
            // 0, w 98 and r = 6, a sliderPos of 49 gives 52.
            const auto kx = fx + (w + r) * (sliderPos - fx) / w;
            const auto ky = fy + 0.5f * h;
            // The thumb is narrow along the track and does not lie evenly about kx: with r = 8 it
            // is 10 wide and 16 tall, from kx - 8 to kx + 2. The vertical case below swaps the two
            // measures.
            thumb = { kx - r, ky - r, 1.25f * r, 2.0f * r };
            gradientEnd = { 0.625f * r, r };
        }
        else
        {
            const auto kx = fx + 0.5f * w;
            const auto ky = sliderPos;
            thumb = { kx - r, ky - r, 2.0f * r, 1.25f * r };
            gradientEnd = { r, 0.625f * r };
        }

        juce::ColourGradient gradient (juce::Colours::white, 0.0f, 0.0f, knobColour, gradientEnd.x, gradientEnd.y, false);
        gradient.addColour (0.4, juce::Colours::white.overlaidWith (knobColour));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (thumb, 3.0f);
        return;
    }

    if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
    {
        const auto sr = juce::jmin (r, 0.4f * w);
        // The lower thumb sits left of the centre line and the upper one right of it, so they can
        // pass each other without covering. The clamps hold them inside a narrow slider: with fx
        // 0, w 20 and r = 7 they start at 0 and 6, and the second ends at 20. Directions 1 and 3
        // are half a turn apart, which makes the two face opposite ways.
        drawFlatThumb (g, juce::jmax (0.0f, fx + 0.5f * w - 2.0f * r), minPos - r, 2.0f * r, knobColour, outlineThickness, 1);
        drawFlatThumb (g, juce::jmin (fx + w - 2.0f * r, fx + 0.5f * w), maxPos - sr, 2.0f * r, knobColour, outlineThickness, 3);
    }
    else if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
    {
        const auto sr = juce::jmin (r, 0.4f * h);
        // The same pairing for a horizontal slider: the lower thumb goes above the centre line and
        // the upper one below it, each moved a further hundredth of the height away from it.
        drawFlatThumb (g, minPos - sr, juce::jmax (0.0f, fy + 0.5f * h - 2.0f * r) - 0.01f * h, 2.0f * r,
                       knobColour, outlineThickness, 2);
        drawFlatThumb (g, maxPos - r, juce::jmin (fy + h - 2.0f * r, fy + 0.5f * h) + 0.01f * h, 2.0f * r,
                       knobColour, outlineThickness, 4);
    }
}

void FlatButtonLookAndFeel::drawFlatThumb (juce::Graphics& g, float x, float y, float d, juce::Colour colour,
                                           float outline, int direction)
{
    if (d <= outline || ! std::isfinite (x) || ! std::isfinite (y) || ! std::isfinite (d))
        return;

    juce::Path thumb;
    thumb.addRoundedRectangle (x, y - 3.0f, 0.6f * d, d, 3.0f);
    // The slab is turned about the middle of the d by d square, not about its own middle, so
    // direction also moves it to a different side. With d = 10 the slab is 6 by 10; direction 1
    // lays it flat with its middle 2 above and 3 right of the pivot, and direction 3 puts it 2
    // below and 3 left.
    thumb.applyTransform (juce::AffineTransform::rotation ((float) direction * juce::MathConstants<float>::halfPi,
                                                           x + 0.5f * d, y + 0.5f * d));

    const auto white = juce::Colours::white;
    // The shading is set after the turn and in plain coordinates, so it runs from top to bottom
    // whichever way the thumb faces. Laying the colour over white keeps the fill opaque even for a
    // translucent colour.
    juce::ColourGradient shade (white.overlaidWith (colour.withMultipliedAlpha (0.7f)), 0.0f, y,
                                white.overlaidWith (colour.withMultipliedAlpha (0.5f)), 0.0f, y + d, false);
    shade.addColour (0.4, white.overlaidWith (colour));
    g.setGradientFill (shade);
    g.fillPath (thumb);

    const auto alphaShare = (float) colour.getAlpha() / 255.0f;
    // A radial shade of radius 0.7 * d around the pivot. It is clear up to half of that, 0.35 * d,
    // and darkens outwards, so just the thumb's outer parts are dimmed.
    juce::ColourGradient rim (juce::Colours::transparentBlack, x + 0.5f * d, y + 0.5f * d,
                              juce::Colours::black.withAlpha (0.5f * outline * alphaShare), x - 0.2f * d, y + 0.5f * d, true);
    rim.addColour (0.5, juce::Colours::transparentBlack);
    rim.addColour (0.7, juce::Colours::black.withAlpha (0.07f * outline));
    g.setGradientFill (rim);
    g.fillPath (thumb);

    // The line fades with the thumb's colour: an alpha of 128 gives a share of about 0.5 and so a
    // line of alpha 0.25.
    g.setColour (juce::Colours::black.withAlpha (0.5f * alphaShare));
    g.strokePath (thumb, juce::PathStrokeType (outline));
}

void FlatButtonLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos,
                                              float startAngle, float endAngle, juce::Slider& slider)
{
    if (isFilmStrip (slider))
        return;

    const auto bounds = getSliderLayout (slider).sliderBounds;
    const auto bx = (float) bounds.getX();
    const auto by = (float) bounds.getY();
    const auto bw = (float) bounds.getWidth();
    const auto bh = (float) bounds.getHeight();
    // The halves are whole-number divisions: an area of 61 by 50 gives 25 - 2 = 23. The 2 pixels
    // leave room for the outline, which is up to 2 wide.
    const auto radius = (float) (juce::jmin (bounds.getWidth() / 2, bounds.getHeight() / 2) - 2);
    const auto cx = bx + 0.5f * bw;
    const auto cy = by + 0.5f * bh;
    const auto rx = cx - radius;
    const auto ry = cy - radius;
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto over = slider.isMouseOverOrDragging() && slider.isEnabled();

    const auto inner = ComponentValues::number (slider, "trackerinnerradius", 0.7f);
    const auto outer = ComponentValues::number (slider, "trackerouterradius", 1.0f);
    const auto markerThickness = ComponentValues::number (slider, "markerthickness", 1.0f);
    const auto markerStart = ComponentValues::number (slider, "markerstart", 0.5f);
    const auto centre = ComponentValues::number (slider, "trackerCentre", 0.1f);
    const auto markerEnd = ComponentValues::number (slider, "markerend", 0.9f);
    const auto trackBackground = ComponentValues::colour (slider, "trackerbgcolour", juce::Colours::black);
    auto marker = ComponentValues::colour (slider, "markercolour", juce::Colours::white);

    // The widget's style may say otherwise; a flat knob is always dragged vertically.
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);

    // A knob too small for a ring draws nothing rather than a ring of negative radius.
    if (radius <= 0.0f)
        return;

    // Ring, arc and outline all go through this one transform and must keep doing so to stay on
    // top of each other. An outer of 1 changes nothing.
    const auto scaling = juce::AffineTransform::scale (outer, outer, 0.5f * bw, 0.5f * bh);

    juce::Path ring;
    // The last argument is the hole's share of the radius: with radius 40 and inner 0.7 the ring
    // reaches from 28 to 40, and an outer of 0.5 then halves both to 14 and 20.
    ring.addPieSegment (rx, ry, 2.0f * radius, 2.0f * radius, startAngle, endAngle, inner);
    ring.applyTransform (scaling);
    g.setColour (trackBackground);
    g.fillPath (ring);

    juce::Path arc;
    // Angles run clockwise from the top. A centre of 0.1 starts the arc at 1.2 pi, at the lower
    // left; 0.5 gives 2 pi, the top, from where the arc grows to either side as the value moves.
    arc.addPieSegment (rx, ry, 2.0f * radius, 2.0f * radius, (2.0f * centre + 1.0f) * juce::MathConstants<float>::pi,
                       angle, inner);
    arc.applyTransform (scaling);
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    g.setColour (over ? trackColour.contrasting (0.1f) : trackColour);
    g.fillPath (arc);

    juce::Path outline;
    outline.addPieSegment (rx, ry, 2.0f * radius, 2.0f * radius, startAngle, endAngle, inner);
    outline.applyTransform (scaling);
    outline.closeSubPath();
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (outline, juce::PathStrokeType (slider.isEnabled() ? (over ? 2.0f : 1.2f) : 0.3f));

    // The radius is a whole number, so the body first appears at a radius of 13, which takes an
    // area of at least 30 pixels each way. Smaller knobs show just the ring and the marker.
    if (2.0f * radius >= 25.0f)
    {
        juce::Path body;
        // The body fills the hole that inner leaves in an unscaled ring. The outer scaling is not
        // applied to it.
        body.addPolygon ({ cx, cy }, 24, inner * radius, 0.0f);
        body.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
        const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
        g.setColour (over ? thumbColour : thumbColour.withMultipliedAlpha (0.9f));
        g.fillPath (body);
    }

    // contrasting lays a faint black or white over the colour, which would make a fully
    // transparent marker show up under the mouse.
    if (over && ! marker.isTransparent())
        marker = marker.contrasting (0.1f);

    // A quarter of the ring's breadth times the thickness: 1 * 40 * 0.3 / 4 = 3. Equal inner and
    // outer give 0, and the knob is then left without a marker.
    const auto markerWidth = markerThickness * radius * std::abs (outer - inner) / 4.0f;
    if (markerWidth <= 0.0f)
        return;

    juce::Path line;
    // The line is built pointing up from the origin, where y is negative. With radius 40, inner
    // 0.7, start 0.5 and end 0.9 it runs from -13.3 to about -23.9, inside the body's radius of
    // 28.
    line.addLineSegment ({ 0.0f, -0.95f * inner * radius * markerStart, 0.0f, -0.95f * inner * radius * markerEnd }, markerWidth);
    // Stroking the outline of the line rounds its corners and adds half of markerWidth on each
    // side, so a width of 3 is painted 6 wide.
    juce::PathStrokeType (markerWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (line, line);
    g.setColour (marker);
    // The turn has to come before the move: it is about the origin, where the line was built, and
    // the translation then carries it to the knob's centre.
    g.fillPath (line, juce::AffineTransform::rotation (angle).translated (cx, cy));
}
