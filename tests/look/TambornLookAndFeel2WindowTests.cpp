/*
 * Checks the look-and-feel methods that draw larger components: group boxes, scroll bars,
 * tooltips, alert boxes and document title bars. Each test renders into an image of the
 * component's size, then finds outline, text or thumb by its colour, so the colours are chosen to
 * stand well apart. Shapes are held to exact pixels or mixes, while text is given a few pixels of
 * play because glyph edges depend on the font. The alert box test needs a display and is skipped
 * without one.
 */
#include "TambornLookAndFeel2TestSupport.h"

namespace
{
    const juce::Colour groupFill (0xFF203040);
    const juce::Colour groupOutline (0xFFFF8000);
    const juce::Colour caption (0xFFFFFFFF);

    struct TestGroup
    {
        TestGroup (int width, int height, const juce::String& text = {})
        {
            group.setText (text);
            group.setSize (width, height);
            // The box takes its fill from the text button colour id, looked up on the group
            // itself, so that id has to be set here for groupFill to appear.
            group.setColour (juce::TextButton::buttonColourId, groupFill);
            group.setColour (juce::GroupComponent::outlineColourId, groupOutline);
            group.setColour (juce::GroupComponent::textColourId, caption);
        }

        // Every call renders afresh, so a test can change a property and simply draw again.
        juce::Image draw (juce::Justification position = juce::Justification::centredTop)
        {
            return LookTest::render (group.getWidth(), group.getHeight(), [&] (juce::Graphics& g)
            {
                // The look and feel is called directly and never attached to the group, so nothing
                // has to be detached when a TestGroup goes.
                lookAndFeel.drawGroupComponentOutline (g, group.getWidth(), group.getHeight(), group.getText(), position, group);
            });
        }

        TambornLookAndFeel2 lookAndFeel;
        juce::GroupComponent group;
    };

    bool isOutline (const juce::Image& image, int x, int y)
    {
        return LookTest::pixelIs (image, x, y, groupOutline, 4);
    }

    /** A title bar drawn into an image of its size. */
    juce::Image drawTitleBar (TambornLookAndFeel2& lookAndFeel, juce::DocumentWindow& window, int w, int h,
                              int titleSpaceX, int titleSpaceW, const juce::Image* icon = nullptr, bool onLeft = false)
    {
        // The image is kept at least one pixel each way so that a bar of height 0 still leaves a
        // row to inspect, while the bar itself is told the true h.
        return LookTest::render (juce::jmax (1, w), juce::jmax (1, h), [&] (juce::Graphics& g)
        {
            lookAndFeel.drawDocumentWindowTitleBar (window, g, w, h, titleSpaceX, titleSpaceW, icon, onLeft);
        });
    }
}

TEST (TambornLookAndFeel2Windows, GroupOutlineLineIsAtY20AsThickAsTheOutline)
{
    TestGroup group (120, 60);
    // Only the outline's thickness is set. With linethickness left out, the line across the box
    // has to take over the same 3 pixels.
    group.group.getProperties().set ("outlinethickness", 3);
    const auto image = group.draw();

    // A 3-pixel line centred on y = 20 covers rows 19 and 20 fully and half of 18 and 21.
    for (const auto y : { 19, 20 })
        EXPECT_TRUE (isOutline (image, 60, y)) << y;
    for (const auto y : { 18, 21 })
        EXPECT_TRUE (LookTest::pixelIs (image, 60, y, groupFill.interpolatedWith (groupOutline, 0.5f), 6)) << y;
    for (const auto y : { 17, 22 })
        EXPECT_TRUE (LookTest::pixelIs (image, 60, y, groupFill)) << y;

    // The line runs from x = 10 to width - 10.
    EXPECT_TRUE (isOutline (image, 11, 20));
    EXPECT_TRUE (LookTest::pixelIs (image, 8, 20, groupFill));
    // At a width of 120 the line ends at x = 110, so 111 is plain fill again.
    EXPECT_TRUE (LookTest::pixelIs (image, 111, 20, groupFill));

    // The box outline is as thick.
    EXPECT_TRUE (isOutline (image, 60, 1));
    // Along the top edge a 3-pixel outline takes rows 0 to 2, which makes row 3 the first one of
    // fill.
    EXPECT_TRUE (LookTest::pixelIs (image, 60, 3, groupFill, 4));
    EXPECT_TRUE (LookTest::pixelIs (image, 60, 40, groupFill));
}

