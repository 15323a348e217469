/*
 * Shows image and line widgets on a black form and checks what they draw, mostly by one pixel near
 * the middle of the widget. Pictures come in as file names or as Base64 text through the same
 * property, and the green shape is what remains when neither gives a picture. Most tests open the
 * widget through openImage, change its node and take a new snapshot. The others cover clicks, the
 * layout of child widgets, popup windows and shader text.
 */
#include "EditorFixture.h"
#include "MessageLoop.h"
#include "PictureFiles.h"

#include <TambornImage.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // Ends with a line break so that widget lines can be appended directly.
    const juce::String form = "form size(200, 200), colour(0, 0, 0)\n";
    const juce::Colour shapeColour (0, 255, 0);
    // Covers x 10 to 109 and y 10 to 89. Without an outline, pixels close to the edge show the
    // shape or picture too.
    const juce::String shapeLine = "image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), outlineThickness(0)";
}

class Image : public EditorFixture
{
protected:
    // Loads the lines under the common form and opens the editor. The reference belongs to that
    // editor's component and is valid only until closeEditor.
    TambornImage& openImage (const juce::String& lines)
    {
        load (form + lines);
        auto* image = dynamic_cast<TambornImage*> (openEditor().findComponentByName ("pic"));
        EXPECT_NE (image, nullptr);
        return *image;
    }

    // The middle of shapeLine's bounds: 10 + 100 / 2 and 10 + 80 / 2. Each call takes a new
    // snapshot, so it shows the state after the latest change.
    juce::Colour centre() { return snapshot().getPixelAt (60, 50); }
};

TEST_F (Image, ABase64PictureChangedToAnotherTextShowsTheNewPicture)
{
    openImage (shapeLine + ", file(\"" + PictureFiles::solidPngBase64 (juce::Colour (255, 0, 0)) + "\")");
    EXPECT_EQ (centre(), juce::Colour (255, 0, 0));

    WidgetTree::setString (widget ("pic"), PropertyIds::file, PictureFiles::solidPngBase64 (juce::Colour (0, 0, 255)));
    EXPECT_EQ (centre(), juce::Colour (0, 0, 255));

    // Back to the first text, now answered from the cache.
    WidgetTree::setString (widget ("pic"), PropertyIds::file, PictureFiles::solidPngBase64 (juce::Colour (255, 0, 0)));
    EXPECT_EQ (centre(), juce::Colour (255, 0, 0));

    // Base64 that decodes to no picture leaves the shape.
    WidgetTree::setString (widget ("pic"), PropertyIds::file, "AAAAAAAA");
    EXPECT_EQ (centre(), shapeColour);
}

