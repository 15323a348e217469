// Damaged picture files beside a document, met the way a user meets them: the editor opens
// on them, audio runs and the GUI refreshes, and the editor is opened a second time.
#include "../SamePixels.h"
#include "EditorFixture.h"
#include "MessageLoop.h"
#include "PictureFiles.h"

namespace
{
    const juce::Colour pictureColour (255, 0, 255);
    const juce::String form = "form size(300, 200), colour(0, 0, 0)\n";

    struct DamagedFile
    {
        juce::String name;
        juce::MemoryBlock bytes;
    };

    /** A PNG cut short, a PNG with a bad checksum, a JPEG and a GIF cut short. */
    std::vector<DamagedFile> damagedFiles()
    {
        const auto png = PictureFiles::solidPng (pictureColour, 32, 32);
        const auto gif = PictureFiles::patternGif (32, 32);
        return { { "cut.png", PictureFiles::cutAt (png, png.getSize() / 2) },
                 { "checksum.png", PictureFiles::withBadChecksum (png) },
                 { "cut.jpg", PictureFiles::cutShortJpeg (pictureColour) },
                 { "cut.gif", PictureFiles::cutAt (gif, gif.getSize() / 2) } };
    }
}

class DamagedPictures : public EditorFixture
{
protected:
    /** The console lines since the last call that hold what (that a picture does not decode). */
    juce::StringArray newReports (const juce::String& what = "does not decode")
    {
        juce::StringArray lines;
        lines.addLines (processor->drainConsoleMessages());
        lines.removeEmptyStrings();
        juce::StringArray reports;
        for (const auto& line : lines)
            if (line.contains (what))
                reports.add (line);
        return reports;
    }

    /** Opens the editor twice on the document of shownLine, first before any refresh, then
        after; each time it must look as with fallbackLine, and the console must get one line
        holding what and named. */
    void expectFallback (const juce::String& shownLine, const juce::String& fallbackLine, const juce::String& what,
                         const juce::String& named, const juce::String& label)
    {
        load (form + fallbackLine);
        const auto fallback = openAndSnapshot();
        closeEditor();

        load (form + shownLine);

        for (int round = 1; round <= 2; ++round)
        {
            SCOPED_TRACE (label + ", opening " + juce::String (round));
            newReports();
            if (round == 1)
            {
                openEditor();
                renderAndRefresh();
            }
            const auto shown = round == 1 ? snapshot() : openAndSnapshot();
            const auto reports = newReports (what);
            closeEditor();

            EXPECT_TRUE (samePixels (shown, fallback));
            ASSERT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
            EXPECT_TRUE (reports[0].contains (named)) << reports[0];
        }
    }

    /** Opens the editor twice on the damaged picture; each time it must look as with a
        missing file, and the console must get one line that names name. */
    void expectDrawnAsMissing (const juce::String& lineWithPicture, const juce::String& damagedName,
                               const juce::String& named, const juce::String& what)
    {
        load (form + lineWithPicture.replace ("PICTURE", "absent.png"));
        const auto missing = openAndSnapshot();
        closeEditor();

        load (form + lineWithPicture.replace ("PICTURE", damagedName));

        for (int round = 1; round <= 2; ++round)
        {
            SCOPED_TRACE (what + ", opening " + juce::String (round));
            newReports();
            const auto shown = openAndSnapshot();

            EXPECT_TRUE (samePixels (shown, missing));
            const auto reports = newReports();
            ASSERT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
            EXPECT_TRUE (reports[0].contains (named)) << reports[0];
            closeEditor();
        }
    }
};

TEST_F (DamagedPictures, AnImageDrawsItsShapeForEachDamagedFile)
{
    const auto line = juce::String ("image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), "
                                    "outlineThickness(0), file(\"PICTURE\")");

    // The same pictures whole are shown: the damage alone makes the difference.
    PictureFiles::writeData (scratch.folder.getChildFile ("whole.png"), PictureFiles::solidPng (pictureColour, 32, 32));
    load (form + line.replace ("PICTURE", "whole.png"));
    EXPECT_EQ (openAndSnapshot().getPixelAt (60, 50), pictureColour);
    closeEditor();

    for (const auto& damaged : damagedFiles())
    {
        const auto file = PictureFiles::writeData (scratch.folder.getChildFile (damaged.name), damaged.bytes);
        expectDrawnAsMissing (line, damaged.name, file.getFullPathName(), damaged.name);
    }
}

