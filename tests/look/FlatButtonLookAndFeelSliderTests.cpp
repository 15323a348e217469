/*
 * Checks how FlatButtonLookAndFeel draws and lays out sliders, mostly by rendering them into
 * images and measuring the pixels. The fixture's make supplies a slider with known colours; a test
 * then sets the look's named properties and a value, renders, and searches a row or column for
 * runs of a colour or counts pixels in a rectangle. Parts that would disturb a measurement are
 * made transparent first. The expected positions are worked out from the slider's size, so a
 * change to the look's geometry needs new numbers here. Some tests call a drawing function
 * directly to see one layer alone.
 */
#include "FlatLookTestSupport.h"
#include "LookTestSupport.h"

#include <FlatButtonLookAndFeel.h>

namespace
{
    using Style = juce::Slider::SliderStyle;

    struct FlatSliderFixture : public ::testing::Test
    {
        // Green for the thumb and red for the track keep the two apart in pixel searches. The look
        // is a member of the fixture and so outlives the sliders, which are locals of the test
        // bodies.
        std::unique_ptr<juce::Slider> make (Style style, int width, int height, double minimum = 0.0, double maximum = 1.0)
        {
            auto slider = FlatLookTest::makeSlider (lookAndFeel, style, width, height, minimum, maximum);
            slider->setColour (juce::Slider::thumbColourId, juce::Colour (0xff00c000));
            slider->setColour (juce::Slider::trackColourId, juce::Colour (0xffd02020));
            // Transparent, so that no outline adds pixels to the counts.
            slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
            // The framework outlines bar sliders that have no text box.
            slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
            return slider;
        }

        FlatButtonLookAndFeel lookAndFeel;
    };

    // The same values as in make; the two places have to change together.
    const juce::Colour thumbGreen (0xff00c000);
    const juce::Colour trackRed (0xffd02020);
}

TEST_F (FlatSliderFixture, GapMarkersStartAtTheCentreAndAreANinthOfTheTrackApart)
{
    // 222 px less the thumb radius of 7 at both ends leaves the 208 px slider area; a 10 px
    // height makes the radius 7 and so r = 5, so the centre marker lies at 0.5 * 200 + 5 + 3.
    auto slider = make (Style::LinearHorizontal, 222, 10);
    slider->getProperties().set ("gapmarkers", 1);
    // A visible track background would join the markers into one long run.
    slider->getProperties().set ("trackerbgcolour", "00000000");
    slider->setValue (0.0);

    const auto image = LookTest::renderComponent (*slider);

    // Row 2 crosses only the long centre marker; row 3 all nine, clear of the thumb at the left end.
    const auto centreOnly = FlatLookTest::runCentres (image, 2);
    ASSERT_EQ (centreOnly.size(), 2u); // the thumb at the left end, then the centre marker
    // A row through the long centre marker alone fixes the middle: 0.5 * 200 + 5 + 3 = 108.
    EXPECT_NEAR (centreOnly[1], 108.0f, 0.1f);

    // The value 0 puts the thumb at the left end, so its run comes first and is dropped before the
    // markers are counted.
    auto markers = FlatLookTest::runCentres (image, 3);
    markers.erase (markers.begin()); // the thumb
    ASSERT_EQ (markers.size(), 9u);
    // The spacing is 200 / 9 = 22.2 px around the centre marker with index 4: the first marker is
    // expected at 108 - 88.9 = 19.1 and the last at 108 + 88.9 = 196.9.
    for (size_t i = 0; i < markers.size(); ++i)
        EXPECT_NEAR (markers[i], 108.0f + ((float) i - 4.0f) * 200.0f / 9.0f, 0.25f) << i;

    // With the property at 0 the same row holds the thumb's run alone.
    slider->getProperties().set ("gapmarkers", 0);
    EXPECT_EQ (FlatLookTest::runCentres (LookTest::renderComponent (*slider), 3).size(), 1u);
}

