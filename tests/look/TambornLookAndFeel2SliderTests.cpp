/*
 * Draws sliders at chosen pixel positions into an image and checks by colour where arc, bar, thumb
 * and pointers land. TestSlider gives track, thumb and outline each a primary colour, so a pixel's
 * colour tells which part drew it. The value set on the slider and the position passed to the draw
 * are independent: the value selects a branch such as the side of zero, the position moves the
 * edges. Component properties switch further behaviour and have to be set before the draw they
 * affect. The last test checks layout rectangles instead of pixels.
 */
#include "TambornLookAndFeel2TestSupport.h"

namespace
{
    const juce::Colour track (0xFFFF0000);
    const juce::Colour thumb (0xFF00FF00);
    const juce::Colour outline (0xFF0000FF);

    /** A slider in the test colours, its look-and-feel set, no text box. */
    struct TestSlider
    {
        // Setting the look-and-feel on the slider lets painting it as a component reach the same
        // instance as the direct draw calls.
        TestSlider (juce::Slider::SliderStyle style, int width, int height)
            : slider (style, juce::Slider::NoTextBox)
        {
            slider.setColour (juce::Slider::trackColourId, track);
            slider.setColour (juce::Slider::thumbColourId, thumb);
            slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
            slider.setLookAndFeel (&lookAndFeel);
            slider.setSize (width, height);
        }

        // Cuts the link while both members still exist. lookAndFeel is declared before slider, so
        // it is also destroyed after it.
        ~TestSlider() { slider.setLookAndFeel (nullptr); }

        juce::Image drawLinear (float sliderPos, float minPos = 0.0f, float maxPos = 0.0f)
        {
            return LookTest::render (slider.getWidth(), slider.getHeight(), [&] (juce::Graphics& g)
            {
                lookAndFeel.drawLinearSlider (g, 0, 0, slider.getWidth(), slider.getHeight(), sliderPos, minPos, maxPos,
                                              slider.getSliderStyle(), slider);
            });
        }

        // Proportions 0 to 1 map to the angles 1.2 pi to 2.8 pi, so 0.5 points straight up at 2
        // pi. The call can also change the slider's style, as a test below checks.
        juce::Image drawRotary (float proportion)
        {
            return LookTest::render (slider.getWidth(), slider.getHeight(), [&] (juce::Graphics& g)
            {
                lookAndFeel.drawRotarySlider (g, 0, 0, slider.getWidth(), slider.getHeight(), proportion,
                                              juce::MathConstants<float>::pi * 1.2f,
                                              juce::MathConstants<float>::pi * 2.8f, slider);
            });
        }

        TambornLookAndFeel2 lookAndFeel;
        juce::Slider slider;
    };

    /** The number of pixels close to colour. */
    int countPixels (const juce::Image& image, juce::Colour colour, int tolerance = 40)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (LookTest::pixelIs (image, x, y, colour, tolerance))
                    ++count;
        return count;
    }

    // The narrow tolerance accepts only nearly pure, opaque red, so a faded gradient or a blended
    // edge does not count.
    bool isTrack (const juce::Image& image, int x, int y)
    {
        return LookTest::pixelIs (image, x, y, track, 8);
    }
}

TEST (TambornLookAndFeel2Sliders, RotaryKnobsUpToRadius12AreDrawnSmall)
{
    // 30 px gives radius 15 - 2 = 13, the full knob with its value arc in the track colour;
    // 28 px gives radius 12, the small knob that never uses the track colour.
    TestSlider full (juce::Slider::RotaryVerticalDrag, 30, 30);
    TestSlider small (juce::Slider::RotaryVerticalDrag, 28, 28);

    const auto fullImage = full.drawRotary (0.8f);
    const auto smallImage = small.drawRotary (0.8f);

    EXPECT_GT (countPixels (fullImage, track), 20);
    EXPECT_EQ (countPixels (smallImage, track), 0);
    EXPECT_GT (countPixels (smallImage, thumb.withAlpha (0.7f), 20), 20);
}

TEST (TambornLookAndFeel2Sliders, FullKnobValueArcGrowsWithTheValueAndScalesAboutTheDrawingCentre)
{
    TestSlider knob (juce::Slider::RotaryVerticalDrag, 60, 60);

    const auto low = countPixels (knob.drawRotary (0.25f), track);
    const auto high = countPixels (knob.drawRotary (1.0f), track);
    // The arc at 1.0 is four times as long as at 0.25; asking only for more than double leaves
    // room for the pointer and soft edges.
    EXPECT_GT (high, 2 * low);

    // An outer scale of 0.5 about (30, 30) pulls the arcs inside the middle half; a small inner
    // radius keeps the pointer from covering them.
    knob.slider.getProperties().set ("trackerouterradius", 0.5);
    knob.slider.getProperties().set ("trackerinnerradius", 0.3);
    const auto arcs = LookTest::colourBounds (knob.drawRotary (1.0f), track, 40);
    EXPECT_FALSE (arcs.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (15, 15, 30, 30).contains (arcs)) << arcs.toString();
}

