/*
 * Tests how TambornLookAndFeel2 draws push buttons and toggles, by calling its drawing methods on
 * blank images and checking pixels. TestButton pairs a fresh look-and-feel with one button; a test
 * changes the button's state, colours or properties and then renders it. Picture skins come from
 * three path properties, and the drawn body is the fallback when a skin is incomplete. Text
 * placement, disabled opacity and shape are checked as well. The last two tests cover drawing many
 * toggles with one look-and-feel and drawing a huge toggle within a memory limit, for which a
 * child process is used.
 */
#include "../BoundedChild.h"
#include "../ChildProcess.h"
#include "TambornLookAndFeel2TestSupport.h"

namespace
{
    // The channels are 210, 140 and 70, multiples of 7, so darkening by 0.71428573 gives exactly
    // 150, 100 and 50.
    const juce::Colour body (0xFFD28C46);
    const juce::Colour bodyOn (0xFF46A0D2);
    const juce::Colour textOff (0xFFFFFF00);
    const juce::Colour textOn (0xFF00FFFF);

    // Works for TextButton and ToggleButton alike. Both get their colours under the TextButton
    // ids, because that is where the look-and-feel reads them for toggles too. The look-and-feel
    // is never set on the button; the helpers call it directly.
    template <typename ButtonType>
    struct TestButton
    {
        TestButton (int width, int height, const juce::String& text = {})
        {
            button.setButtonText (text);
            button.setColour (juce::TextButton::buttonColourId, body);
            button.setColour (juce::TextButton::buttonOnColourId, bodyOn);
            button.setColour (juce::TextButton::textColourOffId, textOff);
            button.setColour (juce::TextButton::textColourOnId, textOn);
            button.setSize (width, height);
        }

        // Mouse state is passed in as arguments, so no mouse events are needed. The background
        // colour argument is black on purpose: the tests expect the button's own colours, and
        // using the argument would make them fail.
        juce::Image background (bool highlighted = false, bool down = false)
        {
            return LookTest::render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
            {
                lookAndFeel.drawButtonBackground (g, button, juce::Colours::black, highlighted, down);
            });
        }

        juce::Image toggle()
        {
            return LookTest::render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
            {
                lookAndFeel.drawToggleButton (g, button, false, false);
            });
        }

        // The values are file paths. Without a third argument the over path is set to an empty
        // string, which counts as having no over picture.
        void setSkin (const juce::String& on, const juce::String& off, const juce::String& over = {})
        {
            button.getProperties().set ("imgbuttonon", on);
            button.getProperties().set ("imgbuttonoff", off);
            button.getProperties().set ("imgbuttonover", over);
        }

        TambornLookAndFeel2 lookAndFeel;
        ButtonType button;
    };
}

TEST (TambornLookAndFeel2Buttons, PngSkinsFollowTheStateAndTheMouseFallsBackToTheOffPicture)
{
    const LookTest::PictureFiles files;
    TestButton<juce::TextButton> push (40, 20);
    const auto on = files.png ("on.png", juce::Colours::red);
    const auto off = files.png ("off.png", juce::Colours::blue);
    const auto over = files.png ("over.png", juce::Colours::green);

    push.setSkin (on, off, over);
    EXPECT_TRUE (LookTest::pixelIs (push.background(), 20, 10, juce::Colours::blue));
    EXPECT_TRUE (LookTest::pixelIs (push.background (true), 20, 10, juce::Colours::green));
    // The 8 x 8 picture is stretched over the whole button.
    EXPECT_FALSE (LookTest::anyPixelDiffers (push.background(), { 0, 0, 40, 20 }, juce::Colours::blue, 8));

    // The on state wins over the mouse: even highlighted, the button shows the on picture and not
    // the over picture.
    push.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (LookTest::pixelIs (push.background (true), 20, 10, juce::Colours::red));

    push.button.setToggleState (false, juce::dontSendNotification);
    // An empty path, a folder and a file that does not exist are all unusable as the over picture,
    // and each must fall back to the off picture.
    for (const auto& unusable : { juce::String(), files.folder.getFullPathName(), files.folder.getChildFile ("gone.png").getFullPathName() })
    {
        push.setSkin (on, off, unusable);
        EXPECT_TRUE (LookTest::pixelIs (push.background (true), 20, 10, juce::Colours::blue)) << unusable;
    }
}

