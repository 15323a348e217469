/*
 * Checks the look-and-feel's helpers one by one: telling skin files apart, reading component
 * properties, and drawing svg pictures, toggles, thumbs, ticks and tooltip text. A test either
 * compares a returned value or renders into an image and probes chosen pixels. The static helpers
 * are called without an object. The font test instead keeps one object throughout, because its
 * getters change the shared customFont and each step builds on the one before. Picture files live
 * in a PictureFiles folder that is deleted when the test ends.
 */
#include "../ChildProcess.h"
#include "TambornLookAndFeel2TestSupport.h"

using Kind = TambornLookAndFeel2::PictureKind;

TEST (TambornLookAndFeel2, PicturePathsCountOnlyWhenTheyNameAnExistingFileThatIsNotTheDocument)
{
    const LookTest::PictureFiles files;
    const auto png = files.png ("skin.png", juce::Colours::red);

    // The bare name skin.png gives none although such a file sits in the scratch folder, so names
    // are not looked up there. Upper and lower case fare alike: SONG.CSD is a document and
    // upper.PNG a png. A file that exists but is neither picture nor document, such as notes.txt,
    // gives other and not none; the group box test relies on that difference.
    const struct
    {
        juce::String path;
        Kind expected;
    } cases[] {
        { "", Kind::none },
        { "skin.png", Kind::none },
        { files.folder.getChildFile ("missing.png").getFullPathName(), Kind::none },
        { files.folder.getFullPathName(), Kind::none },
        { files.file ("song.csd", "<CsoundSynthesizer>"), Kind::none },
        { files.file ("SONG.CSD", "<CsoundSynthesizer>"), Kind::none },
        { png, Kind::png },
        { files.png ("upper.PNG", juce::Colours::red), Kind::png },
        { files.svg ("knob.svg", juce::Colours::red), Kind::svg },
        { files.file ("notes.txt", "text"), Kind::other },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TambornLookAndFeel2::pictureKind (c.path), c.expected) << c.path;
}

TEST (TambornLookAndFeel2, PropertiesReadWithDefaultsAndConversions)
{
    juce::Component component;
    auto& properties = component.getProperties();
    // Most values are stored in another type than the one read back: text for the numbers and the
    // flag, a number for the text. The readers therefore have to convert, not just fetch.
    properties.set ("count", "12");
    properties.set ("big", 1.0e300);
    properties.set ("ratio", "0.25");
    properties.set ("flag", "true");
    properties.set ("path", 5);

    EXPECT_EQ (TambornLookAndFeel2::readInteger (component, "count", 0), 12);
    EXPECT_EQ (TambornLookAndFeel2::readInteger (component, "absent", 7), 7);
    // 1.0e300 is far beyond an int, and a plain cast would be undefined in C++, so the reader has
    // to stop at the largest int.
    EXPECT_EQ (TambornLookAndFeel2::readInteger (component, "big", 0), std::numeric_limits<int>::max());
    EXPECT_DOUBLE_EQ (TambornLookAndFeel2::readDouble (component, "ratio", 1.0), 0.25);
    EXPECT_DOUBLE_EQ (TambornLookAndFeel2::readDouble (component, "absent", 0.75), 0.75);
    EXPECT_TRUE (TambornLookAndFeel2::readFlag (component, "flag", false));
    EXPECT_FALSE (TambornLookAndFeel2::readFlag (component, "absent", false));
    EXPECT_EQ (TambornLookAndFeel2::readText (component, "path"), "5");
    EXPECT_EQ (TambornLookAndFeel2::readText (component, "absent"), "");
}