TEST_F (DamagedPictures, Base64TextOfADamagedPngDrawsTheShape)
{
    const auto png = PictureFiles::withBadChecksum (PictureFiles::solidPng (pictureColour, 32, 32));
    const auto line = "image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), outlineThickness(0), "
                      "file(\"" + PictureFiles::toBase64 (png) + "\")";

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE (round);
        if (round == 1)
            load (form + line);

        const auto shown = openAndSnapshot();
        EXPECT_EQ (shown.getPixelAt (60, 50), juce::Colour (0, 255, 0));
        const auto reports = newReports();
        ASSERT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
        EXPECT_TRUE (reports[0].contains ("Base64")) << reports[0];
        closeEditor();
    }
}

TEST_F (DamagedPictures, GroupBoxesButtonsAndSlidersDrawAsIfThePictureWereMissing)
{
    const auto png = PictureFiles::solidPng (pictureColour, 32, 32);
    const auto damaged = PictureFiles::writeData (scratch.folder.getChildFile ("damaged.png"), PictureFiles::withBadChecksum (png));
    const auto whole = PictureFiles::writeData (scratch.folder.getChildFile ("whole.png"), png);

    const struct { const char* what; juce::String line; juce::Point<int> probe; } cases[] {
        { "group box", "groupbox bounds(10, 10, 200, 100), channel(\"box\"), text(\"Box\"), colour(0, 0, 255), "
                       "imgFile(\"PICTURE\")", { 110, 80 } },
        { "button skin", "button bounds(10, 10, 80, 30), channel(\"go\"), text(\"Go\"), "
                         "imgFile(\"on\", \"PICTURE\"), imgFile(\"off\", \"PICTURE\")", { 50, 25 } },
        { "check box skin", "checkbox bounds(10, 10, 30, 30), channel(\"tick\"), "
                            "imgFile(\"on\", \"PICTURE\"), imgFile(\"off\", \"PICTURE\")", { 25, 25 } },
        { "filmstrip", "rslider bounds(10, 10, 80, 80), channel(\"knob\"), range(0, 1, 0.5), filmstrip(\"PICTURE\", 4)",
          { 50, 30 } },
        { "knob pictures", "rslider bounds(10, 10, 80, 80), channel(\"dial\"), range(0, 1, 0.5), "
                           "imgFile(\"Slider\", \"PICTURE\"), imgFile(\"Background\", \"PICTURE\")", { 50, 50 } },
        { "slider thumb", "vslider bounds(10, 10, 40, 150), channel(\"level\"), range(0, 1, 0.5), "
                          "imgFile(\"Slider\", \"PICTURE\")", { 30, 85 } },
    };

    for (const auto& testCase : cases)
    {
        // The picture whole shows where the probe looks.
        load (form + testCase.line.replace ("PICTURE", whole.getFileName()));
        EXPECT_EQ (openAndSnapshot().getPixelAt (testCase.probe.x, testCase.probe.y), pictureColour) << testCase.what;
        closeEditor();

        expectDrawnAsMissing (testCase.line, damaged.getFileName(), damaged.getFullPathName(), testCase.what);
    }
}

namespace
{
    const struct { const char* what; juce::String line; } pictureWidgets[] {
        { "image", "image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), outlineThickness(0), file(\"PICTURE\")" },
        { "group box", "groupbox bounds(10, 10, 200, 100), channel(\"box\"), text(\"Box\"), colour(0, 0, 255), imgFile(\"PICTURE\")" },
        { "button skin", "button bounds(10, 10, 80, 30), channel(\"go\"), text(\"Go\"), imgFile(\"on\", \"PICTURE\"), "
                         "imgFile(\"off\", \"PICTURE\")" },
        { "check box skin", "checkbox bounds(10, 10, 30, 30), channel(\"tick\"), imgFile(\"on\", \"PICTURE\"), "
                            "imgFile(\"off\", \"PICTURE\")" },
        { "filmstrip", "rslider bounds(10, 10, 80, 80), channel(\"knob\"), range(0, 1, 0.5), filmstrip(\"PICTURE\", 4)" },
        { "knob pictures", "rslider bounds(10, 10, 80, 80), channel(\"dial\"), range(0, 1, 0.5), imgFile(\"Slider\", \"PICTURE\"), "
                           "imgFile(\"Background\", \"PICTURE\")" },
        { "slider thumb", "vslider bounds(10, 10, 40, 150), channel(\"level\"), range(0, 1, 0.5), imgFile(\"Slider\", \"PICTURE\")" },
    };