TEST (TambornLookAndFeel2Windows, GroupLineThicknessZeroHasNoLineAndCornersComeFromTheProperty)
{
    TestGroup group (120, 60);
    group.group.getProperties().set ("linethickness", 0);
    // The probed area spans rows 10 to 49, so it takes in y = 20, where the line would be, and
    // stays clear of the box outline.
    EXPECT_FALSE (LookTest::anyPixelDiffers (group.draw(), { 10, 10, 100, 40 }, groupFill));

    // Corner size 5 by default leaves the very corner empty; 0 fills it.
    EXPECT_EQ (group.draw().getPixelAt (0, 0).getAlpha(), 0);
    group.group.getProperties().set ("cornersize", 0);
    EXPECT_GT (group.draw().getPixelAt (0, 0).getAlpha(), 250);
}

TEST (TambornLookAndFeel2Windows, GroupPicturesReplaceTheBoxAndOtherFilesDrawOnlyTheCaption)
{
    const LookTest::PictureFiles files;

    // The last two cases look alike but differ. A text file counts as a picture setting that
    // cannot be drawn, so the box is left out altogether; the csd counts as no setting, so the
    // normal box appears.
    const struct
    {
        juce::String path;
        juce::Colour centre;
        bool anyBox;
    } cases[] {
        { files.png ("group.png", juce::Colours::green), juce::Colours::green, true },
        { files.svg ("group.svg", juce::Colours::blue), juce::Colours::blue, true },
        { files.file ("group.txt", "text"), juce::Colours::transparentBlack, false },
        { files.file ("song.csd", "<CsoundSynthesizer>"), groupFill, true },
    };

    for (const auto& c : cases)
    {
        TestGroup group (120, 60, "Filter");
        group.group.getProperties().set ("imggroupbox", c.path);
        const auto image = group.draw();
        EXPECT_TRUE (LookTest::pixelIs (image, 60, 45, c.centre, 8)) << c.path;
        // Counting starts at row 25, below the caption, so that only the box or picture can add
        // pixels.
        EXPECT_EQ (LookTest::countOpaquePixels (image, { 0, 25, 120, 35 }) > 0, c.anyBox) << c.path;
        EXPECT_FALSE (LookTest::colourBounds (image, caption, 60).isEmpty()) << c.path;
    }
}

TEST (TambornLookAndFeel2Windows, GroupCaptionIsIndentedByItsJustification)
{
    TestGroup group (200, 60, "Cutoff");

    // The tolerance of 60 also takes in glyph edge pixels that are nearly, but not fully, the
    // caption's white.
    const auto captionBounds = [&group] (juce::Justification position)
    {
        const auto image = group.draw (position);
        return LookTest::colourBounds (image, caption, 60);
    };

    const auto left = captionBounds (juce::Justification::left);
    const auto right = captionBounds (juce::Justification::right);
    const auto centred = captionBounds (juce::Justification::centredTop);

    // The caption is indented by 10 at either side, which leaves 10 to 190 of the 200 pixels. The
    // play of 2 or 3 pixels allows for the blank space beside a glyph.
    EXPECT_GE (left.getX(), 10);
    EXPECT_LE (left.getX(), 12);
    EXPECT_LE (right.getRight(), 190);
    EXPECT_GE (right.getRight(), 187);
    EXPECT_NEAR (centred.getCentreX(), 100, 2);
    EXPECT_GE (centred.getY(), 5);

    // Glyphs missing from the caption's font come from a font this system has.
    EXPECT_EQ (juce::Font::getFallbackFontName(), "DejaVu Sans");
}