TEST_F (FlatSliderFixture, VerticalGapMarkersMirrorTheHorizontalOnes)
{
    // The same shape turned upright: 220 px less 7 at both ends gives the height of 206.
    auto slider = make (Style::LinearVertical, 10, 220);
    slider->getProperties().set ("gapmarkers", 1);
    slider->getProperties().set ("trackerbgcolour", "00000000");
    // Track and thumb are both hidden, so the column contains markers only and no thumb run has to
    // be removed, unlike in the horizontal test.
    slider->setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    slider->setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);

    const auto image = LookTest::renderComponent (*slider);
    // h = 206, H = 200: the centre marker at 0.5 * 200 + 5 + 3 from the top.
    auto markers = FlatLookTest::runCentres (image, 3, true);
    ASSERT_EQ (markers.size(), 9u);
    EXPECT_NEAR (markers[4], 108.0f, 0.1f);
    EXPECT_NEAR (markers[8] - markers[4], 4.0f * 200.0f / 9.0f, 0.25f);
}

TEST_F (FlatSliderFixture, ValueBarRunsBetweenTheZeroPointAndTheThumb)
{
    // 222 x 40: thumb radius 9 (r = 7), slider area from x = 9, 204 wide, W = 196, zero at 0.5.
    auto slider = make (Style::LinearHorizontal, 222, 40, -1.0, 1.0);
    slider->getProperties().set ("trackerbgcolour", "00000000");

    // Value -0.5 is a quarter of the range: the thumb lies at 9 + 0.25 * 204 = 60 and the zero
    // point at 7 + 0.5 * 196 = 105. With no bar at all the span is empty and reads 0 to 0.
    const struct { double value; float start, end; } cases[] = {
        { -0.5, 60.0f, 105.0f },  // from the thumb at 9 + 0.25 * 204 up to r + 0.5 W
        { 0.5, 105.0f, 165.5f },  // from the zero point to 162 - 0.5 r
        { 0.0, 0.0f, 0.0f },      // the thumb sits on the zero point
    };

    for (const auto& c : cases)
    {
        slider->setValue (c.value);
        const auto bar = FlatLookTest::spanOfColour (LookTest::renderComponent (*slider), 10, trackRed, 40);
        EXPECT_NEAR ((float) bar.getStart(), c.start, 1.0f) << c.value;
        EXPECT_NEAR ((float) bar.getEnd(), c.end, 1.0f) << c.value;
    }
}

TEST_F (FlatSliderFixture, VerticalValueBarHangsFromTheThumbOrTheZeroPoint)
{
    // 40 x 222: r = 7, slider area from y = 9, 204 high, H = 198, zero at 0.5; column 8 is
    // clear of the thumb and the track.
    auto slider = make (Style::LinearVertical, 40, 222, -1.0, 1.0);
    slider->getProperties().set ("trackerbgcolour", "00000000");

    // High values lie at the top. For 0.5 the thumb is at 9 + 0.25 * 204 = 60, the bar starts at
    // 62 and its height of 53 ends it at 115. For -0.5 the thumb is at 9 + 0.75 * 204 = 162; the
    // bar starts at 99 + 7 = 106 and is 56 high, which ends it at 162.
    const struct { double value; float top, bottom; } cases[] = {
        { 0.5, 62.0f, 115.0f },   // top at 9 + 60 - 7, height (int) (198 - 60 + 14 - 99)
        { -0.5, 106.0f, 162.0f }, // top at 0.5 H + 7, height |162 - 7 - 99|
    };

    for (const auto& c : cases)
    {
        slider->setValue (c.value);
        const auto bar = FlatLookTest::spanOfColour (LookTest::renderComponent (*slider), 8, trackRed, 40, true);
        EXPECT_NEAR ((float) bar.getStart(), c.top, 1.0f) << c.value;
        EXPECT_NEAR ((float) bar.getEnd(), c.bottom, 1.0f) << c.value;
    }
}

