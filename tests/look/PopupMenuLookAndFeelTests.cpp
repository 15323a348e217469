/*
 * Draws popup menu items and separators with PopupMenuLookAndFeel off screen and checks the
 * pixels. Some expectations are pictures too: expectedText paints the same words with plain JUCE
 * calls where the layout sums put them, and differingPixels compares the two. The fixture gives
 * the look four distinct colours, so a pixel tells which one was used. One test opens a real menu
 * inside a parent component and has to run the message loop after showing and after dismissing it.
 * The closing test compares a sheet of item kinds with a stored picture.
 */
#include "../processor/MessageLoop.h"
#include "FlatLookTestSupport.h"
#include "LookTestSupport.h"

#include <PopupMenuLookAndFeel.h>

namespace
{
    const juce::Colour menuBackground (0xff202830), itemText (0xffe0e0e0), highlightBackground (0xff3060c0),
                       highlightText (0xffffff00);

    struct PresetMenuFixture : public ::testing::Test
    {
        PresetMenuFixture()
        {
            lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, menuBackground);
            lookAndFeel.setColour (juce::PopupMenu::textColourId, itemText);
            lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightBackground);
            lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, highlightText);
        }

        // Draws one row that fills the whole image, and fixes what the tests do not vary: it is no
        // separator and has no icon.
        juce::Image item (int width, int height, const juce::String& text, bool active = true, bool highlighted = false,
                          bool ticked = false, bool hasSubMenu = false, const juce::Colour* colour = nullptr,
                          const juce::String& shortcut = {})
        {
            return LookTest::render (width, height, [&] (juce::Graphics& g)
            {
                lookAndFeel.drawPopupMenuItem (g, { 0, 0, width, height }, false, active, highlighted, ticked, hasSubMenu,
                                               text, shortcut, nullptr, colour);
            });
        }

        /** The text as the item should draw it: fitted, left-aligned, in a font no taller than the row allows. */
        static juce::Image expectedText (int width, int height, const juce::String& text, float fontHeight, int left, juce::Colour colour)
        {
            // The row loses 1 px on every side and 3 px more on the right: with a width of 160 and
            // a left of 17 the text box is 160 - 4 - 17 = 139 px wide and ends at 156.
            return LookTest::render (width, height, [&] (juce::Graphics& g)
            {
                g.setColour (colour);
                g.setFont (juce::Font (fontHeight));
                g.drawFittedText (text, { left, 1, width - 1 - 3 - left, height - 2 }, juce::Justification::centredLeft, 1);
            });
        }

        static int differingPixels (const juce::Image& a, const juce::Image& b)
        {
            // Walks over the size of a, so both images need the same size for the count to cover
            // them.
            int differing = 0;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    differing += FlatLookTest::sameColour (a.getPixelAt (x, y), b.getPixelAt (x, y), 2) ? 0 : 1;
            return differing;
        }

        PopupMenuLookAndFeel lookAndFeel;
    };

    /** The bounds of every lit pixel inside area. */
    juce::Rectangle<int> litBounds (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Stays empty when no pixel is lit; callers check for that before they measure.
        juce::Rectangle<int> bounds;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
        return bounds;
    }
}

// Text starts after the 1 px border and an icon strip of three quarters of the inner height,
// rounded down: 19 * 3 / 4 = 14, 28 * 3 / 4 = 21 and 22 * 3 / 4 = 16.
TEST_F (PresetMenuFixture, RowHeightLimitsTheFontAndTheIconStripSetsWhereTextStarts)
{
    // The framework's menu font is 17 px; a 21 px row allows 15, a 30 px row the full 17.
    const struct { int height; float fontHeight; int textLeft; } cases[] = { { 21, 15.0f, 1 + 14 }, { 30, 17.0f, 1 + 21 }, { 24, 17.0f, 1 + 16 } };

    for (const auto& c : cases)
    {
        const auto drawn = item (160, c.height, "Bright Pad");
        const auto expected = expectedText (160, c.height, "Bright Pad", c.fontHeight, c.textLeft, itemText);
        EXPECT_EQ (differingPixels (drawn, expected), 0) << c.height;
    }
}