TEST (TambornLookAndFeel2, SvgFilesAreStretchedOverTheAreaAndMovedByTheTransform)
{
    const LookTest::PictureFiles files;
    const auto svg = files.svg ("square.svg", juce::Colours::red);

    const auto image = LookTest::render (60, 30, [&] (juce::Graphics& g)
    {
        TambornLookAndFeel2::drawSvgImage (g, svg, 40.0f, 20.0f, juce::AffineTransform::translation (10.0f, 5.0f));
    });

    // The 10 x 10 view is stretched to 40 x 20, aspect ratio not kept, then moved by (10, 5).
    EXPECT_EQ (LookTest::differingBounds (image, image.getBounds(), juce::Colours::transparentBlack, 8),
               juce::Rectangle<int> (10, 5, 40, 20));
    // (30, 15) is the middle of the moved picture: 10 + 40 / 2 across and 5 + 20 / 2 down.
    EXPECT_TRUE (LookTest::pixelIs (image, 30, 15, juce::Colours::red));
}

TEST (TambornLookAndFeel2, SvgFilesThatCannotBeDrawnDrawNothingAndLeaveTheGraphicsAsTheyWere)
{
    const LookTest::PictureFiles files;
    // Each path fails in its own way: no path, a folder, a missing file, text that is not XML, and
    // well-formed XML whose root is not an svg element.
    const juce::String paths[] {
        "",
        files.folder.getFullPathName(),
        files.folder.getChildFile ("missing.svg").getFullPathName(),
        files.file ("broken.svg", "this is not XML <"),
        files.file ("html.svg", "<html><body/></html>"),
    };

    for (const auto& path : paths)
    {
        const auto image = LookTest::render (20, 20, [&] (juce::Graphics& g)
        {
            // The colour is set before the failing call and used after it. If the call left
            // another colour, origin or clip behind, the blue 5 x 5 square would come out changed.
            g.setColour (juce::Colours::blue);
            TambornLookAndFeel2::drawSvgImage (g, path, 20.0f, 20.0f, {});
            g.fillRect (0, 0, 5, 5);
        });

        EXPECT_EQ (LookTest::differingBounds (image, image.getBounds(), juce::Colours::transparentBlack),
                   juce::Rectangle<int> (0, 0, 5, 5)) << path;
        EXPECT_TRUE (LookTest::pixelIs (image, 2, 2, juce::Colours::blue, 0)) << path;
    }
}

TEST (TambornLookAndFeel2, RectangleTogglesFillTheirColourAndShadowOnlyWhenOff)
{
    const juce::Colour colour (0xFF2050C0);
    // The fifth argument picks the shape: true for the rectangle here, false for the round LED in
    // the next test.
    const auto on = TambornLookAndFeel2::drawToggleImage (50.0f, 30.0f, true, colour, true, 2.0f);
    const auto off = TambornLookAndFeel2::drawToggleImage (50.0f, 30.0f, false, colour, true, 2.0f);

    ASSERT_EQ (on.getBounds(), juce::Rectangle<int> (0, 0, 50, 30));
    EXPECT_TRUE (on.getFormat() == juce::Image::ARGB);

    // Away from the sheen in the top-left tenth, the body is the plain colour.
    EXPECT_TRUE (LookTest::pixelIs (on, 25, 15, colour));
    EXPECT_TRUE (LookTest::pixelIs (off, 25, 15, colour));

    // The off body reaches the right edge (0.01 + 0.99 of the width), the on body half a pixel less.
    EXPECT_LT (on.getPixelAt (49, 15).getAlpha(), 200);
    EXPECT_GE (off.getPixelAt (49, 15).getAlpha(), 250);

    // The sheen is stronger on (0.4) than off (0.2).
    EXPECT_GT (on.getPixelAt (2, 2).getBrightness(), off.getPixelAt (2, 2).getBrightness());
}

