/*
 * Draws menu items, menu backgrounds, combo boxes and labels by calling the look-and-feel directly
 * into an image, then measures the pixels. Expected places and colours are worked out for each row
 * or box size, with small tolerances for glyph edges and antialiasing. The look-and-feel is not
 * stateless: drawing a menu with a target component stores colours in it that later draws read, so
 * the order of draws inside a test matters.
 */
#include "TambornLookAndFeel2TestSupport.h"

namespace
{
    juce::Image drawItem (TambornLookAndFeel2& lookAndFeel, const juce::PopupMenu::Item& item, bool highlighted,
                          const juce::PopupMenu::Options& options, int width = 200, int height = 24)
    {
        return LookTest::render (width, height, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, width, height }, highlighted, item, options);
        });
    }

    juce::PopupMenu::Item makeItem (const juce::String& text)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = 1;
        return item;
    }

    /** A combo box drawn with transparent fill and outline, so only its arrow shows. */
    juce::Image drawArrow (int width, int height)
    {
        TambornLookAndFeel2 lookAndFeel;
        juce::ComboBox box;
        box.setSize (width, height);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::textColourId, juce::Colours::black);

        return LookTest::render (width, height, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawComboBox (g, width, height, false, 0, 0, width, height, box);
        });
    }
}

TEST (TambornLookAndFeel2Menus, MenuColoursComeFromTheTargetAndStayForMenusWithoutOne)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::Component target;
    target.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::navy);
    target.setColour (juce::PopupMenu::textColourId, juce::Colours::yellow);

    const auto withTarget = juce::PopupMenu::Options().withTargetComponent (&target);
    const juce::PopupMenu::Options withoutTarget;

    const auto background = [&] (const juce::PopupMenu::Options& options)
    {
        return LookTest::render (50, 30, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuBackgroundWithOptions (g, 50, 30, options);
        });
    };

    EXPECT_FALSE (LookTest::anyPixelDiffers (background (withTarget), { 0, 0, 50, 30 }, juce::Colours::navy));
    // No target here, so navy has to come from what the draw in the line above stored in the
    // look-and-feel; the two lines cannot be swapped.
    EXPECT_FALSE (LookTest::anyPixelDiffers (background (withoutTarget), { 0, 0, 50, 30 }, juce::Colours::navy));

    // The highlight is the text colour at alpha 0x33, stored in the look-and-feel.
    const auto highlighted = drawItem (lookAndFeel, makeItem (""), true, withTarget);
    EXPECT_TRUE (LookTest::pixelIs (highlighted, 100, 12, juce::Colours::yellow.withAlpha ((juce::uint8) 0x33)));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colours::yellow.withAlpha ((juce::uint8) 0x33));

    // Unlike the background, the item colours do not stay: without a target the text is 0xFF282828
    // and the highlight is that colour at alpha 0x33. Pixel 195 lies to the right of the short
    // text.
    const auto untargeted = drawItem (lookAndFeel, makeItem ("Open"), true, withoutTarget);
    EXPECT_TRUE (LookTest::pixelIs (untargeted, 195, 12, juce::Colour (0x33282828)));
    EXPECT_FALSE (LookTest::colourBounds (untargeted, juce::Colour (0xFF282828), 60).isEmpty());
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colours::navy);
}