TEST (TambornLookAndFeel2Buttons, SvgSkinsAreDrawnOverTheButton)
{
    const LookTest::PictureFiles files;
    TestButton<juce::TextButton> push (40, 20);
    push.setSkin (files.svg ("on.svg", juce::Colours::red), files.svg ("off.svg", juce::Colours::blue),
                  files.svg ("over.svg", juce::Colours::green));

    // The whole area is compared, so the SVG must fill the 40 x 20 button without leaving margins.
    EXPECT_FALSE (LookTest::anyPixelDiffers (push.background(), { 0, 0, 40, 20 }, juce::Colours::blue, 2));
    EXPECT_TRUE (LookTest::pixelIs (push.background (true), 20, 10, juce::Colours::green));
    push.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (LookTest::pixelIs (push.background (true), 20, 10, juce::Colours::red));
}

TEST (TambornLookAndFeel2Buttons, HalfASkinOrAMixedSkinIsNoSkin)
{
    const LookTest::PictureFiles files;
    const auto png = files.png ("on.png", juce::Colours::red);
    const auto svg = files.svg ("off.svg", juce::Colours::blue);
    const auto missing = files.folder.getChildFile ("off.png").getFullPathName();
    // This file exists but is not a picture, so a check for existence alone would not be enough to
    // reject it.
    const auto document = files.file ("song.csd", "<CsoundSynthesizer>");

    // Reference picture of a button without skin properties, to which the half skins must be
    // identical pixel by pixel.
    TestButton<juce::TextButton> plain (40, 20);
    const auto drawn = plain.background();

    // An off picture that is missing or is the document: the drawn button, not half a skin.
    for (const auto& off : { missing, document })
    {
        TestButton<juce::TextButton> push (40, 20);
        push.setSkin (png, off);
        EXPECT_EQ (LookTest::countDifferingPixels (push.background(), drawn), 0) << off;

        TestButton<juce::ToggleButton> toggle (40, 20);
        TestButton<juce::ToggleButton> plainToggle (40, 20);
        toggle.setSkin (png, off);
        EXPECT_EQ (LookTest::countDifferingPixels (toggle.toggle(), plainToggle.toggle()), 0) << off;
    }

    // Both exist but of two kinds: no background at all, while the toggle still draws its text.
    TestButton<juce::TextButton> push (40, 20);
    push.setSkin (png, svg);
    EXPECT_EQ (LookTest::countOpaquePixels (push.background(), { 0, 0, 40, 20 }), 0);

    // Needs text and extra width: the toggle's square is 20 px and its text starts 5 px after it,
    // at x = 25. The first 25 columns must therefore stay empty, while text pixels appear to the
    // right.
    TestButton<juce::ToggleButton> toggle (120, 20, "Mixed");
    toggle.setSkin (png, svg);
    const auto image = toggle.toggle();
    EXPECT_EQ (LookTest::countOpaquePixels (image, { 0, 0, 25, 20 }), 0);
    EXPECT_GT (LookTest::countOpaquePixels (image, { 25, 0, 95, 20 }), 20);
}

TEST (TambornLookAndFeel2Buttons, DrawnButtonsShadowAndShineOnlyWhenUp)
{
    TestButton<juce::TextButton> push (100, 40);
    const auto up = push.background (false, false);
    const auto down = push.background (false, true);

    // The shadows reach 0.04 + 0.95 of the size; the pressed body stops at 0.95.
    EXPECT_GT (up.getPixelAt (97, 20).getAlpha(), 100);
    // With a width of 100 the shadow ends at 99 and the pressed body at 95, so x = 97 lies in the
    // shadow only.
    EXPECT_EQ (down.getPixelAt (97, 20).getAlpha(), 0);

    // The sheen in the top-left corner is fainter when pressed.
    EXPECT_GT (up.getPixelAt (10, 2).getPerceivedBrightness(), down.getPixelAt (10, 2).getPerceivedBrightness() + 0.03f);

    // Past the gradient's end at (0.5w, 0.5h) the body is its colour darkened by 0.71428573, truncated:
    // channels that are multiples of 7 land on whole numbers only with that exact factor.
    EXPECT_TRUE (LookTest::pixelIs (up, 80, 32, juce::Colour (150, 100, 50), 0)) << up.getPixelAt (80, 32).toString();

    push.button.setToggleState (true, juce::dontSendNotification);
    const auto on = push.background();
    // The same darkening applies to the on colour: 70, 160 and 210 become 50, 114 (from 114.29)
    // and 150. The point (80, 32) is again past the gradient's end at (50, 20).
    EXPECT_TRUE (LookTest::pixelIs (on, 80, 32, juce::Colour ((juce::uint8) (0x46 * 0.71428573f),
                                                              (juce::uint8) (0xA0 * 0.71428573f),
                                                              (juce::uint8) (0xD2 * 0.71428573f)), 0));
}

