/*
 * Tests how SliderLookAndFeel paints bar sliders and builds their value boxes. The fixture owns
 * one look-and-feel and makes sliders that use it; tests then either render the whole component,
 * call drawLinearSlider directly on a blank image, or inspect the label from createSliderTextBox.
 * Corner rounding is read from the slider's "corners" property, while the font size is a field of
 * the look-and-feel and must be set before a value box is built. A last test compares a sheet of
 * rendered sliders with a golden picture.
 */
#include "FlatLookTestSupport.h"
#include "LookTestSupport.h"

#include <SliderLookAndFeel.h>

namespace
{
    const juce::Colour barGreen (0xff10b040);

    struct NumberSliderFixture : public ::testing::Test
    {
        // Gives the slider a bar colour the tests can search for and hides the text box outline,
        // which would otherwise be drawn over the edge of the bar.
        std::unique_ptr<juce::Slider> make (juce::Slider::SliderStyle style, int width, int height)
        {
            auto slider = FlatLookTest::makeSlider (lookAndFeel, style, width, height);
            slider->setColour (juce::Slider::thumbColourId, barGreen);
            slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
            return slider;
        }

        // A fixture member, so it outlives the sliders that the test bodies hold as locals and
        // that point to it.
        SliderLookAndFeel lookAndFeel;
    };
}

TEST_F (NumberSliderFixture, BarCoversTheWholeSliderAreaAtEveryValue)
{
    auto slider = make (juce::Slider::LinearBarVertical, 60, 24);

    for (const auto value : { 0.0, 0.5, 1.0 })
    {
        slider->setValue (value);
        const auto image = LookTest::renderComponent (*slider);
        // The bar is the slider less the framework's 1 px border, with corners of 3.
        EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 2, 4, 56, 16 }, barGreen, 0)) << value;
        // Two overlapping areas avoid the rounded corners: the bar spans x 1 to 58 and y 1 to 22,
        // so the first skips the top and bottom three rows and this one the three columns at
        // either side. The top and bottom edges get a tolerance of 2.
        EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 4, 1, 52, 22 }, barGreen, 2)) << value;
    }
}

TEST_F (NumberSliderFixture, CornersRoundTheBarAndZeroSquaresIt)
{
    auto slider = make (juce::Slider::LinearBarVertical, 60, 24);
    // A void value means the property is absent, which must still give rounded corners; only an
    // explicit 0 makes them square.
    const struct { juce::var corners; bool cornerFilled; } cases[] = { { juce::var(), false }, { 3, false }, { 8, false }, { 0, true } };

    for (const auto& c : cases)
    {
        if (c.corners.isVoid())
            slider->getProperties().remove ("corners");
        else
            slider->getProperties().set ("corners", c.corners);

        // Drawing directly, without the component's border, puts the bar's own corner at pixel (0,
        // 0). With zero tolerance, even a partly covered corner pixel counts as not filled.
        const auto image = LookTest::render (60, 24, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawLinearSlider (g, 0, 0, 60, 24, 0.0f, 0.0f, 0.0f, juce::Slider::LinearBarVertical, *slider);
        });
        EXPECT_EQ (FlatLookTest::sameColour (image.getPixelAt (0, 0), barGreen, 0), c.cornerFilled) << c.corners.toString();
        // The centre must be filled in each case, or a bar that was not drawn at all would pass as
        // rounded.
        EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (30, 12), barGreen, 0));
    }
}

TEST_F (NumberSliderFixture, EmptyBarsDrawNothing)
{
    auto slider = make (juce::Slider::LinearBarVertical, 60, 24);
    // No size at all, no width, no height, and a negative width: none of them may leave a pixel
    // behind.
    const juce::Rectangle<int> areas[] = { { 0, 0, 0, 0 }, { 0, 0, 0, 24 }, { 0, 0, 60, 0 }, { 5, 5, -10, 10 } };

    for (const auto& area : areas)
    {
        const auto image = LookTest::render (60, 24, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                          0.0f, 0.0f, 0.0f, juce::Slider::LinearBarVertical, *slider);
        });
        EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), 0) << area.toString();
    }
}

