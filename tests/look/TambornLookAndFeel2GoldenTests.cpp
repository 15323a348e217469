/*
 * Lays the shared routine list out in one image, each routine small and large side by side on a
 * dark ground, and compares that image with the stored sheet; list order, sizes and gaps all fix
 * where a cell lands.
 */
#include "TambornLookAndFeel2Routines.h"

namespace
{
    constexpr int gap = 8;
    constexpr int sheetWidth = 900;

    /** Every routine at its small and large size, side by side, the cells flowing in rows. */
    juce::Image drawSheet()
    {
        TambornLookAndFeel2 lookAndFeel;
        // The pointers stay valid because tambornRoutines returns a static list.
        std::vector<std::pair<juce::Rectangle<int>, const LookTest::Routine*>> cells;
        int x = gap, y = gap, rowHeight = 0;

        for (const auto& routine : LookTest::tambornRoutines())
        {
            const auto cellWidth = routine.smallSize.x + gap + routine.largeSize.x;
            const auto cellHeight = juce::jmax (routine.smallSize.y, routine.largeSize.y);

            // After five cells x is 868; the sixth is 72 wide, 868 + 72 + 8 = 948 passes 900, so
            // it starts a row at y = 8 + 160 + 16 = 184.
            if (x + cellWidth + gap > sheetWidth)
            {
                x = gap;
                y += rowHeight + 2 * gap;
                rowHeight = 0;
            }

            cells.push_back ({ { x, y, cellWidth, cellHeight }, &routine });
            x += cellWidth + 3 * gap;
            rowHeight = juce::jmax (rowHeight, cellHeight);
        }

        return LookTest::render (sheetWidth, y + rowHeight + gap, [&] (juce::Graphics& g)
        {
            for (const auto& [cell, routine] : cells)
            {
                for (const auto size : { routine->smallSize, routine->largeSize })
                {
                    const auto left = size == routine->smallSize ? cell.getX() : cell.getX() + routine->smallSize.x + gap;
                    // Restores origin and clip after each picture; otherwise the origins would add
                    // up.
                    const juce::Graphics::ScopedSaveState state (g);
                    g.setOrigin ({ left, cell.getY() });
                    g.reduceClipRegion (0, 0, size.x, size.y);
                    routine->draw (lookAndFeel, g, size.x, size.y);
                }
            }
        }, juce::Colour (0xFF2A2D33));
    }
}

TEST (TambornLookAndFeel2Golden, EveryRoutineAtTwoSizesMatchesTheSheet)
{
    EXPECT_TRUE (LookTest::matchesGolden (drawSheet(), "TambornLookAndFeel2"));
}