TEST (TambornLookAndFeel2Buttons, ButtonTextIsIndentedAndSkippedWhenThereIsNoRoom)
{
    TestButton<juce::TextButton> push (100, 30, "Play");
    // Captures the button by reference, so a later setEnabled affects the next drawing.
    const auto draw = [&push] (bool down)
    {
        return LookTest::render (push.button.getWidth(), push.button.getHeight(), [&] (juce::Graphics& g)
        {
            push.lookAndFeel.drawButtonText (g, push.button, false, down);
        });
    };

    const auto text = LookTest::colourBounds (draw (false), textOff, 120);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getCentreX(), 50, 2);
    EXPECT_GE (text.getY(), 4);

    // Disabled text is drawn at half alpha.
    push.button.setEnabled (false);
    EXPECT_TRUE (LookTest::colourBounds (draw (false), textOff, 60).isEmpty());
    // Together with the line before, this shows that the text has become fainter and has not
    // simply vanished.
    EXPECT_FALSE (LookTest::colourBounds (draw (false), textOff.withAlpha (0.5f), 60).isEmpty());

    // At a width of 10 the indents leave no room for text, so nothing may be drawn, not even a
    // squeezed glyph.
    TestButton<juce::TextButton> narrow (10, 30, "Play");
    const auto nothing = LookTest::render (10, 30, [&] (juce::Graphics& g)
    {
        narrow.lookAndFeel.drawButtonText (g, narrow.button, false, true);
    });
    EXPECT_EQ (LookTest::countOpaquePixels (nothing, nothing.getBounds()), 0);
}

TEST (TambornLookAndFeel2Buttons, TogglesAreAsWideAsTheButtonWithoutTextAndSquareWithIt)
{
    TestButton<juce::ToggleButton> bare (100, 20);
    const auto bareImage = bare.toggle();
    // Without text the body spans the full width, so even x = 90 is opaque.
    EXPECT_GT (bareImage.getPixelAt (90, 10).getAlpha(), 200);

    TestButton<juce::ToggleButton> labelled (100, 20, "Hold");
    const auto labelledImage = labelled.toggle();
    EXPECT_GT (labelledImage.getPixelAt (10, 10).getAlpha(), 200);
    // With text the body is a square as wide as the button is high, here x 0 to 19, followed by a
    // gap of 5 px.
    EXPECT_EQ (LookTest::countOpaquePixels (labelledImage, { 20, 0, 5, 20 }), 0);

    const auto text = LookTest::colourBounds (labelledImage, textOff, 100);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_GE (text.getX(), 25);
    // The text area starts at 25; two more pixels are allowed for the blank space a glyph may have
    // on its left.
    EXPECT_LE (text.getX(), 27);

    // The body opacity follows the colour's alpha.
    TestButton<juce::ToggleButton> faint (20, 20);
    faint.button.setColour (juce::TextButton::buttonColourId, body.withAlpha (0.5f));
    // Half of 255 is about 128; the margin of 3 allows for rounding when layers are blended.
    EXPECT_NEAR (faint.toggle().getPixelAt (10, 10).getAlpha(), 128, 3);
}

