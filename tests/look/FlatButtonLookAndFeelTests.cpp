/*
 * Paints buttons, button text, title bars and sliders with FlatButtonLookAndFeel into off-screen
 * images and checks the pixels, and asks its font getters for heights and styles. The fixture
 * pairs one look with one button; a test sets colours, properties or toggle state, draws, then
 * reads back. The font tests depend on the order of their calls, since a getter may leave its size
 * and boldness in customFont for the next one. The closing test lays many small drawings on one
 * sheet and compares it with a stored picture.
 */
#include "FlatLookTestSupport.h"
#include "LookTestSupport.h"

#include <FlatButtonLookAndFeel.h>

namespace
{
    // No font assertion below expects a height of 11, so a getter that failed to resize the font
    // would show. Italic shows whether the rest of the style is kept.
    juce::Font documentTypeface() { return juce::Font ("DejaVu Sans", 11.0f, juce::Font::italic); }

    struct FlatButtonFixture : public ::testing::Test
    {
        FlatButtonFixture()
        {
            button.setLookAndFeel (&lookAndFeel);
            button.setBounds (0, 0, 80, 30);
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2050a0));
            button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe0c020));
        }

        ~FlatButtonFixture() override { button.setLookAndFeel (nullptr); }

        juce::Image background (bool highlighted = false, bool down = false)
        {
            // The canvas takes the button's size at the time of the call, so setSize has to come
            // before this.
            return LookTest::render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
            {
                // The tests expect the face in the button's own colours, so this red would give
                // itself away if the argument were used.
                lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
            });
        }

        FlatButtonLookAndFeel lookAndFeel;
        juce::TextButton button { "Play" };
    };
}

TEST_F (FlatButtonFixture, WithoutDocumentTypefaceFontsAreFreshDefaultsAndTheMemberStays)
{
    // A default typeface with an odd height: 999 matches nothing expected below, so a getter that
    // used the member would be caught.
    lookAndFeel.customFont = juce::Font (999.0f);
    juce::ComboBox box;
    box.setSize (100, 10);
    juce::Label label;
    juce::Slider slider;

    // 20 * 0.6 = 12 for the text button and 10 * 0.85 = 8.5 for the combo box; 14 is the height of
    // a default-constructed juce::Font.
    const auto buttonFont = lookAndFeel.getTextButtonFont (button, 20);
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 12.0f);
    EXPECT_FALSE (buttonFont.isBold());
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 8.5f);
    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 14.0f);

    const auto popupFont = lookAndFeel.getSliderPopupFont (slider);
    EXPECT_FLOAT_EQ (popupFont.getHeight(), 15.0f);
    EXPECT_TRUE (popupFont.isBold());
    EXPECT_FALSE (lookAndFeel.getTextButtonFont (button, 20).isBold());
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 999.0f);
}

// The getters work on customFont itself here, so one call shows in the next, and moving a line
// changes the expected values.
TEST_F (FlatButtonFixture, WithDocumentTypefaceEveryGetterResizesTheSharedMember)
{
    lookAndFeel.customFont = documentTypeface();
    juce::ComboBox box;
    box.setSize (100, 30);
    juce::Label label;
    juce::Slider slider;

    // 30 * 0.85 = 25.5 is held at 15.
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 15.0f);
    // The label getter sets no height of its own: it gives the 15 left by the combo box here, and
    // further down the 12 left by the text button.
    const auto labelFont = lookAndFeel.getLabelFont (label);
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 15.0f);
    EXPECT_EQ (labelFont.getTypefaceName(), "DejaVu Sans");

    EXPECT_FALSE (lookAndFeel.getTextButtonFont (button, 20).isBold());
    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 12.0f);

    // One value popup leaves every later font of this instance bold, italic kept.
    EXPECT_TRUE (lookAndFeel.getSliderPopupFont (slider).isBold());
    const auto afterPopup = lookAndFeel.getTextButtonFont (button, 20);
    EXPECT_TRUE (afterPopup.isBold());
    EXPECT_TRUE (afterPopup.isItalic());
    EXPECT_FLOAT_EQ (afterPopup.getHeight(), 12.0f);
}