TEST (TambornLookAndFeel2, LedTogglesAreDarkenedWhenOff)
{
    const juce::Colour colour (0xFF20C040);
    const auto on = TambornLookAndFeel2::drawToggleImage (40.0f, 40.0f, true, colour, false, 2.0f);
    const auto off = TambornLookAndFeel2::drawToggleImage (40.0f, 40.0f, false, colour, false, 2.0f);

    EXPECT_EQ (on.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (LookTest::pixelIs (on, 20, 20, colour));
    // The margin of 0.1 asks for a visible darkening, not a rounding difference.
    EXPECT_LT (off.getPixelAt (20, 20).getBrightness(), on.getPixelAt (20, 20).getBrightness() - 0.1f);
    // The grey ring between the colour and the rim.
    EXPECT_TRUE (LookTest::pixelIs (on, 20, 2, juce::Colour (0xFF464646), 12));
}

TEST (TambornLookAndFeel2, PointerThumbsNeedADiameterAboveTheirOutlineAndTurnByDirection)
{
    // The thumb is always asked for at (10, 10), so a diameter of 20 spans 10 to 30 both ways and
    // leaves a margin where a pointer that turned the wrong way would show.
    const auto draw = [] (float diameter, float outline, int direction)
    {
        return LookTest::render (40, 40, [=] (juce::Graphics& g)
        {
            TambornLookAndFeel2::drawPointerThumb (g, 10.0f, 10.0f, diameter, juce::Colours::orange, outline, direction);
        });
    };

    // Equality already counts as too small: a diameter of 2 with an outline of 2 draws nothing.
    // The last check asks for more than 200 of the 400 pixels in a 20 x 20 square, since a pointer
    // does not fill its corners.
    EXPECT_EQ (LookTest::countOpaquePixels (draw (2.0f, 2.0f, 1), { 0, 0, 40, 40 }), 0);
    EXPECT_EQ (LookTest::countOpaquePixels (draw (0.8f, 0.8f, 1), { 0, 0, 40, 40 }), 0);
    EXPECT_GT (LookTest::countOpaquePixels (draw (20.0f, 0.8f, 1), { 0, 0, 40, 40 }), 200);

    // The narrow edge of the pointer faces right (1), down (2), left (3) and up (4): beside it,
    // the corners of the thumb's square stay empty, while the wide edge fills its corners.
    const struct
    {
        int direction;
        juce::Point<int> emptyCorner, filledCorner;
    } cases[] {
        { 1, { 32, 11 }, { 11, 12 } },
        { 2, { 11, 32 }, { 12, 11 } },
        { 3, { 7, 11 }, { 29, 12 } },
        { 4, { 11, 7 }, { 12, 29 } },
    };

    for (const auto& c : cases)
    {
        // The filled probes lie inside the square from 10 to 30. The empty ones lie just past it
        // on the pointed side, such as x = 32 for direction 1 and x = 7 for direction 3.
        const auto image = draw (20.0f, 0.8f, c.direction);
        EXPECT_EQ (image.getPixelAt (c.emptyCorner.x, c.emptyCorner.y).getAlpha(), 0) << c.direction;
        EXPECT_GT (image.getPixelAt (c.filledCorner.x, c.filledCorner.y).getAlpha(), 200) << c.direction;
    }
}

TEST (TambornLookAndFeel2, SphereThumbsFillAnOvalAndItsSoftShadow)
{
    const auto image = LookTest::render (40, 40, [] (juce::Graphics& g)
    {
        TambornLookAndFeel2::drawSphereThumb (g, 20.0f, 20.0f, 10.0f, 14.0f, juce::Colours::blue);
    });

    // The gradient reaches the full colour at (5, 7) in picture coordinates, before the thumb starts.
    EXPECT_TRUE (LookTest::pixelIs (image, 25, 27, juce::Colours::blue));
    const auto drawn = LookTest::differingBounds (image, image.getBounds(), juce::Colours::transparentBlack);
    // The thumb itself is 10 x 14 at (20, 20). The upper bound adds one column and one row for the
    // shadow; the lower bound gives up the outermost pixels, which may be too faint to count.
    EXPECT_TRUE (juce::Rectangle<int> (20, 20, 11, 15).contains (drawn)) << drawn.toString();
    EXPECT_TRUE (drawn.contains (juce::Rectangle<int> (21, 21, 9, 13))) << drawn.toString();
}

TEST (TambornLookAndFeel2, TickPictureIsTenPixelsSquareInItsColour)
{
    const auto tick = TambornLookAndFeel2::createTickImage (juce::Colours::green);

    EXPECT_EQ (tick.getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
    EXPECT_EQ (tick.getPixelAt (0, 0).getAlpha(), 0);
    // The wide tolerance of 60 allows for pixels that the thin stroke covers only in part.
    EXPECT_TRUE (LookTest::pixelIs (tick, 4, 8, juce::Colours::green, 60));
    EXPECT_TRUE (LookTest::pixelIs (tick, 8, 4, juce::Colours::green, 60));
    EXPECT_EQ (tick.getPixelAt (2, 2).getAlpha(), 0);
}

TEST (TambornLookAndFeel2, BaseColourFollowsFocusThenPressOrHover)
{
    const juce::Colour colour (0xFF806040);
    const auto saturated = colour.withMultipliedSaturation (1.3f);
    const auto muted = colour.withMultipliedSaturation (0.9f);

    // Two separate steps are at work. Focus picks the saturation factor, 1.3 with it and 0.9
    // without, and then a press adds a contrast of 0.2 or a hover one of 0.1. When both are set
    // the press wins: the fourth case expects 0.2, not 0.3.
    const struct
    {
        bool focus, over, down;
        juce::Colour expected;
    } cases[] {
        { false, false, false, muted },
        { true, false, false, saturated },
        { false, true, false, muted.contrasting (0.1f) },
        { false, true, true, muted.contrasting (0.2f) },
        { true, false, true, saturated.contrasting (0.2f) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TambornLookAndFeel2::createBaseColour (colour, c.focus, c.over, c.down), c.expected)
            << c.focus << c.over << c.down;

    // Saturation is capped at 1.
    EXPECT_EQ (TambornLookAndFeel2::createBaseColour (juce::Colours::red, true, false, false), juce::Colours::red);
}

TEST (TambornLookAndFeel2, TooltipTextIsCentredInBalancedLinesOfAtMost400Pixels)
{
    const auto text = juce::String::repeatedString ("word ", 60).trim();
    const auto layout = TambornLookAndFeel2::layoutTooltipText (text, juce::Colours::purple);

    EXPECT_LE (layout.getWidth(), 400.0f);
    // The test has to stop here if the text stayed on one line, because the balance check below
    // would then compare that line with itself and prove nothing.
    ASSERT_GT (layout.getNumLines(), 1);
    EXPECT_NEAR (layout.getLine (0).runs[0]->font.getHeight(), 13.0f, 0.01f);
    EXPECT_EQ (layout.getLine (0).runs[0]->colour, juce::Colours::purple);

    // Balanced lines: the last line is not a short remainder.
    const auto lastLine = layout.getLine (layout.getNumLines() - 1).getLineBoundsX();
    // If the layout is 390 wide, the last line has to be longer than 195.
    EXPECT_GT (lastLine.getLength(), 0.5f * layout.getWidth());
}

TEST (TambornLookAndFeel2, FontGettersResizeTheCustomFontAndKeepItsLastHeightAndBoldness)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::Slider slider;
    juce::Label label;
    label.setSize (100, 10);

    // A height above 900 means no custom font: the getters make their own and leave the member alone.
    EXPECT_FALSE (lookAndFeel.hasCustomFont());
    // No custom font is set yet, so the label's 8.5 comes from its own height, 10 x 0.85, and the
    // member must still hold its 999 afterwards.
    EXPECT_TRUE (lookAndFeel.getSliderPopupFont (slider).isBold());
    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 8.5f);
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 999.0f);

    // From here on the getters work on the member itself, so the order of the calls matters: the
    // popup font leaves it at 15 and bold, the label font shrinks it to 8.5, and the button font
    // brings it back to 15.
    lookAndFeel.customFont = juce::Font (juce::Font::getDefaultSerifFontName(), 14.0f, juce::Font::plain);
    EXPECT_TRUE (lookAndFeel.hasCustomFont());

    const auto popup = lookAndFeel.getSliderPopupFont (slider);
    EXPECT_FLOAT_EQ (popup.getHeight(), 15.0f);
    EXPECT_TRUE (popup.isBold());
    EXPECT_EQ (popup.getTypefaceName(), juce::Font::getDefaultSerifFontName());

    // The label font takes the label's height, and keeps the bold style the popup font added.
    const auto labelFont = lookAndFeel.getLabelFont (label);
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 8.5f);
    EXPECT_TRUE (labelFont.isBold());
    // The member must have changed along with the returned font; without that the bold style could
    // not pass from one getter to the next.
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 8.5f);
    EXPECT_TRUE (lookAndFeel.customFont.isBold());

    juce::TextButton button ("Play");
    button.setSize (100, 20);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 100).getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 15.0f);
    // The height passed in decides, not the button's own height, which stays 20: passing 100 gives
    // 15 and passing 20 gives 12.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 20).getHeight(), 12.0f);

    // Drawing button text uses the custom font as it stands, without resizing it.
    lookAndFeel.customFont.setHeight (30.0f);
    LookTest::render (100, 20, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, false, false); });
    // None of the getters above gave 30, so a resize while drawing would show.
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 30.0f);
}