TEST (TambornLookAndFeel2Buttons, ToggleShapeAndCornersComeFromProperties)
{
    TestButton<juce::ToggleButton> led (30, 30);
    TestButton<juce::ToggleButton> box (30, 30);
    // "shape" set to true selects the rectangle; without the property the toggle is drawn as an
    // LED. "corners" only matters for the box here.
    box.button.getProperties().set ("shape", true);
    box.button.getProperties().set ("corners", 0);

    // An LED leaves the corners empty; a square-cornered box fills them (with its shadow when off).
    EXPECT_EQ (led.toggle().getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_GT (box.toggle().getPixelAt (1, 1).getAlpha(), 200);

    box.button.setToggleState (true, juce::dontSendNotification);
    // Unlike the push button's darkened body, the centre of the toggle that is on shows the plain
    // on colour.
    EXPECT_TRUE (LookTest::pixelIs (box.toggle(), 15, 15, bodyOn));
}

TEST (TambornLookAndFeel2Buttons, DisabledToggleTextIsDrawnAtHalfOpacity)
{
    TestButton<juce::ToggleButton> toggle (100, 20, "Hold");
    const auto enabled = toggle.toggle();
    toggle.button.setEnabled (false);
    const auto disabled = toggle.toggle();

    // Looks for the highest alpha from x = 25 on, past the body and the gap, so that only text
    // counts. The maximum is used because the smoothed edges of glyphs are partly transparent even
    // at full opacity.
    const auto strongest = [] (const juce::Image& image)
    {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 25; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    EXPECT_EQ (strongest (enabled), 255);
    // Half of 255, give or take rounding.
    EXPECT_NEAR (strongest (disabled), 128, 2);
}

TEST (TambornLookAndFeel2Buttons, TogglesDrawnOneAfterAnotherEachShowTheirOwnSizeStateColourAndShape)
{
    // One look-and-feel paints toggles that differ in one thing at a time, then the first again;
    // each must match the same toggle drawn by a look-and-feel that has drawn nothing before.
    TestButton<juce::ToggleButton> shared (30, 20);

    // Each row after the first changes one value of the first: state, colour, shape, corners,
    // width, height. The last repeats the first. If, for example, a picture were reused without
    // regard to corners, row five would show corners of 2 where the fresh toggle has 8.
    const struct
    {
        int width, height;
        bool on;
        juce::Colour colour;
        bool rectangle;
        int corners;
    } cases[] {
        { 30, 20, false, body, true, 2 },
        { 30, 20, true, body, true, 2 },
        { 30, 20, false, juce::Colours::green, true, 2 },
        { 30, 20, false, body, false, 2 },
        { 30, 20, false, body, true, 8 },
        { 40, 20, false, body, true, 2 },
        { 30, 25, false, body, true, 2 },
        { 30, 20, false, body, true, 2 },
    };

    for (const auto& c : cases)
    {
        // Made anew on each pass, so its look-and-feel has no earlier drawing to carry over, while
        // the shared one keeps what it has gathered.
        TestButton<juce::ToggleButton> fresh (c.width, c.height);
        // Both buttons get the same settings, so a difference in the pictures can only come from
        // what was drawn before.
        for (auto* button : { &shared.button, &fresh.button })
        {
            button->setSize (c.width, c.height);
            button->setToggleState (c.on, juce::dontSendNotification);
            button->setColour (juce::TextButton::buttonColourId, c.colour);
            button->getProperties().set ("shape", c.rectangle);
            button->getProperties().set ("corners", c.corners);
        }

        const auto drawn = shared.toggle();
        EXPECT_EQ (LookTest::countDifferingPixels (drawn, fresh.toggle()), 0)
            << c.width << "x" << c.height << " on " << c.on << " colour " << c.colour.toString() << " rectangle "
            << c.rectangle << " corners " << c.corners;
    }
}

TEST (TambornLookAndFeel2Buttons, AHugeToggleIsDrawnFromAPictureOfBoundedSize)
{
    // An 8192 px square toggle, drawn into a small corner: a full-size picture would take
    // 256 MB, more than the child process has left.
    const auto drawsInLittleMemory = []
    {
        // 8192 x 8192 pixels of 4 bytes each make the 256 MB.
        TestButton<juce::ToggleButton> huge (8192, 8192);
        huge.button.setToggleState (true, juce::dontSendNotification);

        // Set after the button exists, so the limit covers what the drawing itself needs. If it
        // cannot be set, the check fails, since a pass would prove nothing.
        if (! limitAddressSpaceToCurrentPlus (128))
            return false;

        const auto corner = LookTest::render (100, 100, [&] (juce::Graphics& g)
        {
            // Moves the toggle so that its centre at 4096 falls on pixel 50 of the small image
            // (4096 - 4046 = 50).
            g.addTransform (juce::AffineTransform::translation (-4046.0f, -4046.0f));
            huge.lookAndFeel.drawToggleButton (g, huge.button, false, false);
        });

        // The middle of the toggle shows its on colour.
        return corner.getPixelAt (50, 50).getRed() > 0 && corner.getPixelAt (50, 50) == corner.getPixelAt (40, 60);
    };

    // A sanitizer that reserves shadow memory takes up address space of its own, so a limit on it
    // would say nothing about the drawing.
    if (BoundedChild::reservesShadowMemory)
        GTEST_SKIP() << "the address space is the sanitizer's";

    // The limit applies to a whole process, so it is set in a child and leaves the other tests
    // alone.
    EXPECT_TRUE (holdsInChildProcess (drawsInLittleMemory, 60));
}