TEST (TambornLookAndFeel2Sliders, PaintingARotarySliderMakesItVerticalDragUnlessItDrawsAFilmstrip)
{
    TestSlider knob (juce::Slider::Rotary, 40, 40);
    // The image is dropped, since what counts is the side effect on the slider's style.
    knob.drawRotary (0.5f);
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);

    TestSlider filmstrip (juce::Slider::Rotary, 40, 40);
    filmstrip.slider.getProperties().set ("filmstrip", 1);
    const auto image = filmstrip.drawRotary (0.5f);
    EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), 0);
    EXPECT_EQ (filmstrip.slider.getSliderStyle(), juce::Slider::Rotary);
}

TEST (TambornLookAndFeel2Sliders, RotaryPicturesReplaceTheOutlineAndThePointer)
{
    const LookTest::PictureFiles files;
    TestSlider knob (juce::Slider::RotaryVerticalDrag, 60, 60);
    // The reference without pictures: it shows that the outline is there by default, and an
    // unusable picture must give exactly this image.
    const auto plain = knob.drawRotary (0.5f);

    knob.slider.getProperties().set ("imgsliderbg", files.png ("bg.png", juce::Colours::yellow, 60, 60));
    const auto withBackground = knob.drawRotary (0.5f);
    EXPECT_TRUE (LookTest::pixelIs (withBackground, 5, 5, juce::Colours::yellow));
    EXPECT_EQ (countPixels (withBackground, outline, 100), 0);
    EXPECT_GT (countPixels (plain, outline, 100), 0);

    // A document named as the picture counts as none.
    knob.slider.getProperties().set ("imgsliderbg", files.file ("song.csd", "<CsoundSynthesizer>"));
    EXPECT_EQ (LookTest::countDifferingPixels (knob.drawRotary (0.5f), plain), 0);

    // A thumb picture replaces the pointer, drawn turned by the angle.
    knob.slider.getProperties().set ("imgsliderbg", "");
    knob.slider.getProperties().set ("imgslider", files.svg ("thumb.svg", juce::Colours::magenta));
    // Proportion 0 turns the picture by 1.2 pi. Only the pointer is replaced, so the outline has
    // to remain.
    const auto withThumb = knob.drawRotary (0.0f);
    EXPECT_GT (countPixels (withThumb, juce::Colours::magenta, 8), 1000);
    EXPECT_GT (countPixels (withThumb, outline, 100), 0);
}

TEST (TambornLookAndFeel2Sliders, BarSlidersAreFilledCompletelyWhateverTheirValue)
{
    for (const auto style : { juce::Slider::LinearBar, juce::Slider::LinearBarVertical })
    {
        TestSlider bar (style, 80, 24);
        bar.slider.setRange (0.0, 1.0);
        // At the minimum a bar that followed its value would be empty, so a full one shows that
        // the value is ignored.
        bar.slider.setValue (0.0);

        // Painted through the slider itself, with the bar layout's one-pixel border.
        const auto image = LookTest::renderComponent (bar.slider);
        // The area leaves 3 pixels on each side (80 - 6 = 74, 24 - 6 = 18), clear of the border.
        EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 3, 3, 74, 18 }, thumb)) << style;
        EXPECT_FALSE (LookTest::pixelIs (image, 0, 12, thumb, 8)) << style;
    }
}

