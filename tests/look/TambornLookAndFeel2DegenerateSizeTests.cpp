/*
 * Draws the shared routine list at sizes from 0 x 0 up to a few pixels on one look-and-feel and
 * checks that the recorded geometry stays finite. Where a routine's own drawsNothing predicate is
 * true, the image must also stay blank. Two further tests give static pictures zero or negative
 * sizes and prove that the finite check can fail.
 */
#include "TambornLookAndFeel2Routines.h"

namespace
{
    // Room on each side of the element, so that strokes spilling over its edge still land in the
    // image and are counted.
    constexpr int margin = 10;

    // 4 x 4 and 5 x 5 leave the rotary knob a radius of 2 - 2 = 0, 6 x 6 leaves 1, so both sides
    // of its limit are tried.
    const juce::Point<int> sizes[] {
        { 0, 0 }, { 0, 30 }, { 30, 0 }, { 1, 1 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 8, 40 }, { 40, 6 }, { 10, 40 }, { 9, 9 },
    };
}

TEST (TambornLookAndFeel2DegenerateSizes, EveryRoutineKeepsItsGeometryFiniteAndDrawsNothingWhereItHasNoRoom)
{
    TambornLookAndFeel2 lookAndFeel;

    for (const auto& routine : LookTest::tambornRoutines())
    {
        for (const auto size : sizes)
        {
            const auto w = size.x;
            const auto h = size.y;

            const auto checked = LookTest::renderChecked (w + 2 * margin, h + 2 * margin, [&] (juce::Graphics& g)
            {
                g.setOrigin ({ margin, margin });

                if (routine.clipToElement)
                    g.reduceClipRegion (0, 0, w, h);

                routine.draw (lookAndFeel, g, w, h);
            });

            EXPECT_TRUE (checked.geometryIsFinite) << routine.name << " at " << w << " x " << h;

            if (routine.drawsNothing (w, h))
            {
                EXPECT_EQ (LookTest::countOpaquePixels (checked.image, checked.image.getBounds()), 0)
                    << routine.name << " at " << w << " x " << h;
            }
        }
    }
}

TEST (TambornLookAndFeel2DegenerateSizes, StaticPicturesOfNoOrNegativeSizeAreEmpty)
{
    // Half a pixel each way is positive but still too small for a valid image.
    for (const auto size : { juce::Point<float> (0.0f, 10.0f), juce::Point<float> (10.0f, -3.0f), juce::Point<float> (0.5f, 0.5f) })
        for (const auto isRectangle : { false, true })
            EXPECT_FALSE (TambornLookAndFeel2::drawToggleImage (size.x, size.y, true, juce::Colours::red, isRectangle, 2.0f).isValid())
                << size.toString();

    const auto checked = LookTest::renderChecked (20, 20, [] (juce::Graphics& g)
    {
        TambornLookAndFeel2::drawPointerThumb (g, 10.0f, 10.0f, -4.0f, juce::Colours::red, 0.8f, 1);
        TambornLookAndFeel2::drawSphereThumb (g, 10.0f, 10.0f, -4.0f, 6.0f, juce::Colours::red);
        TambornLookAndFeel2::drawSvgImage (g, "/", -1.0f, 10.0f, {});
    });
    EXPECT_TRUE (checked.geometryIsFinite);
    EXPECT_EQ (LookTest::countOpaquePixels (checked.image, checked.image.getBounds()), 0);
}

TEST (TambornLookAndFeel2DegenerateSizes, TheFiniteCheckSeesANaN)
{
    const auto checked = LookTest::renderChecked (10, 10, [] (juce::Graphics& g)
    {
        g.fillRect (juce::Rectangle<float> (std::numeric_limits<float>::quiet_NaN(), 0.0f, 4.0f, 4.0f));
    });
    EXPECT_FALSE (checked.geometryIsFinite);
}