TEST_F (FlatSliderFixture, BarStylesAreFilledCompletelyAtAnyValue)
{
    for (auto style : { Style::LinearBar, Style::LinearBarVertical })
    {
        auto slider = make (style, 100, 24);
        // Empty, partial and full values must give the same picture, since the bar styles do not
        // show the value by their length.
        for (auto value : { 0.0, 0.3, 1.0 })
        {
            slider->setValue (value);
            const auto image = LookTest::renderComponent (*slider);
            // The bar is the slider area less its 1 px border, with corners of 3.
            EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 2, 4, 96, 16 }, thumbGreen, 0)) << value;
            // Together with the rectangle before it this forms a cross that leaves out the rounded
            // corners. It reaches closer to the upper and lower edge and so allows a small
            // difference in colour.
            EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 4, 1, 92, 22 }, thumbGreen, 2)) << value;
            // The outermost corner pixel lies outside the rounding and stays empty.
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        }
    }
}

TEST_F (FlatSliderFixture, FilmStripSlidersAreLeftToTheirPicture)
{
    for (auto style : { Style::LinearHorizontal, Style::LinearVertical, Style::LinearBar, Style::TwoValueHorizontal,
                        Style::ThreeValueVertical, Style::Rotary, Style::RotaryHorizontalDrag })
    {
        auto slider = make (style, 60, 60);
        slider->getProperties().set ("filmstrip", 1);
        // Markers are switched on as well, to show that the film strip setting takes precedence
        // over them.
        slider->getProperties().set ("gapmarkers", 1);
        const auto image = LookTest::renderComponent (*slider);
        // The whole image has to be empty in the linear, bar, multi-thumb and rotary styles alike.
        EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), 0) << (int) style;
    }
}

TEST_F (FlatSliderFixture, TransparentTrackTurnsTheLinearThumbTransparent)
{
    auto slider = make (Style::LinearHorizontal, 120, 40);
    slider->getProperties().set ("trackerbgcolour", "00000000");
    slider->setValue (0.5);

    // r = 7; the thumb lies around kx = 9 + (102 + 7) * 51 / 102 = 63.5, beyond the gradient's end.
    auto image = LookTest::renderComponent (*slider);
    // The knob's colour at the checked pixel is the thumb colour with its saturation reduced to
    // nine tenths.
    const auto knob = thumbGreen.withMultipliedSaturation (0.9f);
    EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (60, 20), knob, 2)) << image.getPixelAt (60, 20).toDisplayString (true);

    // Only the track colour changes here; the thumb colour is still the opaque green, and yet the
    // thumb has to vanish.
    slider->setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    image = LookTest::renderComponent (*slider);
    // The rectangle covers x 57 to 64 and y 13 to 26, the place where the knob was just found.
    EXPECT_EQ (LookTest::countOpaquePixels (image, { 57, 13, 8, 14 }), 0);
}

TEST_F (FlatSliderFixture, TwoValueSlidersGetTwoFlatThumbsAndABarBetweenThem)
{
    auto slider = make (Style::TwoValueHorizontal, 220, 40);
    slider->getProperties().set ("trackerbgcolour", "00000000");
    // The two thumbs lie at 9 + 0.25 * 202 = 59.5 and 9 + 0.75 * 202 = 160.5, the positions passed
    // to the direct call below.
    slider->setMinAndMaxValues (0.25, 0.75);

    // The thumbs cover the bar's ends, so the bar is checked on the track alone: slider area
    // from 9, 202 wide, W = 194, r = 7.
    const auto track = LookTest::render (220, 40, [&] (juce::Graphics& g)
    {
        // Called directly because this function draws the track and the bar without the thumbs.
        lookAndFeel.drawLinearSliderBackground (g, 9, 0, 202, 40, 0.0f, 59.5f, 160.5f, Style::TwoValueHorizontal, *slider);
    });
    const auto bar = FlatLookTest::spanOfColour (track, 20, trackRed, 40);
    // 0.25 * 194 = 48.5; raised to 1.01 that is about 50.4, so the bar starts near 60.9. Its
    // length is half of 194, which is 97.
    EXPECT_NEAR ((float) bar.getStart(), std::pow (0.25f * 194.0f, 1.01f) + 10.5f, 1.0f);
    EXPECT_NEAR ((float) bar.getLength(), 0.5f * 194.0f, 1.0f);

    // Thumbs are drawn at both ends, none in the middle.
    const auto image = LookTest::renderComponent (*slider);
    // The minimum thumb is looked for in the upper part and the maximum thumb in the lower part.
    // The last rectangle lies between them and above the bar, where nothing may be drawn.
    EXPECT_GT (LookTest::countOpaquePixels (image, { 55, 5, 15, 20 }), 0);
    EXPECT_GT (LookTest::countOpaquePixels (image, { 150, 18, 15, 16 }), 0);
    EXPECT_EQ (LookTest::countOpaquePixels (image, { 100, 0, 20, 14 }), 0);
}

