/*
 * Samples snapshots of two widgets that draw a fixed picture. The form is magenta, so a pixel the
 * picture leaves open is easy to tell from a drawn one, and brightness limits allow for shading
 * where no exact colour is expected.
 */
#include "EditorFixture.h"

#include <TambornPort.h>
#include <TambornScrew.h>

namespace
{
    // Magenta itself gives 510 / 3 = 170, so the ring's check for more than 170 fails on a bare
    // form.
    int brightness (juce::Colour pixel) { return (pixel.getRed() + pixel.getGreen() + pixel.getBlue()) / 3; }
}

class FixedPicture : public EditorFixture {};

TEST_F (FixedPicture, APortIsADarkSocketWithALightRingAndABlackCentre)
{
    load ("form size(200, 200), colour(255, 0, 255)\n"
          "cvinput bounds(0, 0, 100, 100), channel(\"in\")\n"
          "cvoutput bounds(100, 0, 100, 100), channel(\"out\")");
    auto& editor = openEditor();
    ASSERT_NE (dynamic_cast<TambornPort*> (editor.findComponentByName ("out")), nullptr);
    const auto image = snapshot();

    // Input and output share one picture, so the same offsets from each centre must hold for both.
    for (const int left : { 0, 100 })
    {
        EXPECT_EQ (image.getPixelAt (left + 50, 50), juce::Colour (0, 0, 0)) << left;
        EXPECT_GT (brightness (image.getPixelAt (left + 50, 50 - 29)), 170) << left;
        EXPECT_LT (brightness (image.getPixelAt (left + 50, 50 - 38)), 80) << left;
        // Outside the disc the form shows.
        EXPECT_EQ (image.getPixelAt (left + 1, 1), juce::Colour (255, 0, 255)) << left;
    }
}

TEST_F (FixedPicture, AScrewIsStretchedToTheWidgetIgnoringItsProportions)
{
    // With its proportions kept, a round head would be 20 pixels wide in the middle, and the rim
    // checks at x 2 and 57 would meet the form.
    load ("form size(200, 100), colour(255, 0, 255)\n"
          "screw bounds(0, 0, 60, 20), channel(\"screw\")");
    auto& editor = openEditor();
    ASSERT_NE (dynamic_cast<TambornScrew*> (editor.findComponentByName ("screw")), nullptr);
    const auto image = snapshot();

    // The round head spans the whole width: its dark rim at the left and right edges.
    EXPECT_LT (brightness (image.getPixelAt (2, 10)), 100);
    EXPECT_LT (brightness (image.getPixelAt (57, 10)), 100);
    // The light head between the rim and the slot.
    EXPECT_GT (brightness (image.getPixelAt (12, 10)), 150);
    EXPECT_EQ (image.getPixelAt (61, 10), juce::Colour (255, 0, 255));
}