TEST (TambornLookAndFeel2, SvgFilesNestedPastTheParsersBoundDrawNothingAndEndNothing)
{
    // Groups nested as deep as a few hundred kilobytes allow overflowed the parser's stack.
    const LookTest::PictureFiles files;
    const auto nested = [&files] (const juce::String& name, int depth)
    {
        return files.file (name, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                     + juce::String::repeatedString ("<g>", depth) + "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                                     + juce::String::repeatedString ("</g>", depth) + "</svg>");
    };
    // Each level adds 7 characters, 3 to open and 4 to close, so 20000 levels make about 140 KB.
    const auto deep = nested ("deep.svg", 20000);
    const auto draw = [] (const juce::String& path)
    {
        return LookTest::render (10, 10, [&path] (juce::Graphics& g) { TambornLookAndFeel2::drawSvgImage (g, path, 10.0f, 10.0f, {}); });
    };

    // The drawing runs in a child process because a stack overflow would end the process it
    // happens in, and the remaining tests with it.
    EXPECT_TRUE (holdsInChildProcess ([&] { return LookTest::countOpaquePixels (draw (deep), { 0, 0, 10, 10 }) == 0; }, 60));
    // 250 levels must still be drawn, which keeps the bound from being set so low that ordinary
    // nested pictures are lost.
    EXPECT_TRUE (LookTest::pixelIs (draw (nested ("nested.svg", 250)), 5, 5, juce::Colours::red));
}

TEST (TambornLookAndFeel2, SvgFilesAreReadAnewOnEveryPaint)
{
    const LookTest::PictureFiles files;
    // The path stays the same through the whole test while the file behind it changes, so a
    // picture cached by path would be caught.
    const auto path = files.svg ("knob.svg", juce::Colours::red);

    const auto draw = [&path]
    {
        return LookTest::render (10, 10, [&path] (juce::Graphics& g) { TambornLookAndFeel2::drawSvgImage (g, path, 10.0f, 10.0f, {}); });
    };

    EXPECT_TRUE (LookTest::pixelIs (draw(), 5, 5, juce::Colours::red));

    // Unlike png, svg writes the file again under a name already in use, which is what this step
    // needs.
    files.svg ("knob.svg", juce::Colours::blue);
    EXPECT_TRUE (LookTest::pixelIs (draw(), 5, 5, juce::Colours::blue));

    // A picture that vanished between paints is no picture.
    juce::File (path).deleteFile();
    EXPECT_EQ (TambornLookAndFeel2::pictureKind (path), TambornLookAndFeel2::PictureKind::none);
    EXPECT_EQ (LookTest::countOpaquePixels (draw(), { 0, 0, 10, 10 }), 0);
}