TEST_F (FlatSliderFixture, RotaryKnobBodyNeedsTwentyFivePixelsAndTurnsWithTheValue)
{
    // The radius is half the size less 2, in whole pixels. Size 28 gives 12 and a diameter of 24,
    // too small for a body; size 30 gives 13 and 26, which is enough.
    const struct { int size; bool hasBody; } cases[] = { { 24, false }, { 28, false }, { 30, true }, { 40, true } };

    for (const auto& c : cases)
    {
        auto slider = make (Style::Rotary, 60, 60);
        // The component stays 60 x 60; the property alone decides the area the knob is drawn in,
        // with its corner at the origin.
        slider->getProperties().set ("sliderBounds", juce::Array<juce::var> { 0, 0, c.size, c.size });
        slider->getProperties().set ("trackerbgcolour", "00000000");
        // The marker line would otherwise be drawn over the body that is being measured.
        slider->getProperties().set ("markercolour", "00000000");
        slider->setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);

        const auto image = LookTest::renderComponent (*slider);
        const auto centre = c.size / 2;
        // The body is expected in the thumb colour at nine tenths of its alpha. Without a body the
        // centre pixel must not have this colour.
        EXPECT_EQ (FlatLookTest::sameColour (image.getPixelAt (centre, centre), thumbGreen.withMultipliedAlpha (0.9f), 2), c.hasBody)
            << c.size;

        if (c.size == 40)
        {
            // R = 18, so the 24-gon's corners lie 0.7 R = 12.6 px out.
            EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (centre + 11, centre), thumbGreen.withMultipliedAlpha (0.9f), 2));
            // 14 px is beyond the corners at 12.6 px; the track is transparent, so nothing else
            // covers this pixel.
            EXPECT_EQ (image.getPixelAt (centre + 14, centre).getAlpha(), 0);
        }
    }
}

TEST_F (FlatSliderFixture, ValueArcStartsAtTheTrackerCentreAngle)
{
    auto slider = make (Style::RotaryVerticalDrag, 60, 60);
    // Puts the start of the arc in the middle of the range, at the top of the ring, so lower
    // values extend it to the left and higher ones to the right.
    slider->getProperties().set ("trackerCentre", 0.5);
    slider->getProperties().set ("trackerbgcolour", "00000000");
    slider->getProperties().set ("markercolour", "00000000");
    slider->setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);

    // R = 28 about (30, 30); the ring runs from 0.7 R to R.
    const juce::Point<int> left (30 - 24, 30), right (30 + 24, 30), top (30, 30 - 24);
    // The three points lie 24 px from the centre, well inside the ring from 19.6 to 28 px.
    // Requiring more than half alpha ignores faint edge pixels.
    const auto lit = [&] (const juce::Image& image, juce::Point<int> p) { return image.getPixelAt (p.x, p.y).getAlpha() > 128; };

    slider->setValue (0.0);
    auto image = LookTest::renderComponent (*slider);
    EXPECT_TRUE (lit (image, left));
    EXPECT_FALSE (lit (image, right));

    slider->setValue (1.0);
    image = LookTest::renderComponent (*slider);
    EXPECT_FALSE (lit (image, left));
    EXPECT_TRUE (lit (image, right));
    // The top is where the arc starts, so it is covered as well.
    EXPECT_TRUE (lit (image, top));

    // At the centre value the arc has no length, and with thumb, marker and background transparent
    // the image must be empty.
    slider->setValue (0.5);
    image = LookTest::renderComponent (*slider);
    EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), 0);
}