TEST (TambornLookAndFeel2Sliders, HorizontalValueBarRunsBetweenTheZeroPointAndThePosition)
{
    // Width 108 gives e = 100; height 40 gives thumb radius 9, r = 7; the bar spans y 5 to 35.
    TestSlider slider (juce::Slider::LinearHorizontal, 108, 40);
    // A solid bar is needed here, because a gradient starts transparent and isTrack would miss its
    // beginning.
    slider.slider.getProperties().set ("gradient", 0);
    slider.slider.getProperties().set ("imgslider", "");
    slider.slider.setRange (-1.0, 1.0);

    // The zero point is 50 + 7 = 57. At -0.5 the bar runs from 30 to 57, so 40 is in it and 27 and
    // 60 are not. At 0.5 it starts at 57 and is 80 - 3.5 - 50 = 26.5 wide, ending at 83.5, which
    // leaves 54 and 87 outside.
    const struct
    {
        double value;
        float sliderPos;
        int insideX, outsideLeft, outsideRight;
    } cases[] {
        // value <= 0: from the position to zero point 50 + r
        { -0.5, 30.0f, 40, 27, 60 },
        // value 0 takes that branch too
        { 0.0, 40.0f, 50, 37, 60 },
        // value > 0: from 50 + r, sliderPos - r/2 - 50 wide
        { 0.5, 80.0f, 70, 54, 87 },
    };

    for (const auto& c : cases)
    {
        slider.slider.setValue (c.value);
        const auto image = slider.drawLinear (c.sliderPos);
        // Row 7 is near the top of the bar's 5 to 35, away from the parts drawn around the
        // slider's middle.
        EXPECT_TRUE (isTrack (image, c.insideX, 7)) << c.value;
        EXPECT_FALSE (isTrack (image, c.outsideLeft, 7)) << c.value;
        EXPECT_FALSE (isTrack (image, c.outsideRight, 7)) << c.value;
    }
}

TEST (TambornLookAndFeel2Sliders, VerticalValueBarOfValueZeroFillsFromThePositionDown)
{
    // Height 106 gives c = 100, width 40 gives r = 7; the bar spans x 5 to 35.
    TestSlider slider (juce::Slider::LinearVertical, 40, 106);
    slider.slider.getProperties().set ("gradient", 0);
    slider.slider.setRange (0.0, 1.0);
    // Zero goes with the positive values here, whereas the horizontal bar counts it with the
    // negative ones.
    slider.slider.setValue (0.0);

    // value >= 0: top sliderPos - 2r = 46, height c - sliderPos + r + 1.5 = 48 (truncated).
    const auto image = slider.drawLinear (60.0f);
    // The bar covers rows 46 to 94, so 50 and 92 are inside it, 43 and 96 just outside.
    EXPECT_TRUE (isTrack (image, 8, 50));
    EXPECT_TRUE (isTrack (image, 8, 92));
    EXPECT_FALSE (isTrack (image, 8, 43));
    EXPECT_FALSE (isTrack (image, 8, 96));
}

TEST (TambornLookAndFeel2Sliders, GradientBarsFadeInFromTransparent)
{
    TestSlider slider (juce::Slider::LinearHorizontal, 108, 40);
    slider.slider.setRange (0.0, 1.0);
    slider.slider.setValue (1.0);

    // The gradient property is left unset, which gives the fading bar: near its start at x = 8 the
    // alpha is low, by x = 60 it is full.
    const auto image = slider.drawLinear (100.0f);
    EXPECT_LT (image.getPixelAt (8, 7).getAlpha(), 100);
    EXPECT_TRUE (isTrack (image, 60, 7));
}

TEST (TambornLookAndFeel2Sliders, TwoValueSlidersDrawTheRangeBarAndTwoPointers)
{
    TestSlider two (juce::Slider::TwoValueHorizontal, 108, 40);
    two.slider.setRange (0.0, 1.0);
    two.slider.setMinAndMaxValues (0.2, 0.8);

    // Range bar from 1.5r + 0.2e = 30.5, 0.6e + r/2 = 63.5 wide, at 0.425H to 0.575H.
    const auto image = two.drawLinear (0.0f, 30.0f, 90.0f);
    // The bar runs from 30.5 to 94 across and, with 0.425 * 40 = 17 and 0.575 * 40 = 23, from 17
    // to 23 down. Row 20 is its middle; 20 and 100 lie beyond its ends.
    EXPECT_TRUE (isTrack (image, 60, 20));
    EXPECT_TRUE (isTrack (image, 75, 20));
    EXPECT_FALSE (isTrack (image, 20, 20));
    EXPECT_FALSE (isTrack (image, 100, 20));

    // The pointers: one above the groove at the minimum, one below it at the maximum.
    EXPECT_GT (LookTest::countOpaquePixels (image, { 23, 6, 14, 12 }), 120);
    EXPECT_GT (LookTest::countOpaquePixels (image, { 83, 24, 14, 10 }), 100);

    // Three values: the two pointers and the value bar, but no range bar and no middle thumb.
    TestSlider three (juce::Slider::ThreeValueHorizontal, 108, 40);
    three.slider.setRange (0.0, 1.0);
    three.slider.setMinAndMaxValues (0.2, 0.8);
    // A three-value slider holds its value between its minimum and maximum, so those are set first
    // and 0.5 then stands.
    three.slider.setValue (0.5);
    three.slider.getProperties().set ("gradient", 0);
    const auto threeImage = three.drawLinear (57.0f, 30.0f, 90.0f);
    EXPECT_TRUE (isTrack (threeImage, 45, 7));
    EXPECT_FALSE (isTrack (threeImage, 75, 20));
    EXPECT_GT (LookTest::countOpaquePixels (threeImage, { 83, 24, 14, 10 }), 100);

    // Where a one-value slider shows its thumb, a three-value slider without a value bar shows nothing.
    three.slider.getProperties().set ("trackerthickness", 0.0);
    TestSlider one (juce::Slider::LinearHorizontal, 108, 40);
    one.slider.getProperties().set ("trackerthickness", 0.0);
    // The area lies around the position 57, above the middle row 20. With a tracker thickness of 0
    // no value bar crosses it, so pixels here mean a thumb.
    const juce::Rectangle<int> middleThumb (51, 14, 9, 3);
    EXPECT_EQ (LookTest::countOpaquePixels (three.drawLinear (57.0f, 30.0f, 90.0f), middleThumb), 0);
    EXPECT_GT (LookTest::countOpaquePixels (one.drawLinear (57.0f), middleThumb), 10);
}