TEST_F (FlatButtonFixture, ButtonTextIsSizedForAButtonOneAndAHalfTimesTaller)
{
    lookAndFeel.customFont = documentTypeface();
    // The heights fit a button 1.6 times as tall, of which the font takes 0.6: 10 * 1.6 * 0.6 =
    // 9.6 and 15 * 1.6 * 0.6 = 14.4. At 40 the sum is 38.4, held at 15.
    const struct { int height; float fontHeight; } cases[] = { { 40, 15.0f }, { 10, 9.6f }, { 15, 14.4f } };

    for (const auto& c : cases)
    {
        button.setSize (80, c.height);
        // The image is dropped: what counts is the height that drawing leaves in customFont.
        LookTest::render (80, c.height, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, false, false); });
        EXPECT_NEAR (lookAndFeel.customFont.getHeight(), c.fontHeight, 1.0e-4f) << c.height;
    }
}

TEST_F (FlatButtonFixture, ButtonTextIsDrawnInTheToggleStatesTextColour)
{
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::lime);
    // Broad letters give fully covered pixels. Those on smoothed edges have a lower alpha and fail
    // the match of 4 per channel.
    button.setButtonText ("MMMM");
    // Draws anew at every call, so the count follows the toggle state of that moment.
    const auto count = [&] (juce::Colour colour)
    {
        const auto image = LookTest::render (80, 30, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, false, false); });
        int matching = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x)
                matching += FlatLookTest::sameColour (image.getPixelAt (x, y), colour, 4) ? 1 : 0;
        return matching;
    };

    EXPECT_GT (count (juce::Colours::red), 10);
    EXPECT_EQ (count (juce::Colours::lime), 0);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (count (juce::Colours::lime), 10);
    EXPECT_EQ (count (juce::Colours::red), 0);
}

TEST_F (FlatButtonFixture, OutlineAndCornersShapeTheFace)
{
    button.getProperties().set ("outlinethickness", 2);
    button.getProperties().set ("corners", 5);
    const auto face = juce::Colour (0xff2050a0);

    auto image = background();
    // Outline 2 px wide centred on the face's edge at 1 px: white where "outlinecolour" is missing.
    EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 10, 0, 60, 2 }, juce::Colours::white, 2));
    EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 0, 10, 2, 10 }, juce::Colours::white, 2));
    // The face starts at 1 px and "corners" is 5, so from 1 + 5 = 6 px inwards there is plain face
    // colour.
    EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 6, 6, 68, 18 }, face, 0));
    // Rounded corners leave the very corner empty.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

    button.getProperties().set ("outlinecolour", "ffff0000");
    image = background();
    EXPECT_FALSE (LookTest::anyPixelDiffers (image, { 10, 0, 60, 2 }, juce::Colours::red, 2));
}

TEST_F (FlatButtonFixture, WithoutOutlineThicknessTheFaceFillsTheButtonAndNoOutlineShows)
{
    const auto image = background();
    // The whole image is compared, so without a "corners" property the corners have to be square.
    EXPECT_FALSE (LookTest::anyPixelDiffers (image, image.getBounds(), juce::Colour (0xff2050a0), 3));
}

TEST_F (FlatButtonFixture, PressIsContrastedLessThanHoverAndToggleUsesTheOnColour)
{
    // contrasting() lays white over a dark colour and black over a bright one, so the blue gets
    // lighter and the yellow darker. On hover the blue's red channel goes from 32 to 32 + 0.3 *
    // 223 = 99.
    const juce::Colour off (0xff2050a0), on (0xffe0c020);
    // Pressed wins over highlighted: with both set the expected contrast is 0.2, not 0.3.
    const struct { bool toggled, highlighted, down; juce::Colour expected; } cases[] = {
        { false, false, false, off },
        { false, true,  false, off.contrasting (0.3f) },
        { false, false, true,  off.contrasting (0.2f) },
        { false, true,  true,  off.contrasting (0.2f) },
        { true,  false, false, on },
        { true,  true,  false, on.contrasting (0.3f) },
    };

    for (const auto& c : cases)
    {
        button.setToggleState (c.toggled, juce::dontSendNotification);
        const auto pixel = background (c.highlighted, c.down).getPixelAt (40, 15);
        EXPECT_TRUE (FlatLookTest::sameColour (pixel, c.expected, 1))
            << c.toggled << c.highlighted << c.down << " got " << pixel.toDisplayString (true);
    }
}