TEST (TambornLookAndFeel2Windows, ScrollBarThumbsAreInsetByThreeAndMetricsFollowTheBar)
{
    TambornLookAndFeel2 lookAndFeel;
    // With a black background, whatever differs from black in the renders below is the thumb.
    lookAndFeel.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::black);
    juce::ScrollBar vertical (true);
    vertical.setSize (18, 200);
    juce::ScrollBar horizontal (false);
    horizontal.setSize (300, 18);

    const auto draw = [&lookAndFeel] (juce::ScrollBar& bar, int start, int size)
    {
        return LookTest::render (bar.getWidth(), bar.getHeight(), [&] (juce::Graphics& g)
        {
            lookAndFeel.drawScrollbar (g, bar, 0, 0, bar.getWidth(), bar.getHeight(), bar.isVertical(), start, size, false, false);
        });
    };

    // A thumb of 2 is drawn 1 pixel high when vertical, and not at all when horizontal.
    EXPECT_EQ (LookTest::differingBounds (draw (vertical, 50, 2), { 0, 0, 18, 200 }, juce::Colours::black, 4),
               juce::Rectangle<int> (3, 53, 12, 1));
    EXPECT_FALSE (LookTest::anyPixelDiffers (draw (horizontal, 50, 2), { 0, 0, 300, 18 }, juce::Colours::black));

    const auto thumb = LookTest::differingBounds (draw (horizontal, 40, 62), { 0, 0, 300, 18 }, juce::Colours::black, 4);
    // The thumb starts at 40 + 3 = 43 and is 18 - 6 = 12 thick. Its length is 62 - 2 = 60, which
    // also fits the horizontal thumb of 2 above: 2 - 2 leaves nothing to draw.
    EXPECT_EQ (thumb, juce::Rectangle<int> (43, 3, 60, 12));

    // The metrics come from the bar's thickness of 18: the smallest thumb is twice that, 36, and a
    // button is 18 + 2 = 20. The horizontal bar is 300 x 18 and also gives 20, so its height is
    // used there and not its width.
    EXPECT_EQ (lookAndFeel.getMinimumScrollbarThumbSize (vertical), 36);
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 18);
    EXPECT_EQ (lookAndFeel.getScrollbarButtonSize (vertical), 20);
    EXPECT_EQ (lookAndFeel.getScrollbarButtonSize (horizontal), 20);
}

TEST (TambornLookAndFeel2Windows, TooltipsAreWhiteWithAnOutlineAndCentredText)
{
    TambornLookAndFeel2 lookAndFeel;
    lookAndFeel.setColour (juce::TooltipWindow::outlineColourId, juce::Colours::red);
    lookAndFeel.setColour (juce::TooltipWindow::textColourId, juce::Colours::blue);

    const auto image = LookTest::render (120, 24, [&] (juce::Graphics& g) { lookAndFeel.drawTooltip (g, "Cutoff", 120, 24); });
    EXPECT_TRUE (LookTest::pixelIs (image, 60, 0, juce::Colours::red));
    // (5, 12) lies inside the outline and left of the centred text, so it shows the bare
    // background.
    EXPECT_TRUE (LookTest::pixelIs (image, 5, 12, juce::Colours::white));
    const auto text = LookTest::colourBounds (image, juce::Colours::blue, 100);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getCentreX(), 60, 2);
    EXPECT_NEAR (text.getCentreY(), 12, 2);
}

TEST (TambornLookAndFeel2Windows, AlertBoxesShowTheStopSignOnlyWithAnIconAndIndentTheirText)
{
    // An alert window lays itself out against the screen as it is made.
    if (! LookTest::openDisplayIgnoringXErrors())
        GTEST_SKIP() << "no display";

    TambornLookAndFeel2 lookAndFeel;
    const juce::Colour background (0xFF52636A);

    for (const auto icon : { juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::NoIcon })
    {
        juce::AlertWindow alert ("Tamborn Message", "Message", icon);
        // The size is set after construction, replacing whatever the window chose for itself,
        // because the probes below count on 400 x 150.
        alert.setSize (400, 150);
        alert.setColour (juce::AlertWindow::textColourId, juce::Colours::yellow);
        alert.setColour (juce::AlertWindow::outlineColourId, juce::Colours::black);

        juce::AttributedString text;
        text.append ("Hello", juce::Font (15.0f), juce::Colours::yellow);
        juce::TextLayout layout;
        layout.createLayout (text, 200.0f);

        const auto image = LookTest::render (400, 150, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawAlertBox (g, alert, { 0, 10, 400, 40 }, layout);
        });

        const auto hasIcon = icon != juce::MessageBoxIconType::NoIcon;
        // The probed square ends at x = 100, before the text begins at 110, so only the sign can
        // make a difference in it.
        EXPECT_EQ (LookTest::anyPixelDiffers (image, { 20, 20, 80, 80 }, background, 4), hasIcon);
        EXPECT_EQ (! LookTest::colourBounds (image, juce::Colour (0xFFC4161C), 10).isEmpty(), hasIcon);

        const auto written = LookTest::colourBounds (image, juce::Colours::yellow, 80);
        ASSERT_FALSE (written.isEmpty());
        // The text area starts at x = 0, so 110 is the indent itself. It is checked in both
        // rounds: without an icon the text must not move left into the free space.
        EXPECT_GE (written.getX(), 110);
        EXPECT_LE (written.getX(), 112);
        EXPECT_TRUE (LookTest::pixelIs (image, 200, 0, juce::Colours::black));
        EXPECT_TRUE (LookTest::pixelIs (image, 200, 130, background));
    }
}

