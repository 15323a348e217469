/*
 * Checks that a path widget joins the points of its number list with straight lines and paints
 * them in its colour. Two tests change the node of an open editor and read pixels at places the
 * lines must or must not cross; the third calls TambornPath::pathThrough without an editor.
 */
#include "EditorFixture.h"

#include <TambornPath.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // An empty initialiser still gives a var holding an array, which is a different case from the
    // void juce::var() tested below.
    juce::var numbers (std::initializer_list<double> values)
    {
        juce::Array<juce::var> list;
        for (auto value : values)
            list.add (value);
        return list;
    }

    // The limit is well under 255 because antialiasing blends a line's pixels with the black form.
    bool isWhite (juce::Colour pixel) { return pixel.getRed() > 100 && pixel.getGreen() > 100 && pixel.getBlue() > 100; }
}

class PathWidget : public EditorFixture {};

TEST_F (PathWidget, DrawsOneSegmentPerCompletePairAfterTheFirst)
{
    load ("form size(200, 100), colour(0, 0, 0)\n"
          "path bounds(0, 0, 100, 50), channel(\"trace\"), colour(255, 255, 255), points(10, 10, 50, 20, 90)");
    openEditor();

    // The document's points show as soon as the editor opens; the unpaired 90 adds nothing.
    auto image = snapshot();
    // (30, 15) is the middle of the line from (10, 10) to (50, 20). If 90 were paired with 0 or
    // with the last y, a second line would cross (70, 10) or (70, 20); a line from the origin
    // would cross (5, 5).
    EXPECT_TRUE (isWhite (image.getPixelAt (30, 15)));
    EXPECT_FALSE (isWhite (image.getPixelAt (70, 10)));
    EXPECT_FALSE (isWhite (image.getPixelAt (70, 20)));
    EXPECT_FALSE (isWhite (image.getPixelAt (5, 5)));

    WidgetTree::setProperty (widget ("trace"), PropertyIds::points, numbers ({ 10, 40, 90, 40 }));
    image = snapshot();
    EXPECT_TRUE (isWhite (image.getPixelAt (50, 40)));
    EXPECT_FALSE (isWhite (image.getPixelAt (30, 15)));
}

TEST_F (PathWidget, TooFewPointsOrNoListDrawNothing)
{
    const juce::var cases[] { numbers ({}), numbers ({ 10 }), numbers ({ 10, 10 }), juce::var ("10, 10, 50, 20"), juce::var() };
    const auto path = TambornPath::pathThrough (numbers ({ 10, 10, 50, 20, 90 }));
    // The unpaired 90 does not widen the bounds, which end at x 50.
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (10.0f, 10.0f, 40.0f, 10.0f));

    for (const auto& points : cases)
        EXPECT_TRUE (TambornPath::pathThrough (points).isEmpty()) << points.toString();
}

TEST_F (PathWidget, FollowsItsColour)
{
    load ("form size(200, 100), colour(0, 0, 0)\n"
          "path bounds(0, 0, 100, 50), channel(\"trace\"), colour(255, 255, 255), points(0, 25, 100, 25)");
    openEditor();

    WidgetTree::setColour ("255, 0, 0", widget ("trace"), "colour");
    const auto pixel = snapshot().getPixelAt (50, 25);
    EXPECT_GT (pixel.getRed(), 100);
    EXPECT_LT (pixel.getGreen(), 50);
}