TEST (TambornLookAndFeel2Menus, ItemsPlaceTheirTextTickArrowAndShortcut)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::Component target;
    target.setColour (juce::PopupMenu::textColourId, juce::Colours::red);
    const auto options = juce::PopupMenu::Options().withTargetComponent (&target);

    auto item = makeItem ("Reverb");
    const auto plain = drawItem (lookAndFeel, item, false, options);
    const auto text = LookTest::differingBounds (plain, plain.getBounds(), juce::Colours::transparentBlack);
    ASSERT_FALSE (text.isEmpty());
    // Text starts at x = 20; the 2 extra pixels allow for the blank edge of the first glyph.
    EXPECT_GE (text.getX(), 20);
    EXPECT_LE (text.getX(), 22);
    EXPECT_LT (text.getRight(), 160);

    // The tick sits at (5, h/2 - 5), 10 x 10, in the text colour.
    item.isTicked = true;
    const auto ticked = drawItem (lookAndFeel, item, false, options);
    // Searching only columns 0 to 18 leaves out the text. With h = 24 the tick's box is at y = 12
    // - 5 = 7.
    EXPECT_TRUE (juce::Rectangle<int> (5, 7, 10, 10)
                     .contains (LookTest::differingBounds (ticked, { 0, 0, 19, 24 }, juce::Colours::transparentBlack)));
    // The red bounds take in the text as well, but that starts at 20 or later, so they reach the
    // tick's box only if the tick is red too.
    EXPECT_FALSE (LookTest::colourBounds (ticked, juce::Colours::red, 60).getIntersection ({ 5, 7, 10, 10 }).isEmpty());

    // A sub-menu with items gets a cornflower arrow ending 5 pixels before the right edge.
    item.isTicked = false;
    juce::PopupMenu subMenu;
    subMenu.addItem (2, "Hall");
    item.subMenu = std::make_unique<juce::PopupMenu> (subMenu);
    const auto arrow = LookTest::colourBounds (drawItem (lookAndFeel, item, false, options), juce::Colour (0xFF6495ED), 80);
    ASSERT_FALSE (arrow.isEmpty());
    EXPECT_GE (arrow.getX(), 185);
    EXPECT_LE (arrow.getRight(), 196);

    // An empty sub-menu under a real item id is no sub-menu.
    item.subMenu = std::make_unique<juce::PopupMenu>();
    EXPECT_TRUE (LookTest::colourBounds (drawItem (lookAndFeel, item, false, options), juce::Colour (0xFF6495ED), 80).isEmpty());

    // Shortcut text is right-justified, 8 pixels in from the right.
    item.subMenu.reset();
    item.shortcutKeyDescription = "Ctrl+R";
    // The search starts at x = 100 to pass over the item's own text. The right edge is due at 200
    // - 8 = 192, with 4 pixels to spare for the last glyph.
    const auto shortcut = LookTest::differingBounds (drawItem (lookAndFeel, item, false, options), { 100, 0, 100, 24 },
                                                     juce::Colours::transparentBlack);
    ASSERT_FALSE (shortcut.isEmpty());
    EXPECT_LE (shortcut.getRight(), 192);
    EXPECT_GE (shortcut.getRight(), 188);
}

TEST (TambornLookAndFeel2Menus, SeparatorsDrawOneLineAcrossTheMiddleOfTheRow)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;

    // Highlighting is requested, yet only the line may appear. A one-pixel line centred on y = 5
    // runs from 4.5 to 5.5 and half covers rows 4 and 5, hence two rows at half the alpha.
    const auto image = drawItem (lookAndFeel, separator, true, {}, 100, 10);
    EXPECT_EQ (LookTest::differingBounds (image, image.getBounds(), juce::Colours::transparentBlack),
               juce::Rectangle<int> (0, 4, 100, 2));
    EXPECT_TRUE (LookTest::pixelIs (image, 50, 4, juce::Colour (0x644B555A).withMultipliedAlpha (0.5f), 8));
}

TEST (TambornLookAndFeel2Menus, LongItemTextIsCutToFitFourFifthsOfTheRow)
{
    TambornLookAndFeel2 lookAndFeel;
    const auto image = drawItem (lookAndFeel, makeItem (juce::String::repeatedString ("Wide ", 30)), false, {}, 200, 20);
    const auto text = LookTest::differingBounds (image, image.getBounds(), juce::Colours::transparentBlack);
    // 20 is the text's left edge, 160 is 0.8 * 200, and 2 allows for soft glyph edges.
    EXPECT_LE (text.getRight(), 20 + 160 + 2);
}

TEST (TambornLookAndFeel2Menus, ComboArrowsSitHalfAnArrowWidthFromTheRight)
{
    // The arrow stands in the middle of a zone at the right: 15 wide in the 30-pixel box, centre
    // 30 - 7.5 = 22.5, and 20 wide in the 100-pixel one, centre 100 - 10 = 90. The head is 0.4 of
    // the zone, so 6 and 8 pixels.
    const struct
    {
        int width;
        float centreX, headWidth;
    } cases[] {
        { 30, 22.5f, 6.0f },
        { 100, 90.0f, 8.0f },
    };

    for (const auto& c : cases)
    {
        const auto image = drawArrow (c.width, 20);
        EXPECT_NEAR (LookTest::alphaCentreX (image, image.getBounds()), c.centreX, 0.3f) << c.width;

        // With no shaft the arrow is its head; the framework caps a head as long as the arrow
        // (0.4 h) at 0.8 of it, so the triangle covers half its width times 6.4 pixels.
        double coverage = 0.0;
        // Adding up alpha counts an edge pixel by its covered share, so the sum is the triangle's
        // area: 0.5 * 6 * 6.4 = 19.2 in the narrow box, 0.5 * 8 * 6.4 = 25.6 in the wide one.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < c.width; ++x)
                coverage += image.getPixelAt (x, y).getFloatAlpha();
        EXPECT_NEAR (coverage, 0.5 * c.headWidth * 6.4, 0.6) << c.width;

        // The tip is at 0.7 h.
        const auto arrow = LookTest::differingBounds (image, image.getBounds(), juce::Colours::transparentBlack, 20);
        // 0.7 * 20 = 14, and a rectangle's bottom is exclusive, so the last arrow row is 13.
        EXPECT_EQ (arrow.getBottom(), 14) << c.width;
    }
}

