/*
 * Loads short form documents, opens an editor on them and judges the group box by snapshot pixels
 * and by component bounds. A change goes in through the widget's node, and several tests read the
 * component straight afterwards, so they rely on the node's change reaching it synchronously. Each
 * looped case loads its own document and closes its editor before the next one, while the popup
 * tests look into the separate window that the editor keeps for the box.
 */
#include "EditorFixture.h"
#include "MessageLoop.h"
#include "PictureFiles.h"
#include "../SamePixels.h"

#include <TambornGroupBox.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // Covers x 10 to 209 and y 10 to 109 of the form. Body, outline and title each have a pure
    // colour of their own, so one pixel tells which of them was painted there. There is no line
    // break at the end because the tests append further identifiers to it.
    const juce::String boxLine = "groupbox bounds(10, 10, 200, 100), channel(\"box\"), text(\"Settings\"), "
                                 "colour(0, 0, 255), outlineColour(255, 0, 0), fontColour(0, 255, 0)";

    /** True when some pixel of the area is mostly green: the title's text. */
    bool holdsGreenText (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Text edges are blended with what lies beneath, so a range is tested and not an exact
        // colour. The limit on red matters over the yellow picture used below: (255, 255, 0) has
        // full green but is not taken for text.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto pixel = image.getPixelAt (x, y); pixel.getGreen() > 150 && pixel.getRed() < 100)
                    return true;
        return false;
    }
}

class GroupBox : public EditorFixture {};

TEST_F (GroupBox, DrawsItsFrameTitleLineAndTitleInItsColours)
{
    // The title line is drawn along y = 20 in the outline colour, with the outline's
    // thickness, whenever lineThickness is 1 or more.
    const std::pair<int, juce::Colour> cases[] { { 0, juce::Colour (0, 0, 255) },
                                                 { 1, juce::Colour (255, 0, 0) },
                                                 { 3, juce::Colour (255, 0, 0) } };

    // With a thickness of 0 the title line is absent and the blue body shows at its place; 1 and 3
    // both give the outline's red.
    for (const auto& [lineThickness, atTitleLine] : cases)
    {
        load ("form size(300, 200), colour(0, 0, 0)\n" + boxLine + ", outlineThickness(2), lineThickness(" + juce::String (lineThickness) + ")");
        openEditor();
        const auto image = snapshot();

        // Snapshot pixels are in form coordinates: the box starts at y = 10, so its title line at
        // y = 20 lies at 30 here.
        EXPECT_EQ (image.getPixelAt (110, 30), atTitleLine) << lineThickness;
        EXPECT_EQ (image.getPixelAt (110, 80), juce::Colour (0, 0, 255)) << lineThickness;
        // The box ends at x = 210, so x = 250 shows the form's black and proves that nothing is
        // painted beyond the bounds.
        EXPECT_EQ (image.getPixelAt (250, 80), juce::Colour (0, 0, 0)) << lineThickness;
        // The area spans rows 15 to 28 and so stops just above the title line at row 30.
        EXPECT_TRUE (holdsGreenText (image, { 10, 15, 200, 14 })) << lineThickness;
        closeEditor();
    }
}

TEST_F (GroupBox, ABackgroundPictureReplacesTheFrameAndOtherFilesLeaveOnlyTheTitle)
{
    PictureFiles::writeSolidPng (scratch.folder.getChildFile ("back.png"), juce::Colour (255, 255, 0));
    scratch.write ("notes.txt", "not a picture");

    // Three outcomes: a readable picture covers the body, an existing file that is no picture
    // leaves the form's black showing through, and a missing file keeps the ordinary blue frame.
    // The title is expected in all three.
    const std::pair<const char*, juce::Colour> cases[] { { "back.png", juce::Colour (255, 255, 0) },
                                                         { "notes.txt", juce::Colour (0, 0, 0) },
                                                         { "missing.png", juce::Colour (0, 0, 255) } };

    for (const auto& [picture, inside] : cases)
    {
        load ("form size(300, 200), colour(0, 0, 0)\n" + boxLine + ", imgFile(\"" + picture + "\")");
        openEditor();
        const auto image = snapshot();

        EXPECT_EQ (image.getPixelAt (110, 80), inside) << picture;
        EXPECT_TRUE (holdsGreenText (image, { 10, 15, 200, 14 })) << picture;
        closeEditor();
    }
}