TEST (TambornLookAndFeel2Windows, TitleBarsKeepTheirTextInsideTheTitleSpace)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::DocumentWindow window ("Synth", juce::Colours::darkblue, juce::DocumentWindow::closeButton, false);
    window.setLookAndFeel (&lookAndFeel);
    window.setColour (juce::DocumentWindow::textColourId, juce::Colours::white);

    // A zero-high bar draws nothing.
    EXPECT_EQ (LookTest::countOpaquePixels (drawTitleBar (lookAndFeel, window, 300, 0, 10, 200), { 0, 0, 300, 1 }), 0);

    // A short title is centred in the bar.
    const auto shortTitle = LookTest::colourBounds (drawTitleBar (lookAndFeel, window, 300, 24, 10, 250),
                                                    juce::Colours::white.contrasting (0.4f), 120);
    ASSERT_FALSE (shortTitle.isEmpty());
    // 150 is the middle of the whole bar. The title space runs from 10 to 260 with its middle at
    // 135, so a title centred there would fail despite the play of 6.
    EXPECT_NEAR (shortTitle.getCentreX(), 150, 6);

    // A title wider than the space starts at titleSpaceX and is cut before its end.
    window.setName (juce::String::repeatedString ("Long title ", 10));
    // The title space runs from 40 to 40 + 180 = 220, the limits checked below.
    const auto longImage = drawTitleBar (lookAndFeel, window, 300, 24, 40, 180);
    const auto longTitle = LookTest::differingBounds (longImage, longImage.getBounds(), juce::Colours::darkblue, 40);
    ASSERT_FALSE (longTitle.isEmpty());
    EXPECT_GE (longTitle.getX(), 40);
    EXPECT_LE (longTitle.getX(), 43);
    EXPECT_LE (longTitle.getRight(), 220);

    // An icon takes room before the text: 15 pixels high (the font height), centred in 16 * 15 / 16 + 4.
    juce::Image icon (juce::Image::ARGB, 16, 16, true);
    icon.clear (icon.getBounds(), juce::Colours::red);
    window.setName ("Synth");
    const auto withIcon = drawTitleBar (lookAndFeel, window, 300, 24, 10, 250, &icon, true);
    // An inactive window draws its icon at opacity 0.6.
    const auto iconBounds = LookTest::colourBounds (withIcon, juce::Colours::darkblue.overlaidWith (juce::Colours::red.withAlpha (0.6f)), 4);
    // The icon's room is 15 + 4 = 19 pixels wide and starts at 10, so a 15-pixel icon centred in
    // it begins at 10 + 2 = 12.
    EXPECT_EQ (iconBounds.getX(), 12);
    EXPECT_EQ (iconBounds.getHeight(), 15);

    // An empty icon takes no room and divides nothing by zero.
    const juce::Image none;
    // The pointer is not null but the image has no size, so testing the pointer alone would not be
    // enough to skip the icon. The text then starts at 10, where a real icon would have pushed it
    // 19 pixels further.
    const auto emptyIcon = drawTitleBar (lookAndFeel, window, 300, 24, 10, 250, &none, true);
    const auto text = LookTest::differingBounds (emptyIcon, emptyIcon.getBounds(), juce::Colours::darkblue, 40);
    EXPECT_GE (text.getX(), 10);
    EXPECT_LE (text.getX(), 13);

    // A component points at its look and feel without owning it, so the window lets go of it
    // before the locals are destroyed.
    window.setLookAndFeel (nullptr);
}