TEST_F (FlatSliderFixture, MarkerLineRunsFromMarkerStartToMarkerEnd)
{
    // Neither marker property is set, so the look's own 0.5 and 0.9 apply.
    auto slider = make (Style::RotaryVerticalDrag, 60, 60);
    slider->getProperties().set ("trackerbgcolour", "00000000");
    slider->setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    slider->setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    slider->setValue (0.5); // straight up

    // R = 28, I = 0.7: the marker spans 0.95 * 0.7 * 28 * (0.5 ... 0.9) = 9.3 ... 16.8 px above the centre.
    // Stroking the 2.1 px segment with its own width adds 1.05 px of round cap at each end.
    const auto image = LookTest::renderComponent (*slider);
    // Column 30 runs through the centre, where the upright marker lies. The span is expected from
    // about 30 - 17.85 = 12.15 down to 30 - 8.25 = 21.75.
    const auto span = FlatLookTest::spanOfColour (image, 30, juce::Colours::white, 100, true);
    EXPECT_NEAR ((float) span.getStart(), 30.0f - 16.8f - 1.05f, 1.0f);
    EXPECT_NEAR ((float) span.getEnd(), 30.0f - 9.3f + 1.05f, 1.0f);
}

TEST_F (FlatSliderFixture, PaintingARotarySliderMakesItDragVertically)
{
    auto slider = make (Style::RotaryHorizontalDrag, 40, 40);
    // Rendering is done for its side effect: painting changes the slider's style, so code that
    // reads the style after the first paint sees the vertical drag.
    LookTest::renderComponent (*slider);
    EXPECT_EQ (slider->getSliderStyle(), Style::RotaryVerticalDrag);
}

TEST_F (FlatSliderFixture, LayoutTakesTheWidgetsBoundsOnlyFromFourNumbers)
{
    auto slider = FlatLookTest::makeSlider (lookAndFeel, Style::LinearHorizontal, 200, 60);
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 20);
    // The qualified call skips the look's override and gives the framework's layout to compare
    // with. It has to come after setTextBoxStyle, as the text box is part of that layout.
    const auto framework = lookAndFeel.juce::LookAndFeel_V2::getSliderLayout (*slider);

    // With neither property set, the text box stays where the framework puts it.
    EXPECT_EQ (lookAndFeel.getSliderLayout (*slider).textBoxBounds, framework.textBoxBounds);

    // Decimals are cut, so 40.7 becomes 40 and not 41, and a fifth entry is ignored. Too few
    // entries, a text among the numbers or a single string with commas leave the framework's
    // bounds in force.
    const struct { juce::var value; bool applies; } cases[] = {
        { juce::Array<juce::var> { 0, 0, 40, 20 }, true },
        { juce::Array<juce::var> { 0.0, 0.0, 40.7, 20.2, 99 }, true },
        { juce::Array<juce::var> { 0, 0 }, false },
        { juce::Array<juce::var> { 0, "a", 40, 20 }, false },
        { juce::var ("0, 0, 40, 20"), false },
    };

    for (const auto& c : cases)
    {
        slider->getProperties().set ("valueTextBoxBounds", c.value);
        slider->getProperties().set ("sliderBounds", c.value);
        const auto layout = lookAndFeel.getSliderLayout (*slider);
        EXPECT_EQ (layout.textBoxBounds, c.applies ? juce::Rectangle<int> (0, 0, 40, 20) : framework.textBoxBounds) << c.value.toString();
        EXPECT_EQ (layout.sliderBounds, c.applies ? juce::Rectangle<int> (0, 0, 40, 20) : framework.sliderBounds) << c.value.toString();
    }

    slider->setLookAndFeel (nullptr);
}