TEST_F (PresetMenuFixture, TickedItemFitsItsTickIntoTheIconStripLessThreePixels)
{
    // 24 px row: r is 22 px high, the strip (22 * 3) / 4 = 16 px wide, less 3 on every side.
    const auto ticked = item (160, 24, "");
    // Without tick and text the row is empty, so whatever is lit in the next image is the tick.
    EXPECT_EQ (LookTest::countOpaquePixels (ticked, ticked.getBounds()), 0);

    const auto image = item (160, 24, "", true, false, true);
    const auto tick = litBounds (image, image.getBounds());
    ASSERT_FALSE (tick.isEmpty());
    // The strip starts at (1, 1), so 3 px less on every side gives a box at (4, 4) of 16 - 6 = 10
    // by 22 - 6 = 16.
    EXPECT_TRUE (juce::Rectangle<int> (4, 4, 10, 16).contains (tick)) << tick.toString();
    // Scaled to fit with its proportions kept, it fills the box in one direction.
    EXPECT_TRUE (tick.getWidth() >= 9 || tick.getHeight() >= 15) << tick.toString();

    // The tick's box ends at 4 + 10 = 14 and the text starts at 17, so cropping at 15 compares the
    // text alone: the tick must not move it.
    const auto withText = item (160, 24, "Init", true, false, true);
    EXPECT_EQ (differingPixels (withText.getClippedImage ({ 15, 0, 145, 24 }),
                                expectedText (160, 24, "Init", 17.0f, 17, itemText).getClippedImage ({ 15, 0, 145, 24 })), 0);
}

TEST_F (PresetMenuFixture, DisabledItemsAreDrawnAtThirtyPercent)
{
    const auto image = item (160, 24, "MMMM", false);
    // The letters have fully covered pixels, so the highest alpha shows the item's opacity: 0.3 *
    // 255 = 76.5, about 77.
    int brightest = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 160; ++x)
            brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getAlpha());
    EXPECT_NEAR (brightest, 77, 2);
}

TEST_F (PresetMenuFixture, HighlightedItemUsesTheHighlightColoursEvenWithItsOwnColour)
{
    const auto own = juce::Colours::red;
    const auto image = item (160, 24, "MMMM", true, true, false, false, &own);

    // The highlight leaves a 1 px border: columns 1 to 158 and rows 1 to 22 are filled, the corner
    // pixel stays clear.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (1, 1), highlightBackground, 0));
    EXPECT_TRUE (FlatLookTest::sameColour (image.getPixelAt (158, 22), highlightBackground, 0));
    // The whole picture is painted again by hand, so a trace of the item's own red would count as
    // a difference too.
    EXPECT_EQ (differingPixels (image, LookTest::render (160, 24, [&] (juce::Graphics& g)
    {
        g.setColour (highlightBackground);
        g.fillRect (1, 1, 158, 22);
        g.setColour (highlightText);
        g.setFont (juce::Font (17.0f));
        g.drawFittedText ("MMMM", { 17, 1, 160 - 4 - 17, 22 }, juce::Justification::centredLeft, 1);
    })), 0);

    // Not highlighted, the item's own colour wins over the menu's text colour.
    const auto plain = item (160, 24, "MMMM", true, false, false, false, &own);
    EXPECT_EQ (differingPixels (plain, expectedText (160, 24, "MMMM", 17.0f, 17, own)), 0);
}