TEST (TambornLookAndFeel2Menus, ComboBoxFillsAndOutlinesWithItsCorners)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::ComboBox box;
    box.setSize (60, 20);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::white);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::red);

    // The button area is passed as zero, so fill and outline have to appear without it. Each call
    // draws afresh and picks up the corners property set in between.
    const auto draw = [&]
    {
        return LookTest::render (60, 20, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 60, 20, false, 0, 0, 0, 0, box); });
    };

    // Default corners of 0.1 h barely round the corner; 10 leave it empty.
    EXPECT_GT (draw().getPixelAt (0, 0).getAlpha(), 100);
    // A radius of 10 is half the height, which makes the ends semicircles and puts pixel (0, 0)
    // outside the shape. Column 20 is past the curve.
    box.getProperties().set ("corners", 10.0);
    EXPECT_EQ (draw().getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (LookTest::pixelIs (draw(), 20, 0, juce::Colours::red, 140));
    EXPECT_TRUE (LookTest::pixelIs (draw(), 20, 10, juce::Colours::white));
}

TEST (TambornLookAndFeel2Menus, ComboTextAndListTakeTheirSizesFromTheBox)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::ComboBox box;
    box.setSize (120, 24);
    box.addItem ("One", 1);
    box.addItem ("Two", 2);
    box.setSelectedId (2, juce::dontSendNotification);
    juce::Label label;
    label.setSize (100, 17);

    lookAndFeel.positionComboBoxText (box, label);
    // A box 24 high gives a label of 24 - 4 = 20, replacing the 17 set above. The font is 0.85 of
    // the box height but at most 15: 20.4 is cut to 15 here, while the box of 16 below gets 13.6.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 2, 99, 20));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 15.0f);

    // With no font size, or with 0, the row height is 20, the same as the label's after
    // positioning. Other values are taken as they are, a string being read as a number.
    const struct
    {
        juce::var fontSize;
        int expectedHeight;
    } cases[] { { {}, 20 }, { 0, 20 }, { 28, 28 }, { "16", 16 } };

    for (const auto& c : cases)
    {
        box.getProperties().set ("fontSize", c.fontSize);
        const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getStandardItemHeight(), c.expectedHeight) << c.fontSize.toString();
        EXPECT_EQ (options.getTargetComponent(), &box);
        EXPECT_EQ (options.getMinimumWidth(), 120);
        EXPECT_EQ (options.getMaximumNumColumns(), 1);
        EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
        EXPECT_EQ (options.getInitiallySelectedItemId(), 2);
    }

    // A box narrower than it is tall gives its label no width rather than a negative one.
    box.setSize (10, 16);
    lookAndFeel.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 2, 0, 12));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.6f);
}

TEST (TambornLookAndFeel2Menus, LabelsDrawTheirTextUnlessBeingEdited)
{
    TambornLookAndFeel2 lookAndFeel;
    juce::Component parent;
    parent.setSize (200, 40);
    juce::Label label ({}, "Gain");
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 100, 20);
    label.setLookAndFeel (&lookAndFeel);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::darkgrey);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::Label::outlineColourId, juce::Colours::red);
    label.setEditable (true);

    const auto draw = [&]
    {
        return LookTest::render (100, 20, [&] (juce::Graphics& g) { lookAndFeel.drawLabel (g, label); });
    };

    const auto shown = draw();
    EXPECT_TRUE (LookTest::pixelIs (shown, 50, 0, juce::Colours::red));
    EXPECT_FALSE (LookTest::colourBounds (shown, juce::Colours::white, 60).isEmpty());

    label.setEnabled (false);
    // Disabled, the outline is drawn at half alpha, so the background shows through it.
    EXPECT_TRUE (LookTest::pixelIs (draw(), 50, 0, juce::Colours::darkgrey.overlaidWith (juce::Colours::red.withAlpha (0.5f)), 3));
    label.setEnabled (true);

    // While the editor is open, drawLabel must leave the text out but keep the background and
    // outline.
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    const auto edited = draw();
    EXPECT_TRUE (LookTest::colourBounds (edited, juce::Colours::white, 60).isEmpty());
    EXPECT_TRUE (LookTest::pixelIs (edited, 50, 0, juce::Colours::red));
    EXPECT_TRUE (LookTest::pixelIs (edited, 50, 10, juce::Colours::darkgrey));
    // True discards the editor's contents, so the label's text stays as it was.
    label.hideEditor (true);

    // JUCE expects no component to refer to a look-and-feel that is being destroyed, so the link
    // is cut first.
    label.setLookAndFeel (nullptr);
}