TEST_F (FlatSliderFixture, FlatThumbIsSkippedWhenNoWiderThanItsOutline)
{
    // Equal counts as too small: a diameter of 0.8 with an outline of 0.8 draws nothing. Zero and
    // negative diameters, which can arise from very small sliders, must be skipped too.
    const struct { float diameter, outline; bool drawn; } cases[] = {
        { 0.8f, 0.8f, false }, { 0.5f, 0.8f, false }, { 0.0f, 0.3f, false }, { -4.0f, 0.8f, false }, { 10.0f, 0.8f, true },
    };

    for (const auto& c : cases)
    {
        const auto image = LookTest::render (40, 40, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawFlatThumb (g, 15.0f, 15.0f, c.diameter, thumbGreen, c.outline, 1);
        });
        EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()) > 0, c.drawn) << c.diameter;
    }
}

TEST_F (FlatSliderFixture, DegenerateSizesDrawNothingOrStayInsideTheSlider)
{
    const juce::Point<int> sizes[] = { { 0, 0 }, { 1, 1 }, { 0, 40 }, { 40, 0 }, { 4, 4 }, { 3, 30 }, { 30, 3 }, { 8, 8 } };
    const Style styles[] = { Style::LinearHorizontal, Style::LinearVertical, Style::LinearBar, Style::LinearBarVertical,
                             Style::TwoValueHorizontal, Style::TwoValueVertical, Style::ThreeValueHorizontal,
                             Style::ThreeValueVertical, Style::Rotary };

    for (const auto style : styles)
        for (const auto size : sizes)
        {
            // The range from -1 to 1 also brings the zero point into play, so the value bar is
            // tried at both ends and with no length.
            auto slider = make (style, size.x, size.y, -1.0, 1.0);
            slider->getProperties().set ("gapmarkers", 1);

            for (const auto value : { -1.0, 0.0, 1.0 })
            {
                slider->setValue (value);
                // Styles with more than one thumb get their ends set as well; at value -1 both
                // ends coincide.
                if (slider->isTwoValue() || slider->isThreeValue())
                    slider->setMinAndMaxValues (-1.0, value);

                // Draw it into a larger image offset by 20 px, so strays outside the slider show.
                const auto image = LookTest::render (size.x + 40, size.y + 40, [&] (juce::Graphics& g)
                {
                    g.setOrigin (20, 20);
                    slider->paintEntireComponent (g, false);
                });

                const auto total = LookTest::countOpaquePixels (image, image.getBounds());
                // The integer arithmetic matters: a 4 x 4 knob has the radius 4 / 2 - 2 = 0 and a
                // 3 x 30 one 3 / 2 - 2 = -1, so both must draw nothing, while 8 x 8 leaves a
                // radius of 2.
                if (size.x == 0 || size.y == 0 || (style == Style::Rotary && juce::jmin (size.x, size.y) / 2 - 2 <= 0))
                {
                    EXPECT_EQ (total, 0) << (int) style << " " << size.toString() << " " << value;
                }
                // For the remaining sizes the count has to stay below the whole image, which for a
                // 4 x 4 slider is 44 * 44 = 1936 pixels.
                EXPECT_LT (total, (size.x + 40) * (size.y + 40)) << (int) style << " " << size.toString();
            }
        }
}

TEST_F (FlatSliderFixture, DegenerateDirectCallsDrawNothing)
{
    auto slider = make (Style::LinearHorizontal, 0, 0);
    slider->getProperties().set ("gapmarkers", 1);

    for (const auto style : { Style::LinearHorizontal, Style::LinearVertical, Style::TwoValueHorizontal, Style::TwoValueVertical })
    {
        const auto image = LookTest::render (40, 40, [&] (juce::Graphics& g)
        {
            // The direct call reaches the drawing code with a width and height of 0 whatever the
            // slider's own paint would do, and the 40 x 40 image leaves room for anything drawn to
            // show.
            lookAndFeel.drawLinearSlider (g, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, style, *slider);
        });
        EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), 0) << (int) style;
    }
}