TEST_F (GroupBox, FollowsItsNodesTitleAlignmentAndColours)
{
    load ("form size(300, 200), colour(0, 0, 0)\n" + boxLine);
    auto& editor = openEditor();
    // The lookup goes by channel name. The assertion after it ends the test on a wrong type or a
    // missing component, before the pointer is used.
    auto* box = dynamic_cast<TambornGroupBox*> (editor.findComponentByName ("box"));
    ASSERT_NE (box, nullptr);
    auto node = widget ("box");

    EXPECT_EQ (box->getText(), "Settings");
    EXPECT_EQ (box->getTextLabelPosition(), juce::Justification (juce::Justification::centred));

    const std::pair<const char*, int> alignments[] { { "left", juce::Justification::left },
                                                     { "top", juce::Justification::centredTop },
                                                     { "bottom", juce::Justification::right },
                                                     { "centre", juce::Justification::centred } };
    // The box starts out centred, so beginning with "left" makes even the first pass a real
    // change; the last pass returns to the starting value.
    for (const auto& [align, flags] : alignments)
    {
        WidgetTree::setString (node, PropertyIds::align, align);
        EXPECT_EQ (box->getTextLabelPosition(), juce::Justification (flags)) << align;
    }

    WidgetTree::setString (node, PropertyIds::text, "Other");
    WidgetTree::setColour ("255, 0, 255", node, "colour");
    EXPECT_EQ (box->getText(), "Other");
    EXPECT_EQ (snapshot().getPixelAt (110, 80), juce::Colour (255, 0, 255));
}

TEST_F (GroupBox, APlantKeepsItsChildrenInPlaceWhenTheBoxIsResized)
{
    // Makes "rslider" a plain test widget for the length of this test. It has to be in place
    // before the editor builds its components.
    ScopedWidgetCreator children { "rslider", TestWidget::creator() };
    load ("form size(400, 300), colour(0, 0, 0)\n"
          "groupbox bounds(10, 10, 200, 100), channel(\"box\") {\n"
          "rslider bounds(20, 40, 30, 30), channel(\"knob\")\n"
          "}");
    auto& editor = openEditor();
    auto* box = editor.findComponentByName ("box");
    auto* knob = editor.findComponentByName ("knob");
    ASSERT_NE (knob, nullptr);
    ASSERT_EQ (knob->getParentComponent(), box);

    // The box both moves and grows, from 200 x 100 to 300 x 200, so a child scaled along with it
    // would show up in the check of its bounds.
    WidgetTree::setBounds (widget ("box"), { 50, 60, 300, 200 });

    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (50, 60, 300, 200));
    // Child bounds are relative to the box, so unchanged numbers mean the knob moved with it: on
    // the form it now covers x 70 to 99 and y 100 to 129, which holds the pixel (85, 115) read
    // below.
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (20, 40, 30, 30));
    // The test widget paints red where the plant puts it: box origin plus its own place.
    EXPECT_EQ (snapshot().getPixelAt (50 + 35, 60 + 55), juce::Colour (255, 0, 0));
}

TEST_F (GroupBox, APopupBoxShowsAndHidesItsOwnWindowWithVisible)
{
    load ("form size(400, 300)\n" + boxLine + ", popup(1)");
    auto& editor = openEditor();
    // An assertion and not an expectation, since the next line indexes the array.
    ASSERT_EQ (editor.popupWindows.size(), 1);
    auto& window = *editor.popupWindows[0];
    auto node = widget ("box");
    EXPECT_FALSE (window.isVisible());

    WidgetTree::setNumber (node, PropertyIds::visible, 1.0f);
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (editor.findComponentByName ("box")->isVisible());

    WidgetTree::setNumber (node, PropertyIds::visible, 0.0f);
    EXPECT_FALSE (window.isVisible());

    // A change broadcast by the window means it was closed: the node hears of it.
    WidgetTree::setNumber (node, PropertyIds::visible, 1.0f);
    // The synchronous form calls the listeners before it returns, so the node can be read on the
    // next line. The node was set back to 1 first; otherwise a 0 found here would prove nothing.
    window.sendSynchronousChangeMessage();
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::visible), 0.0f);
    EXPECT_FALSE (window.isVisible());
}