    /** An SVG picture of one magenta square inside groups nested depth deep. */
    juce::String nestedSvg (int depth)
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">" + juce::String::repeatedString ("<g>", depth)
               + "<rect width=\"10\" height=\"10\" fill=\"#ff00ff\"/>" + juce::String::repeatedString ("</g>", depth) + "</svg>";
    }
}

TEST_F (DamagedPictures, AMissingPictureSaysWhichPathWasTried)
{
    // Drawn as a damaged picture is, which draws as it did when a missing one said nothing.
    const auto tried = scratch.folder.getChildFile ("absent.png").getFullPathName();
    const auto damaged = PictureFiles::writeData (scratch.folder.getChildFile ("damaged.png"),
                                                  PictureFiles::withBadChecksum (PictureFiles::solidPng (pictureColour, 32, 32)));

    for (const auto& widget : pictureWidgets)
        expectFallback (widget.line.replace ("PICTURE", "absent.png"), widget.line.replace ("PICTURE", damaged.getFileName()),
                        "is not there", tried, widget.what);
}

TEST_F (DamagedPictures, SvgNestedPastTheParsersBoundDrawsTheFallback)
{
    const auto deep = scratch.folder.getChildFile ("deep.svg");
    deep.replaceWithText (nestedSvg (20000));

    for (const auto& widget : pictureWidgets)
        if (juce::String (widget.what) != "filmstrip")
            expectFallback (widget.line.replace ("PICTURE", deep.getFileName()), widget.line.replace ("PICTURE", "absent.svg"),
                            "nests deeper than 256 levels", deep.getFullPathName(), widget.what);

    // The same text inline: the shape alone is drawn.
    const auto image = juce::String ("image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), outlineThickness(0)");
    const auto groups = juce::String::repeatedString ("<g>", 20000) + "<rect width=\"100\" height=\"80\" fill=\"#ff00ff\"/>"
                      + juce::String::repeatedString ("</g>", 20000);
    expectFallback (image + ", svgElement(\"" + groups + "\")", image, "nests deeper than 256 levels", "svgElement", "svgElement");

    // Pictures nested almost as deep as the bound are drawn.
    scratch.folder.getChildFile ("nested.svg").replaceWithText (nestedSvg (250));
    load (form + image + ", file(\"nested.svg\")");
    EXPECT_EQ (openAndSnapshot().getPixelAt (60, 50), pictureColour);
}

TEST_F (DamagedPictures, PicturesPastTheMemoryBoundAreRefusedWithOneLineEach)
{
    // Four pictures just under a quarter of the bound each fill it; one more of the largest
    // size does not fit beside them, in any widget.
    const auto filler = PictureFiles::largeSolidPng (juce::Colour (0, 128, 255), 16384, 4000);
    juce::String fillers;
    for (int i = 0; i < 4; ++i)
    {
        PictureFiles::writeData (scratch.folder.getChildFile ("filler" + juce::String (i) + ".png"), filler);
        fillers << "image bounds(" << 500 + 20 * i << ", 370, 16, 16), channel(\"filler" << i << "\"), file(\"filler" << i << ".png\")\n";
    }
    PictureFiles::writeData (scratch.folder.getChildFile ("huge.png"), PictureFiles::largeSolidPng (pictureColour, 16384, 4096));

    // The widgets side by side, each in its own place.
    juce::String widgets;
    for (int i = 0; i < (int) std::size (pictureWidgets); ++i)
        widgets << pictureWidgets[i].line.replace ("bounds(10, 10", "bounds(" + juce::String (10 + 160 * (i % 4)) + ", "
                                                                     + juce::String (10 + 170 * (i / 4))) << "\n";

    const auto bigForm = juce::String ("form size(700, 400), colour(0, 0, 0)\n");
    load (bigForm + fillers + widgets.replace ("PICTURE", "absent.png"));
    const auto fallback = openAndSnapshot();
    closeEditor();

    load (bigForm + fillers + widgets.replace ("PICTURE", "huge.png"));

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE ("opening " + juce::String (round));
        newReports();
        const auto shown = openAndSnapshot();
        EXPECT_TRUE (samePixels (shown, fallback));

        const auto reports = newReports ("does not fit");
        EXPECT_EQ (reports.size(), (int) std::size (pictureWidgets)) << reports.joinIntoString ("\n");
        for (const auto* channel : { "pic", "box", "go", "tick", "knob", "dial", "level" })
            EXPECT_TRUE (reports.joinIntoString ("\n").contains ("\"" + juce::String (channel) + "\": the picture "
                                                                  + scratch.folder.getChildFile ("huge.png").getFullPathName()))
                << channel;
        closeEditor();
    }

    // Once the pictures are let go the bound is free again for the next documents.
    processor.reset();
    juce::ImageCache::releaseUnusedImages();
    load (form + pictureWidgets[0].line.replace ("PICTURE", "huge.png"));
    EXPECT_EQ (openAndSnapshot().getPixelAt (60, 50), pictureColour);
    closeEditor();
    processor.reset();
    juce::ImageCache::releaseUnusedImages();
}