TEST_F (Image, PictureFilesThatCannotBeShownDrawTheShape)
{
    PictureFiles::writeSolidPng (scratch.folder.getChildFile ("red.png"), juce::Colour (255, 0, 0));
    scratch.write ("empty.png", "");
    scratch.write ("text.png", "no picture here");
    scratch.write ("empty.svg", "");
    scratch.write ("blue.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                               "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    // A folder with a picture's name: it exists, yet cannot be read as a file.
    scratch.folder.getChildFile ("folder.png").createDirectory();
    // Both files hold the same blue picture, so only the names can make a difference. "pic/blue"
    // has 8 characters, a multiple of four, all from the Base64 alphabet; "pic/bluepng" has 11,
    // which is no complete Base64 text.
    PictureFiles::writeSolidPng (scratch.folder.getChildFile ("pic/blue"), juce::Colour (0, 0, 255));
    PictureFiles::writeSolidPng (scratch.folder.getChildFile ("pic/bluepng"), juce::Colour (0, 0, 255));

    const std::pair<const char*, juce::Colour> cases[] {
        { "red.png", juce::Colour (255, 0, 0) },
        { "blue.svg", juce::Colour (0, 0, 255) },
        { "missing.png", shapeColour },
        { "missing.svg", shapeColour },
        { "empty.png", shapeColour },
        { "empty.svg", shapeColour },
        { "text.png", shapeColour },
        { "folder.png", shapeColour },
        // Eight letters and a slash read as Base64 data, which is no picture; nine do not.
        { "pic/blue", shapeColour },
        { "pic/bluepng", juce::Colour (0, 0, 255) },
    };

    for (const auto& [file, shown] : cases)
    {
        openImage (shapeLine + ", file(\"" + file + "\")");
        EXPECT_EQ (centre(), shown) << file;
        closeEditor();
    }
}

TEST_F (Image, ShapesCropsAndInlineSvgOnTop)
{
    auto& image = openImage (shapeLine + ", shape(\"ellipse\")");
    auto frame = snapshot();
    EXPECT_EQ (frame.getPixelAt (60, 50), shapeColour);
    // One pixel inside the corner of the bounds but outside the ellipse, so the form's black
    // shows.
    EXPECT_EQ (frame.getPixelAt (11, 11), juce::Colour (0, 0, 0));

    // A 2 x 1 picture, left half red, right half blue; the crop takes the right half only.
    juce::Image halves (juce::Image::ARGB, 2, 1, true);
    halves.setPixelAt (0, 0, juce::Colour (255, 0, 0));
    halves.setPixelAt (1, 0, juce::Colour (0, 0, 255));
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (halves, png);
    auto node = widget ("pic");
    // The crop starts at column 1 and so leaves out the red column 0. Setting it before the
    // picture means the first drawing is already cropped.
    WidgetTree::setNumber (node, PropertyIds::cropX, 1.0f);
    WidgetTree::setString (node, PropertyIds::file, juce::Base64::toBase64 (png.getData(), png.getDataSize()));
    // Close to the left edge, where the uncropped picture would be red.
    EXPECT_EQ (snapshot().getPixelAt (15, 50), juce::Colour (0, 0, 255));

    // A crop width of 0 stands for the picture's own width, clipped by the framework.
    WidgetTree::setNumber (node, PropertyIds::cropX, 0.0f);
    // Now both columns are stretched over the 100 pixels and meet at x = 60: 15 lies in the red
    // half, 105 in the blue one.
    EXPECT_EQ (snapshot().getPixelAt (15, 50), juce::Colour (255, 0, 0));
    EXPECT_EQ (snapshot().getPixelAt (105, 50), juce::Colour (0, 0, 255));

    // Inline SVG: one unit is one pixel of the widget, over the picture.
    WidgetTree::setString (node, PropertyIds::svgElement, "<rect x=\"40\" y=\"30\" width=\"20\" height=\"20\" fill=\"#ffff00\"/>");
    // The view box takes the component's size, 100 x 80, which is what makes a unit one pixel. The
    // rectangle at (40, 30) therefore covers x 50 to 69 and y 40 to 59 of the form; (60, 50) is
    // inside it and (15, 50) is not.
    EXPECT_EQ (image.svgText, "<svg viewBox=\"0 0 100.0 80.0\"><rect x=\"40\" y=\"30\" width=\"20\" height=\"20\" fill=\"#ffff00\"/>\n</svg>");
    frame = snapshot();
    EXPECT_EQ (frame.getPixelAt (60, 50), juce::Colour (255, 255, 0));
    EXPECT_EQ (frame.getPixelAt (15, 50), juce::Colour (255, 0, 0));

    // Inline SVG that does not parse adds nothing.
    WidgetTree::setString (node, PropertyIds::svgElement, "<rect x=");
    EXPECT_EQ (snapshot().getPixelAt (15, 50), juce::Colour (255, 0, 0));
}

TEST_F (Image, ALineShowsItsColourOnlyAtTheRightAndBottomEdges)
{
    load (form + "line bounds(10, 10, 100, 4), channel(\"bar\"), colour(255, 0, 0)");
    openEditor();
    const auto frame = snapshot();

    // The line occupies rows 10 to 13, so row 11 is its interior and row 13 its bottom edge.
    EXPECT_EQ (frame.getPixelAt (60, 11), juce::Colour (0xff050f14));
    EXPECT_EQ (frame.getPixelAt (60, 13), juce::Colour (255, 0, 0));
    // The last column, x = 109, allows a little blending in red; the blue of 0 tells it from the
    // interior, which has some blue.
    EXPECT_GT (frame.getPixelAt (109, 11).getRed(), 240);
    EXPECT_EQ (frame.getPixelAt (109, 11).getBlue(), 0);
}

TEST_F (Image, AClickWritesTheClickStateThenFlipsIt)
{
    openImage (shapeLine + ", mouseInteraction(1)");
    auto& image = *dynamic_cast<TambornImage*> (editor().findComponentByName ("pic"));
    bool clicks = false, childClicks = false;
    image.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_TRUE (clicks);

    // Built by hand because mouseDown is called directly, without a real pointer. The position (5,
    // 5) is relative to the image.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &image, &image, juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    // Neither 0 nor 1, so the first click's write of 0 is visible as a change. It also shows that
    // the click state is the widget's own and is not read from the channel.
    setChannel ("pic", 5.0);
    for (const double written : { 0.0, 1.0, 0.0 })
    {
        image.mouseDown (click);
        EXPECT_EQ (channel ("pic"), written);
    }
}

TEST_F (Image, APlantParentRescalesItsChildrenFromItsLastLayout)
{
    ScopedWidgetCreator children { "rslider", TestWidget::creator() };
    load (form + "image bounds(10, 10, 100, 100), channel(\"pic\") {\n"
                 "rslider bounds(10, 20, 30, 40), channel(\"knob\")\n"
                 "}");
    auto& editor = openEditor();
    auto* knob = editor.findComponentByName ("knob");
    ASSERT_NE (knob, nullptr);
    auto node = widget ("pic");

    // Below 30 nothing moves, and the next layout still scales from 100.
    WidgetTree::setNumber (node, PropertyIds::width, 20.0f);
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));

    // The factor is 200 / 100 = 2, so x goes from 10 to 20 and the width from 30 to 60 while the
    // vertical values stay. Had the width of 20 been kept as the last layout, the factor would be
    // 10.
    WidgetTree::setNumber (node, PropertyIds::width, 200.0f);
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (20, 20, 60, 40));

    // Only the height changes, from 100 to 50: y is halved to 10 and the height to 20, and the
    // widths keep their doubled values.
    WidgetTree::setNumber (node, PropertyIds::height, 50.0f);
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (20, 10, 60, 20));
    EXPECT_EQ (editor.findComponentByName ("pic")->getBounds(), juce::Rectangle<int> (10, 10, 200, 50));
}

TEST_F (Image, APopupImageShowsAndHidesItsOwnWindowWithVisible)
{
    openImage (shapeLine + ", popup(1)");
    ASSERT_EQ (editor().popupWindows.size(), 1);
    auto& window = *editor().popupWindows[0];

    WidgetTree::setNumber (widget ("pic"), PropertyIds::visible, 1.0f);
    EXPECT_TRUE (window.isVisible());
    // Stands for closing the window; listeners run before the call returns, so the node already
    // holds 0 on the next line.
    window.sendSynchronousChangeMessage();
    EXPECT_EQ (WidgetTree::getNumber (widget ("pic"), PropertyIds::visible), 0.0f);
    EXPECT_FALSE (window.isVisible());
}

TEST_F (Image, AShaderTextAttachesOpenGLAndSoftwareDrawingKeepsTheShape)
{
    openImage (shapeLine);
    EXPECT_FALSE (editor().isOpenGLAttached());

    WidgetTree::setString (widget ("pic"), PropertyIds::glShader, "void main() { gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0); }");
    EXPECT_TRUE (editor().isOpenGLAttached());
    // The shader would paint red, so green proves that the snapshot, drawn in software, does not
    // use it.
    EXPECT_EQ (centre(), shapeColour);
}