TEST_F (GroupBox, APopupBoxFillsItsWindowUnderATitleBarWithItsNameAfterEveryChange)
{
    // Outlives the editors, so that the title bars of both passes can be compared after their
    // windows are closed.
    std::vector<juce::Image> titleBars;

    for (const juce::String name : { "Mixer", "Routing" })
    {
        // Placed at (10, 50) on the form; in its window only its size counts.
        load ("form size(400, 300), colour(40, 40, 40)\ngroupbox bounds(10, 50, 200, 100), channel(\"" + name
              + "\"), colour(0, 0, 255), popup(1)");
        renderBlocks (2);
        runMessageLoopFor (20);
        auto& editor = openEditor();
        ASSERT_EQ (editor.popupWindows.size(), 1);
        auto& window = *editor.popupWindows[0];
        auto node = widget (name);
        auto* box = editor.findComponentByName (name);
        ASSERT_NE (box, nullptr);
        // Worked out anew at each call because the window changes size during the test. It holds a
        // reference to the window and must not be called after closeEditor.
        const auto contentArea = [&window] { return window.getContentComponentBorder().subtractedFrom (window.getLocalBounds()); };

        EXPECT_EQ (box->getBounds(), contentArea()) << name;

        WidgetTree::setNumber (node, PropertyIds::visible, 1.0f);
        WidgetTree::setColour ("0, 255, 0", node, "colour");
        renderBlocks (2);
        runMessageLoopFor (20);
        // A change of visibility or colour must not move the box to its form position of (10, 50)
        // inside the window.
        EXPECT_EQ (box->getBounds(), contentArea()) << name;

        // A new size grows the window; the box still fills it.
        WidgetTree::setBounds (node, { 10, 50, 240, 120 });
        EXPECT_EQ (box->getBounds(), contentArea()) << name;
        EXPECT_EQ (box->getWidth(), 240) << name;

        // Taken of the whole window, title bar included, so the box's bounds serve directly as
        // pixel positions in it.
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        const auto inside = box->getBounds().getCentre();
        EXPECT_EQ (image.getPixelAt (inside.x, inside.y), juce::Colour (0, 255, 0)) << name;
        // Four pixels in from the bottom left corner: the centre alone would not show that the box
        // is painted out to its edges.
        EXPECT_EQ (image.getPixelAt (box->getX() + 4, box->getBottom() - 4), juce::Colour (0, 255, 0)) << name;

        // The title bar carries the name: its pixels are not one plain colour.
        const auto titleBar = window.getTitleBarArea().withTrimmedRight (80);
        // The reference colour comes from two pixels inside the bar's corner, which has to be free
        // of text for the count below to mean anything.
        const auto background = image.getPixelAt (titleBar.getX() + 2, titleBar.getY() + 2);
        auto written = 0;
        for (int x = titleBar.getX(); x < titleBar.getRight(); ++x)
            for (int y = titleBar.getY(); y < titleBar.getBottom(); ++y)
                written += image.getPixelAt (x, y) != background ? 1 : 0;
        EXPECT_GT (written, 20) << name;

        titleBars.push_back (image.getClippedImage (titleBar));
        closeEditor();
    }

    ASSERT_EQ (titleBars.size(), 2u);
    EXPECT_FALSE (samePixels (titleBars[0], titleBars[1])) << "each title shows its own name";
}

TEST_F (GroupBox, ABackgroundPictureIsFoundBesideADocumentThatImportsFiles)
{
    PictureFiles::writeSolidPng (scratch.folder.getChildFile ("back.png"), juce::Colour (255, 255, 0));
    scratch.write ("more.txt", "label bounds(250, 10, 40, 20), channel(\"extra\"), text(\"x\")");

    load ("form size(300, 200), colour(0, 0, 0), import(\"more.txt\")\n" + boxLine + ", imgFile(\"back.png\")");
    // A precondition of the test: only when the processor runs another file than the document does
    // finding the picture say something about where it is looked for.
    ASSERT_NE (processor->csdFile, document) << "the import makes a run file";

    // The second round opens a new editor on the same loaded document, so the picture has to be
    // found again without a fresh load.
    for (int round = 0; round < 2; ++round)
    {
        openEditor();
        renderBlocks (2);
        runMessageLoopFor (20);
        EXPECT_EQ (snapshot().getPixelAt (110, 80), juce::Colour (255, 255, 0)) << round;
        closeEditor();
    }
}