TEST_F (PresetMenuFixture, SeparatorIsADarkRowOverALightOne)
{
    // The dark row fits height / 2 - 1 in whole numbers: 10 gives 4, 7 gives 3 - 1 = 2 and 2 gives
    // 0. A height of 1 stays at row 0 and has no room for the light row.
    const struct { int height; int darkRow; } cases[] = { { 10, 4 }, { 7, 2 }, { 2, 0 }, { 1, 0 } };

    for (const auto& c : cases)
    {
        const auto image = LookTest::render (100, c.height, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, c.height }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        });

        EXPECT_EQ (image.getPixelAt (50, c.darkRow), juce::Colour (0x33000000)) << c.height;
        if (c.darkRow + 1 < c.height)
        {
            EXPECT_EQ (image.getPixelAt (50, c.darkRow + 1), juce::Colour (0x66ffffff)) << c.height;
        }
        // Both lines stop 5 px short of either side, so they are 100 - 10 = 90 px long; a height
        // of 1 gives 90 pixels, the others 180.
        EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), juce::jmin (2, c.height - c.darkRow) * 90) << c.height;
        EXPECT_EQ (image.getPixelAt (4, c.darkRow).getAlpha(), 0);
    }
}

TEST_F (PresetMenuFixture, SubMenuArrowAndShortcutSitAtTheRightEnd)
{
    // Drawn for comparison: its text ends before x = 150, so light beyond that in the next image
    // comes from the arrow.
    const auto plain = item (200, 24, "Bank");
    const auto withArrow = item (200, 24, "Bank", true, false, false, true);
    // Arrow height 0.6 of the 17 px font's ascent, in a strip at the right edge of r.
    const auto arrow = litBounds (withArrow, { 150, 0, 50, 24 });
    EXPECT_EQ (LookTest::countOpaquePixels (plain, { 150, 0, 50, 24 }), 0);
    ASSERT_FALSE (arrow.isEmpty());
    const auto arrowHeight = 0.6f * juce::Font (17.0f).getAscent();
    // The inner area r ends at 199, and the strip cut off there is as wide as the arrow height in
    // whole pixels.
    EXPECT_EQ (arrow.getX(), 199 - (int) arrowHeight);
    // litBounds counts faint edge pixels as well, so the measured size may be off by a pixel or
    // so.
    EXPECT_NEAR ((float) arrow.getHeight(), arrowHeight, 1.5f);
    EXPECT_NEAR ((float) arrow.getWidth(), 0.6f * arrowHeight, 1.5f);

    const auto withShortcut = item (200, 24, "Bank", true, false, false, false, nullptr, "Ctrl+S");
    // Searched from 120, to give the shortcut text more room than the arrow had. Its right end is
    // expected near 200 - 1 - 3 = 196.
    const auto shortcut = litBounds (withShortcut, { 120, 0, 80, 24 });
    ASSERT_FALSE (shortcut.isEmpty());
    EXPECT_NEAR (shortcut.getRight(), 196, 2);
}

TEST_F (PresetMenuFixture, DegenerateItemsDrawNothingOutsideTheirArea)
{
    // Sizes at which taking 1 px off each side leaves very little, nothing or less than nothing.
    const juce::Point<int> sizes[] = { { 0, 0 }, { 1, 1 }, { 0, 24 }, { 100, 0 }, { 3, 3 }, { 8, 2 } };

    for (const auto size : sizes)
        for (const auto ticked : { false, true })
        {
            // A margin of 10 px around the item catches paint that leaves its area.
            const auto image = LookTest::render (size.x + 20, size.y + 20, [&] (juce::Graphics& g)
            {
                // Highlight, arrow and shortcut are switched on together, so each of them has to
                // cope with the tiny area.
                lookAndFeel.drawPopupMenuItem (g, { 10, 10, size.x, size.y }, false, true, true, ticked, true,
                                               "Preset", "Ctrl+P", nullptr, nullptr);
            });
            const auto inside = juce::Rectangle<int> (10, 10, size.x, size.y);
            // Equal counts mean that nothing lies outside; how much is drawn inside is left open.
            EXPECT_EQ (LookTest::countOpaquePixels (image, image.getBounds()), LookTest::countOpaquePixels (image, inside))
                << size.toString();
        }
}