TEST_F (FlatButtonFixture, DegenerateButtonsDrawNoFace)
{
    // The outline takes half its thickness from each side, so 4 - 4 = 0 and 3 - 6 = -3 leave no
    // width for a face. The last case has room enough; there the negative thickness must stop the
    // drawing.
    const struct { int width, height, thickness; } cases[] = { { 0, 0, 0 }, { 0, 30, 0 }, { 80, 0, 0 }, { 4, 4, 4 }, { 3, 30, 6 }, { 80, 30, -2 } };

    for (const auto& c : cases)
    {
        button.setSize (c.width, c.height);
        button.getProperties().set ("outlinethickness", c.thickness);
        button.getProperties().set ("corners", 50);
        // With a zero side the canvas is still 1 px, so a stray pixel would be seen.
        const auto image = background();
        EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), 0) << c.width << "x" << c.height << " t" << c.thickness;
    }
}

TEST (FlatButtonTitleBar, GradientContrastAndTextColourFollowTheWindowsState)
{
    FlatButtonLookAndFeel lookAndFeel;
    // The last argument keeps the window off the desktop, so it needs no display and counts as
    // inactive.
    juce::DocumentWindow window ("Title", juce::Colour (0xff303030), juce::DocumentWindow::closeButton, false);
    window.setLookAndFeel (&lookAndFeel);
    const auto bar = [&]
    {
        return LookTest::render (200, 30, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawDocumentWindowTitleBar (window, g, 200, 30, 0, 200, nullptr, true);
        });
    };

    // No contrast by default: a flat bar; an inactive window (this one is not on screen) loses 0.1.
    auto image = bar();
    // x = 190 is far from the title on the left, and rows 1 and 29 stand for the two ends of the
    // gradient. Zero contrast less 0.1 must still give a flat bar.
    EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (190, 1), juce::Colour (0xff303030), 1));
    EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (190, 29), juce::Colour (0xff303030), 1));

    lookAndFeel.titleBarContrast = 0.5f;
    image = bar();
    // 0.5 less 0.1 for the inactive window. The centre of row 29 lies at 29.5 of 30 px, so that
    // pixel has nearly, but not quite, reached this colour.
    const auto bottom = juce::Colour (0xff303030).contrasting (0.4f);
    EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (190, 29), juce::Colour (0xff303030).interpolatedWith (bottom, 29.5f / 30.0f), 3))
        << image.getPixelAt (190, 29).toDisplayString (true);

    // Title text on the left in the background's contrast for an inactive window.
    window.setColour (juce::DocumentWindow::textColourId, juce::Colours::red);
    lookAndFeel.titleBarContrast = 0.0f;
    image = bar();
    // Red under 0.4 of white: green and blue rise to 0.4 * 255 = 102, far beyond the tolerance of
    // 6 around pure red.
    const auto inactiveRed = juce::Colours::red.contrasting (0.4f);
    EXPECT_GT (FlatLookTest::spanOfColour (image, 15, inactiveRed, 6).getLength(), 0);
    EXPECT_EQ (FlatLookTest::spanOfColour (image, 15, juce::Colours::red, 6).getLength(), 0);
    EXPECT_LT (FlatLookTest::spanOfColour (image, 15, inactiveRed, 6).getStart(), 10);

    window.setLookAndFeel (nullptr);
}