TEST (TambornLookAndFeel2Sliders, LinearPicturesLeaveTheGrooveOrThumbToTheWidget)
{
    const LookTest::PictureFiles files;
    TestSlider slider (juce::Slider::LinearHorizontal, 108, 40);
    slider.slider.setRange (0.0, 1.0);
    slider.slider.setValue (0.5);
    const auto plain = slider.drawLinear (54.0f);

    slider.slider.getProperties().set ("imgsliderbg", files.png ("bg.png", juce::Colours::red));
    const auto noGroove = slider.drawLinear (54.0f);
    // The 30 columns left of the thumb must lose groove and value bar, while the thumb around 54
    // is still drawn. The last check of this test shows that the same columns do hold pixels
    // without a background picture.
    EXPECT_FALSE (LookTest::anyPixelDiffers (noGroove, { 0, 0, 30, 40 }, juce::Colours::transparentBlack));
    EXPECT_GT (LookTest::countOpaquePixels (noGroove, { 40, 0, 30, 40 }), 50);

    slider.slider.getProperties().set ("imgslider", files.svg ("thumb.svg", juce::Colours::red));
    const auto nothing = slider.drawLinear (54.0f);
    EXPECT_EQ (LookTest::countOpaquePixels (nothing, nothing.getBounds()), 0);
    EXPECT_GT (LookTest::countOpaquePixels (plain, { 0, 0, 30, 40 }), 50);
}

TEST (TambornLookAndFeel2Sliders, LayoutTakesExplicitBoundsOnlyFromArrays)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSize (200, 30);
    const auto standard = lookAndFeel.getSliderLayout (slider);

    // The standard layout: a value box of 80 at the right, the thumb radius taken off the track's ends.
    EXPECT_EQ (standard.textBoxBounds, juce::Rectangle<int> (120, 0, 80, 20).withY (5));
    EXPECT_EQ (standard.sliderBounds, juce::Rectangle<int> (9, 0, 102, 30));

    const juce::Array<juce::var> box { 1, 2, 30, 40 };
    // Covers the conversions: the string reads as 5, 6.9 is cut to 6, and the fifth element is
    // ignored. The local name hides the colour track.
    const juce::Array<juce::var> track { "5", 6.9, 70, 80, 99 };

    // A plain number or an array of two is no rectangle and leaves the standard bounds. The two
    // properties act independently: setting the box alone does not move the track.
    const struct
    {
        juce::var textBox, sliderBounds;
        juce::Rectangle<int> expectedBox, expectedSlider;
    } cases[] {
        { 12, juce::var (track), standard.textBoxBounds, standard.sliderBounds },
        { juce::var (box), {}, { 1, 2, 30, 40 }, standard.sliderBounds },
        { juce::var (box), juce::var (track), { 1, 2, 30, 40 }, { 5, 6, 70, 80 } },
        { juce::var (juce::Array<juce::var> { 1, 2 }), {}, standard.textBoxBounds, standard.sliderBounds },
    };

    for (const auto& c : cases)
    {
        slider.getProperties().set ("valueTextBoxBounds", c.textBox);
        slider.getProperties().set ("sliderBounds", c.sliderBounds);
        const auto layout = lookAndFeel.getSliderLayout (slider);
        EXPECT_EQ (layout.textBoxBounds, c.expectedBox) << c.textBox.toString();
        EXPECT_EQ (layout.sliderBounds, c.expectedSlider) << c.textBox.toString();
    }

    slider.setLookAndFeel (nullptr);
}