TEST_F (NumberSliderFixture, ValueBoxTakesTheSlidersTextBoxColours)
{
    // Four different colours, so that a colour copied to the wrong id shows up.
    const juce::Colour text (0xff112233), background (0xff445566), outline (0xff778899), highlight (0xffaabbcc);
    const struct { juce::Slider::SliderStyle style; bool isBar; } cases[] = {
        { juce::Slider::LinearBarVertical, true }, { juce::Slider::LinearBar, true }, { juce::Slider::LinearVertical, false },
    };

    for (const auto& c : cases)
    {
        auto slider = make (c.style, 60, 24);
        slider->setColour (juce::Slider::textBoxTextColourId, text);
        slider->setColour (juce::Slider::textBoxBackgroundColourId, background);
        slider->setColour (juce::Slider::textBoxOutlineColourId, outline);
        slider->setColour (juce::Slider::textBoxHighlightColourId, highlight);
        // A decoy: the label must take its text colour from the slider, not from this field.
        lookAndFeel.textColour = juce::Colours::red;

        // createSliderTextBox returns a new label that the caller owns.
        const std::unique_ptr<juce::Label> label (lookAndFeel.createSliderTextBox (*slider));
        EXPECT_EQ (label->getText(), juce::String());
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), text);
        // On a bar style the label lies over the bar, so its background must be transparent to let
        // the bar show through.
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), c.isBar ? juce::Colours::transparentBlack : background);
        EXPECT_EQ (label->findColour (juce::Label::outlineColourId), outline);
        EXPECT_EQ (label->findColour (juce::TextEditor::textColourId), text);
        // While a value is typed, the editor on a bar covers it at 0.7 alpha; other styles keep
        // the opaque background.
        EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), background.withAlpha (c.isBar ? 0.7f : 1.0f));
        EXPECT_EQ (label->findColour (juce::TextEditor::outlineColourId), outline);
        EXPECT_EQ (label->findColour (juce::TextEditor::highlightColourId), highlight);
    }
}

TEST_F (NumberSliderFixture, FontSizeReplacesTheLabelsFontUnlessMinusOne)
{
    auto slider = make (juce::Slider::LinearBarVertical, 60, 24);
    const juce::Label plainLabel;

    // fontSize has not been touched yet, so the label must keep the height of a plain juce::Label.
    std::unique_ptr<juce::Label> label (lookAndFeel.createSliderTextBox (*slider));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), plainLabel.getFont().getHeight());

    lookAndFeel.fontSize = 12;
    label.reset (lookAndFeel.createSliderTextBox (*slider));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.0f);
    EXPECT_EQ (label->getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FALSE (label->getFont().isBold());

    // The slider builds its value box through the look-and-feel.
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 24);
    lookAndFeel.fontSize = 17;
    // Setting the same look-and-feel again would do nothing. Going through nullptr makes the
    // slider see a change and rebuild its value box, now with size 17.
    slider->setLookAndFeel (nullptr);
    slider->setLookAndFeel (&lookAndFeel);
    // The value box is looked up as the slider's first child; the assertion stops the test before
    // a null pointer is used.
    const auto* valueBox = dynamic_cast<juce::Label*> (slider->getChildComponent (0));
    ASSERT_NE (valueBox, nullptr);
    EXPECT_FLOAT_EQ (valueBox->getFont().getHeight(), 17.0f);
}

TEST (SliderLookAndFeelSheet, NumberSlidersAtTwoSizesMatchTheGoldenSheet)
{
    SliderLookAndFeel lookAndFeel;
    std::vector<std::vector<juce::Image>> rows;

    // One row per scale. The slider grows from 60 x 20 to 120 x 40, but corners and font size are
    // not scaled with it.
    for (const auto scale : { 1, 2 })
    {
        std::vector<juce::Image> row;
        // Each column varies corners, font size and value together; -1 leaves the label's own font
        // in place.
        const struct { int corners, fontSize; double value; } cases[] = { { 3, -1, 0.25 }, { 0, 12, 0.5 }, { 8, 20, 1.0 } };

        for (const auto& c : cases)
        {
            // Must come before the slider is made, because a value box takes its font when it is
            // created.
            lookAndFeel.fontSize = c.fontSize;
            auto slider = FlatLookTest::makeSlider (lookAndFeel, juce::Slider::LinearBarVertical, 60 * scale, 20 * scale);
            slider->setColour (juce::Slider::thumbColourId, juce::Colour (0xff5c6bc0));
            slider->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
            slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
            slider->getProperties().set ("corners", c.corners);
            slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 60 * scale, 20 * scale);
            slider->setNumDecimalPlacesToDisplay (2);
            slider->setValue (c.value);
            // The picture is kept, while the slider itself goes at the end of each pass.
            row.push_back (LookTest::renderComponent (*slider));
        }

        rows.push_back (row);
    }

    EXPECT_TRUE (LookTest::matchesGolden (FlatLookTest::composeSheet (rows, juce::Colour (0xff202020)), "SliderLookAndFeel"));
}