TEST_F (PresetMenuFixture, ColumnsOfALongMenuAreTenPixelsApartOnTheBackground)
{
    EXPECT_EQ (lookAndFeel.getPopupMenuColumnSeparatorWidthWithOptions (juce::PopupMenu::Options()), 10);

    // With a parent the menu opens as a child component instead of a desktop window, so no display
    // is needed.
    juce::Component parent;
    parent.setBounds (0, 0, 800, 600);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    for (int i = 1; i <= 6; ++i)
    {
        // Ids start at 1 because JUCE uses 0 for a menu closed without a choice. The break after
        // the third item makes two columns of three.
        menu.addItem (i, "Preset " + juce::String (i));
        if (i == 3)
            menu.addColumnBreak();
    }

    // This call returns at once, so the message loop runs before the window is looked for.
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&parent).withTargetScreenArea ({ 20, 20, 1, 1 }));
    runMessageLoopFor (50);

    ASSERT_EQ (parent.getNumChildComponents(), 1);
    // A borrowed pointer: the window goes away when the menus are dismissed below and must not be
    // used after that.
    auto* window = parent.getChildComponent (0);
    std::vector<juce::Rectangle<int>> items;
    for (auto* child : window->getChildren())
        items.push_back (child->getBounds());
    // One child per item, as the column break adds none. Stopping here on a mismatch keeps
    // items[3], the first item of the second column, within bounds.
    ASSERT_EQ (items.size(), 6u);

    const auto firstColumnRight = items[0].getRight();
    EXPECT_EQ (items[3].getX(), firstColumnRight + 10);

    const auto image = LookTest::renderComponent (*window);
    // The gap is the framework's separator area: inside the window's border, which the
    // framework frames itself in a menu that has a parent component.
    const auto border = lookAndFeel.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options());
    EXPECT_FALSE (LookTest::anyPixelDiffers (image, { firstColumnRight, border, 10, image.getHeight() - 2 * border }, menuBackground, 0));
    // The items themselves are drawn in the text colour.
    EXPECT_TRUE (LookTest::anyPixelDiffers (image, items[0], menuBackground, 0));

    // The window has to be gone while the parent and the look still exist, and the message loop
    // must run for that too.
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopFor (50);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST_F (PresetMenuFixture, ItemsAndSeparatorsAtTwoRowHeightsMatchTheGoldenSheet)
{
    const auto own = juce::Colour (0xff80ff80);
    std::vector<juce::Image> columns;

    for (const auto rowHeight : { 20, 30 })
    {
        const auto width = rowHeight * 8;
        columns.push_back (LookTest::render (width, rowHeight * 8, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuBackgroundWithOptions (g, width, rowHeight * 8, juce::PopupMenu::Options());
            int y = 0;
            // Hands out the next strip and moves y down, so the order of the calls is the order on
            // the sheet. Seven full rows and a half one fill 7.5 of the 8 row heights; the rest
            // shows bare menu background.
            const auto next = [&] (int height = -1) { const juce::Rectangle<int> area (0, y, width, height < 0 ? rowHeight : height); y += area.getHeight(); return area; };

            lookAndFeel.drawPopupMenuItem (g, next(), false, true, false, false, false, "Init", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, next(), false, true, true, false, false, "Bright Pad", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, next(), false, false, false, false, false, "Protected", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, next (rowHeight / 2), true, true, false, false, false, {}, {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, next(), false, true, false, true, false, "Current", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, next(), false, true, false, false, true, "Bank", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, next(), false, true, false, false, false, "Save", "Ctrl+S", nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, next(), false, true, false, false, false, "Coloured", {}, nullptr, &own);
        }));
    }

    // Both columns form one row of the sheet, side by side: 160 x 160 and 240 x 240 px.
    EXPECT_TRUE (LookTest::matchesGolden (FlatLookTest::composeSheet ({ columns }, juce::Colour (0xff808080)), "PopupMenuLookAndFeel"));
}