TEST_F (DamagedPictures, SixteenBitPngsCmykJpegsAndOffsetGifFramesAreDrawnAsWritten)
{
    // Grey 32 in 16-bit samples, with no chunk naming the coding.
    PictureFiles::writeData (scratch.folder.getChildFile ("grey16.png"),
                             PictureFiles::plainPng (8, 8, 16, 0, [] (int) { return std::vector<juce::uint8> (16, 32); }));

    // (200, 40, 90) in inks: Adobe's inverted CMYK and YCCK, and plain CMYK.
    const std::array<juce::uint8, 4> light { 255, 51, 115, 200 };
    PictureFiles::writeData (scratch.folder.getChildFile ("adobe.jpg"), PictureFiles::inkJpeg (light, true, false));
    PictureFiles::writeData (scratch.folder.getChildFile ("ycck.jpg"), PictureFiles::inkJpeg (light, true, true));
    PictureFiles::writeData (scratch.folder.getChildFile ("plain.jpg"), PictureFiles::inkJpeg (light, false, false));

    // A 10 × 10 frame at (20, 10) of a 40 × 30 screen, drawn at its own size.
    PictureFiles::writeData (scratch.folder.getChildFile ("offset.gif"), PictureFiles::patternGifOnScreen (40, 30, false, { 20, 10, 10, 10 }));

    load (form + "image bounds(0, 0, 40, 30), channel(\"grey\"), file(\"grey16.png\")\n"
                 "image bounds(50, 0, 40, 30), channel(\"adobe\"), file(\"adobe.jpg\")\n"
                 "image bounds(100, 0, 40, 30), channel(\"ycck\"), file(\"ycck.jpg\")\n"
                 "image bounds(150, 0, 40, 30), channel(\"plain\"), file(\"plain.jpg\")\n"
                 "image bounds(0, 100, 40, 30), channel(\"gif\"), colour(0, 0, 0, 0), file(\"offset.gif\")\n");

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE ("opening " + juce::String (round));
        const auto shown = openAndSnapshot();
        EXPECT_TRUE (newReports().isEmpty());

        const auto grey = shown.getPixelAt (20, 15);
        EXPECT_NEAR (grey.getRed(), 32, 1);
        EXPECT_NEAR (grey.getGreen(), 32, 1);
        EXPECT_NEAR (grey.getBlue(), 32, 1);

        for (const auto x : { 70, 120, 170 })
        {
            const auto colour = shown.getPixelAt (x, 15);
            EXPECT_NEAR (colour.getRed(), 200, 4) << x;
            EXPECT_NEAR (colour.getGreen(), 40, 4) << x;
            EXPECT_NEAR (colour.getBlue(), 90, 4) << x;
        }

        // The frame's first pixel is red, its next green; the screen around it is clear.
        EXPECT_EQ (shown.getPixelAt (20, 110), juce::Colour (255, 0, 0));
        EXPECT_EQ (shown.getPixelAt (21, 110), juce::Colour (0, 255, 0));
        EXPECT_EQ (shown.getPixelAt (5, 105), juce::Colour (0, 0, 0));
        EXPECT_EQ (shown.getPixelAt (35, 125), juce::Colour (0, 0, 0));
        closeEditor();
    }
}