TEST (FlatButtonLookAndFeelSheet, EveryDrawingRoutineAtTwoSizesMatchesTheGoldenSheet)
{
    FlatButtonLookAndFeel lookAndFeel;
    lookAndFeel.customFont = juce::Font ("DejaVu Sans", 12.0f, juce::Font::plain);
    lookAndFeel.titleBarContrast = 0.4f;

    const auto buttonCells = [&] (int width, int height)
    {
        std::vector<juce::Image> cells;
        juce::TextButton button ("Play");
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (width, height);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3a6ea5));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe8a33d));
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);

        // Normal, hovered, pressed, switched on with small corners, and outlined. The last one's
        // corners grow with the button: 20 / 3 = 6 and 36 / 3 = 12.
        const struct { bool toggled, highlighted, down; int corners, thickness; } states[] = {
            { false, false, false, 0, 0 }, { false, true, false, 0, 0 }, { false, false, true, 0, 0 },
            { true, false, false, 4, 0 }, { false, false, false, height / 3, 2 },
        };

        for (const auto& state : states)
        {
            button.setToggleState (state.toggled, juce::dontSendNotification);
            button.getProperties().set ("corners", state.corners);
            button.getProperties().set ("outlinethickness", state.thickness);
            button.getProperties().set ("outlinecolour", "ff90d0ff");
            cells.push_back (LookTest::render (width, height, [&] (juce::Graphics& g)
            {
                lookAndFeel.drawButtonBackground (g, button, {}, state.highlighted, state.down);
                lookAndFeel.drawButtonText (g, button, state.highlighted, state.down);
            }));
        }

        button.setLookAndFeel (nullptr);
        return cells;
    };

    const auto titleBar = [&] (int width, int height)
    {
        // Not on the desktop, so it is drawn as inactive: 0.4 - 0.1 leaves a contrast of 0.3.
        juce::DocumentWindow window ("Tamborn", juce::Colour (0xff505a64), 0, false);
        return LookTest::render (width, height, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawDocumentWindowTitleBar (window, g, width, height, 0, width, nullptr, false);
        });
    };

    const auto sliderCell = [&] (juce::Slider::SliderStyle style, int width, int height, bool markers)
    {
        auto slider = FlatLookTest::makeSlider (lookAndFeel, style, width, height, -1.0, 1.0);
        slider->setColour (juce::Slider::thumbColourId, juce::Colour (0xff4fc3f7));
        slider->setColour (juce::Slider::trackColourId, juce::Colour (0xffff7043));
        slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff202020));
        slider->getProperties().set ("gapmarkers", markers ? 1 : 0);
        slider->getProperties().set ("trackerbgcolour", "ff37474f");
        // The outer values go first, because JUCE keeps the value of a three-value slider between
        // them; 0.4 lies within -0.5 to 0.6 and stays as set.
        if (slider->isTwoValue() || slider->isThreeValue())
            slider->setMinAndMaxValues (-0.5, 0.6);
        slider->setValue (0.4);
        return LookTest::renderComponent (*slider);
    };

    const auto sliderCells = [&] (int scale)
    {
        return std::vector<juce::Image> {
            sliderCell (juce::Slider::LinearHorizontal, 60 * scale, 12 * scale, true),
            sliderCell (juce::Slider::LinearVertical, 12 * scale, 60 * scale, true),
            sliderCell (juce::Slider::TwoValueHorizontal, 60 * scale, 12 * scale, false),
            sliderCell (juce::Slider::TwoValueVertical, 12 * scale, 60 * scale, false),
            sliderCell (juce::Slider::ThreeValueHorizontal, 60 * scale, 12 * scale, false),
            sliderCell (juce::Slider::LinearBar, 40 * scale, 10 * scale, false),
            sliderCell (juce::Slider::Rotary, 20 * scale, 20 * scale, false),
        };
    };

    auto smallRow = buttonCells (50, 20);
    smallRow.push_back (titleBar (100, 20));
    auto largeRow = buttonCells (90, 36);
    largeRow.push_back (titleBar (180, 32));

    // Cell sizes and their order fix the size of the sheet, and matchesGolden fails on a different
    // size before it looks at pixels, so an added cell calls for a new golden file.
    const auto sheet = FlatLookTest::composeSheet ({ smallRow, sliderCells (2), largeRow, sliderCells (4) },
                                                   juce::Colour (0xff263238));
    EXPECT_TRUE (LookTest::matchesGolden (sheet, "FlatButtonLookAndFeel"));
}
